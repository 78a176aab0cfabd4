#include "host/screen/display_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::DisplaySize;
using host::Frame;

TEST(DisplayGeometry, ScaledSizeIsFourByThreeTimesTheScale) {
  struct Case {
    int width, scale;
    DisplaySize size;
  };
  const Case cases[] = {
      {640, 1, {640, 480}},   {640, 2, {1280, 960}},   {640, 3, {1920, 1440}},
      {720, 1, {720, 540}},   {720, 2, {1440, 1080}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::ScaledDisplaySize(c.width, c.scale), c.size) << c.width << " x" << c.scale;
  }
}

TEST(DisplayGeometry, LargestScaleThatFits) {
  struct Case {
    int width;
    DisplaySize room;
    int scale;
  };
  const Case cases[] = {
      {640, {1600, 1200}, 2},  // the window test's display
      {640, {1280, 960}, 2},   // exactly fits
      {640, {1279, 960}, 1},   // a pixel too narrow
      {640, {1280, 959}, 1},   // a pixel too short
      {640, {1920, 1440}, 3},
      {720, {1440, 1080}, 2},
      {720, {1439, 1080}, 1},
      {640, {300, 200}, 1},    // never below 1, even when nothing fits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::LargestScaleThatFits(c.width, c.room), c.scale)
        << c.width << " in " << c.room.width << "x" << c.room.height;
  }
}

// 8 x 5 pixels, each distinct: (row << 8) | column.
Frame SmallFrame() {
  Frame frame;
  frame.width = 8;
  frame.height = 5;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      frame.pixels.push_back(static_cast<std::uint32_t>((y << 8) | x));
    }
  }
  return frame;
}

TEST(DisplayGeometry, LinesAreRepeatedToFourByThreeThenScaled) {
  // 8 wide is 6 high at 4:3: the five rows show as 0 0 1 2 3 4.
  const std::vector<int> rows_shown = {0, 0, 1, 2, 3, 4};
  for (int scale : {1, 2, 3}) {
    const Frame shown = host::ScaleToDisplay(SmallFrame(), scale);
    ASSERT_EQ(shown.width, 8 * scale);
    ASSERT_EQ(shown.height, 6 * scale);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        const auto expected =
            static_cast<std::uint32_t>((rows_shown[static_cast<std::size_t>(y / scale)] << 8) |
                                       (x / scale));
        ASSERT_EQ(shown.pixels[static_cast<std::size_t>(y * shown.width + x)], expected)
            << "scale " << scale << " at " << x << "," << y;
      }
    }
  }
}

TEST(DisplayGeometry, EveryAdapterLineIsShownInOrder) {
  // 350 and 348 lines become 480 and 540 (at 720 across): no line may be
  // dropped, none shown out of order, none more than twice.
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{640, 350}, Case{720, 348}, Case{640, 400}}) {
    const int display_height = c.width * 3 / 4;
    std::vector<int> times_shown(static_cast<std::size_t>(c.height), 0);
    int previous = 0;
    for (int y = 0; y < display_height; ++y) {
      const int row = host::SourceRowOf(y, c.height, display_height);
      ASSERT_GE(row, previous);
      ASSERT_LE(row, previous + 1);
      ++times_shown[static_cast<std::size_t>(row)];
      previous = row;
    }
    for (int row = 0; row < c.height; ++row) {
      EXPECT_GE(times_shown[static_cast<std::size_t>(row)], 1) << c.width << "x" << c.height;
      EXPECT_LE(times_shown[static_cast<std::size_t>(row)], 2) << c.width << "x" << c.height;
    }
    EXPECT_EQ(host::SourceRowOf(display_height - 1, c.height, display_height), c.height - 1);
  }
}

TEST(DisplayGeometry, AnEmptyPictureStaysEmpty) {
  const Frame shown = host::ScaleToDisplay(Frame{}, 2);
  EXPECT_EQ(shown.width, 0);
  EXPECT_TRUE(shown.pixels.empty());
}

}  // namespace
