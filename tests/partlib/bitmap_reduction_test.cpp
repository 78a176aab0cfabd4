#include "partlib/bitmap_reduction.h"

#include <gtest/gtest.h>

#include <vector>

#include "partlib/library_format.h"

namespace partlib {
namespace {

struct Reduced {
  std::vector<std::uint8_t> half;
  std::vector<std::uint8_t> fifth;
};

Reduced ReduceOnePixel(std::uint16_t xe, std::uint16_t ye, std::uint32_t x, std::uint32_t y) {
  const BodyBitmapShapes shapes = BodyBitmapSizes(xe, ye);
  std::vector<std::uint8_t> full(shapes.Full.Bytes(), 0);
  full[y * shapes.Full.BytesPerRow + x / 8] = static_cast<std::uint8_t>(0x80u >> (x % 8));
  Reduced reduced{std::vector<std::uint8_t>(shapes.Half.Bytes(), 0xEE),
                  std::vector<std::uint8_t>(shapes.Fifth.Bytes(), 0xEE)};
  ReduceBitmaps(xe, ye, full, reduced.half, reduced.fifth);
  return reduced;
}

std::vector<std::uint8_t> OneBit(std::size_t size, std::size_t index, std::uint8_t mask) {
  std::vector<std::uint8_t> bytes(size, 0);
  if (mask != 0) bytes[index] = mask;
  return bytes;
}

// A 10 x 10 body has 11 rows, the middle one 5. Half rows: 0-1, 2-3, 4-5,
// then (restarting after the middle) 6-7, 8-9, 10. Fifth rows: 0-4, 5 alone
// (the middle closes its group), 6-10. One byte per reduced row.
TEST(ReduceBitmaps, EachPixelLandsWhereItsPairAndGroupSay) {
  struct Case {
    std::uint32_t x, y;
    std::size_t half_row;
    std::uint8_t half_mask;
    std::size_t fifth_row;
    std::uint8_t fifth_mask;
  };
  const Case cases[] = {
      {0, 0, 0, 0x80, 0, 0x80},  {1, 1, 0, 0x80, 0, 0x80},  {9, 5, 2, 0x08, 1, 0x40},
      {10, 4, 2, 0x04, 0, 0x20}, {5, 6, 3, 0x20, 2, 0x40},  {3, 10, 5, 0x40, 2, 0x80},
      {4, 9, 4, 0x20, 2, 0x80},  {8, 3, 1, 0x08, 0, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
    const Reduced reduced = ReduceOnePixel(10, 10, c.x, c.y);
    EXPECT_EQ(reduced.half, OneBit(6, c.half_row, c.half_mask));
    EXPECT_EQ(reduced.fifth, OneBit(3, c.fifth_row, c.fifth_mask));
  }
}

TEST(ReduceBitmaps, PixelsBeyondTheXExtentCountAsClear) {
  // Row bytes hold 16 pixels for an x extent of 10; 11 to 15 are outside.
  for (std::uint32_t x = 11; x < 16; ++x) {
    const Reduced reduced = ReduceOnePixel(10, 10, x, 2);
    EXPECT_EQ(reduced.half, OneBit(6, 0, 0)) << x;
    EXPECT_EQ(reduced.fifth, OneBit(3, 0, 0)) << x;
  }
}

TEST(ReduceBitmaps, ExtentsOffTheGridStayInsideTheReducedBitmaps) {
  // Four rows: the middle row 2 closes the second half row, so row 3 would
  // start a third of only two. It is dropped, never written past the end.
  const Reduced last_row = ReduceOnePixel(3, 3, 0, 3);
  EXPECT_EQ(last_row.half, OneBit(2, 0, 0));
  const Reduced middle = ReduceOnePixel(3, 3, 0, 2);
  EXPECT_EQ(middle.half, OneBit(2, 1, 0x80));
  EXPECT_EQ(middle.fifth, OneBit(1, 0, 0x80));
}

}  // namespace
}  // namespace partlib
