#include "host/screen/display_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

namespace {

// The pointer moved over the whole picture as shown counts the whole
// picture, for each adapter and scale, in one sweep or in single window
// pixels (the remainder carries what is not yet a whole pixel).
TEST(DisplayGeometry, PointerMotionCountsAdapterPixelsOfThePictureAsShown) {
  struct Case {
    const char* name;
    int width;
    int height;
    int scale;
  };
  const Case cases[] = {
      {"EGA scale 1", 640, 350, 1},      {"EGA scale 2", 640, 350, 2},
      {"Hercules scale 2", 720, 348, 2}, {"AT&T 6300 scale 1", 640, 400, 1},
      {"text scale 3", 640, 350, 3},
  };
  for (const Case& c : cases) {
    const host::DisplaySize shown = host::ScaledDisplaySize(c.width, c.scale);
    for (const int sign : {1, -1}) {
      host::PointerRemainder rest;
      const host::PointerMotion sweep = host::AdapterMotionOf(
          sign * shown.width, sign * shown.height, c.width, c.height, c.scale, rest);
      EXPECT_EQ(sweep, (host::PointerMotion{sign * c.width, sign * c.height})) << c.name;

      host::PointerRemainder slow_rest;
      host::PointerMotion slow;
      for (int i = 0; i < shown.height; ++i) {
        const host::PointerMotion step =
            host::AdapterMotionOf(0, sign, c.width, c.height, c.scale, slow_rest);
        EXPECT_LE(std::abs(step.dy), 1) << c.name;
        slow.dy += step.dy;
      }
      for (int i = 0; i < shown.width; ++i) {
        slow.dx += host::AdapterMotionOf(sign, 0, c.width, c.height, c.scale, slow_rest).dx;
      }
      EXPECT_EQ(slow, (host::PointerMotion{sign * c.width, sign * c.height})) << c.name;
    }
  }
}

// Whatever the remainder holds, a motion of whole adapter pixels counts
// exactly those; back and forth over less than a pixel adds up to nothing.
TEST(DisplayGeometry, PointerMotionIsTheSameWhateverCameBefore) {
  for (int before = -7; before <= 7; ++before) {
    host::PointerRemainder rest;
    host::AdapterMotionOf(before, before, 640, 350, 2, rest);
    // 96 window rows of an EGA picture at scale 2 are 35 adapter rows.
    EXPECT_EQ(host::AdapterMotionOf(40, -96, 640, 350, 2, rest), (host::PointerMotion{20, -35}))
        << before;
    const host::PointerMotion there = host::AdapterMotionOf(1, 1, 640, 350, 2, rest);
    const host::PointerMotion back = host::AdapterMotionOf(-1, -1, 640, 350, 2, rest);
    EXPECT_EQ(there.dx + back.dx, 0);
    EXPECT_EQ(there.dy + back.dy, 0);
  }
}

}  // namespace
