// The line raster starts at the first pixel on screen with the state the
// full walk would have there: every line, however far off the screen its
// ends lie, must give exactly the on-screen pixels of the full walk.
#include "drivers/common/line_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/support/driver_fixture.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

constexpr int kMaxX = 639;
constexpr int kMaxY = 349;

Pixels Raster(int x1, int y1, int x2, int y2, drivers::LinePattern pattern) {
  Pixels pixels;
  drivers::RasterLine(x1, y1, x2, y2, pattern, kMaxX, kMaxY,
                      [&pixels](int x, int y) { pixels.emplace_back(x, y); });
  return pixels;
}

bool OnScreen(const std::pair<int, int>& p) {
  return p.first >= 0 && p.first <= kMaxX && p.second >= 0 && p.second <= kMaxY;
}

// The full walk (x-major on ties, as dashed lines walk), kept on screen;
// dashed keeps the pixels k with k mod 4 < 2.
Pixels Expected(int x1, int y1, int x2, int y2, drivers::LinePattern pattern) {
  const Pixels full = driver_testing::ReferenceLine(x1, y1, x2, y2);
  Pixels kept;
  for (std::size_t k = 0; k < full.size(); ++k) {
    if (pattern == drivers::LinePattern::kDashed && k % 4 >= 2) continue;
    if (OnScreen(full[k])) kept.push_back(full[k]);
  }
  return kept;
}

void ExpectSamePixels(int x1, int y1, int x2, int y2) {
  SCOPED_TRACE(testing::Message() << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")");
  // Solid lines may walk 45° from either end: compare as sets.
  Pixels solid = Raster(x1, y1, x2, y2, drivers::LinePattern::kSolid);
  Pixels expected_solid = Expected(x1, y1, x2, y2, drivers::LinePattern::kSolid);
  std::sort(solid.begin(), solid.end());
  std::sort(expected_solid.begin(), expected_solid.end());
  ASSERT_EQ(solid, expected_solid);
  // Dashed lines: the same pixels in the same order.
  ASSERT_EQ(Raster(x1, y1, x2, y2, drivers::LinePattern::kDashed),
            Expected(x1, y1, x2, y2, drivers::LinePattern::kDashed));
}

TEST(LineRaster, ChosenLinesMatchTheFullWalk) {
  const int cases[][4] = {
      {0, 0, 5, 2},         {-10, -3, 700, 360}, {-5000, 100, 5000, 120}, {320, -900, 321, 900},
      {-30, 400, 700, -50}, {639, 349, -1, -1},  {100, 100, 150, 50},     {0, 349, 639, 0},
      {-2, 5, 3, -4},       {700, 10, 800, 20},  {10, 360, 20, 400},      {-100, -100, -1, 700},
  };
  for (const auto& c : cases) ExpectSamePixels(c[0], c[1], c[2], c[3]);
}

TEST(LineRaster, RandomLinesNearAndFarMatchTheFullWalk) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> far(-4000, 4000);
  std::uniform_int_distribution<int> near_x(-40, 680);
  std::uniform_int_distribution<int> near_y(-40, 390);
  for (int i = 0; i < 20000; ++i) {
    const bool close = i % 2 == 0;
    const int x1 = close ? near_x(random) : far(random);
    const int y1 = close ? near_y(random) : far(random);
    const int x2 = i % 3 == 0 ? far(random) : near_x(random);
    const int y2 = i % 5 == 0 ? far(random) : near_y(random);
    if (x1 == x2 && y1 == y2) continue;
    ExpectSamePixels(x1, y1, x2, y2);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
