#include "partlib/body_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "partlib/bitmap_reduction.h"
#include "partlib/library_format.h"

namespace {

using partlib::BodyVectors;
using partlib::Raster;
using partlib::RasterShapeFor;

// A raster over its own bytes, with guard bytes on both sides that must
// stay untouched.
class TestRaster {
 public:
  TestRaster(std::uint16_t xe, std::uint16_t ye, std::uint16_t zoom)
      : shape_(RasterShapeFor(xe, ye, zoom)), bytes_(shape_.Bytes() + 2 * kGuard, 0) {}

  Raster raster() { return {shape_, std::span(bytes_).subspan(kGuard, shape_.Bytes())}; }
  std::span<const std::uint8_t> bits() const {
    return std::span(bytes_).subspan(kGuard, shape_.Bytes());
  }
  bool GuardsClear() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != 0 || bytes_[bytes_.size() - 1 - i] != 0) return false;
    }
    return true;
  }
  // The raster as rows of '#' and '.', `width` pixels of each.
  std::vector<std::string> Picture(std::size_t width) const {
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < shape_.rows; ++y) {
      std::string row;
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t byte = bits()[y * shape_.bytes_per_row + x / 8];
        row += (byte & (0x80 >> (x % 8))) != 0 ? '#' : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Every set pixel.
  std::vector<std::pair<int, int>> SetPixels() const {
    std::vector<std::pair<int, int>> pixels;
    for (std::uint32_t y = 0; y < shape_.rows; ++y) {
      for (std::uint32_t x = 0; x < shape_.bytes_per_row * 8; ++x) {
        if ((bits()[y * shape_.bytes_per_row + x / 8] & (0x80 >> (x % 8))) != 0) {
          pixels.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
      }
    }
    return pixels;
  }

 private:
  static constexpr std::size_t kGuard = 64;
  partlib::RasterShape shape_;
  std::vector<std::uint8_t> bytes_;
};

BodyVectors Lines(std::vector<partlib::BodyLine> lines) {
  BodyVectors body;
  body.lines = std::move(lines);
  return body;
}
BodyVectors Arcs(std::vector<partlib::BodyArc> arcs) {
  BodyVectors body;
  body.arcs = std::move(arcs);
  return body;
}

TEST(BodyRaster, ShapeGrowsWithTheZoom) {
  EXPECT_EQ(RasterShapeFor(10, 10, 1).bytes_per_row, 2u);
  EXPECT_EQ(RasterShapeFor(10, 10, 1).rows, 11u);
  EXPECT_EQ(RasterShapeFor(250, 60, 4).bytes_per_row, 32u * 4);
  EXPECT_EQ(RasterShapeFor(250, 60, 4).rows, 61u * 4);
  // The largest body Size of Body allows fills the working area of 32784 bytes.
  EXPECT_LE(RasterShapeFor(250, 60, 4).Bytes(), 32784u);
}

// A small body drawn by hand: an L of two lines, a circle of radius 2, an
// "X" (the stroke glyph 07h: draw (6,-6), move (-6,0), draw (6,6)) and a
// fill inside the circle.
TEST(BodyRaster, SmallBodyBitForBit) {
  BodyVectors body;
  body.lines = {{0, 0, 10, 0}, {0, 0, 0, 5}};
  body.circles = {{5, 5, 2}};
  body.texts = {{2, 14, 1, std::string(1, '\x07')}};
  body.fills = {{5, 5}};
  TestRaster raster(15, 15, 1);
  partlib::RasterizeBody(body, 1, raster.raster());
  const std::vector<std::string> expected = {
      "###########.....",  // 0
      "#...............",  // 1
      "#...............",  // 2
      "#...###.........",  // 3: the circle's top, (4..6, 3)
      "#..#####........",  // 4
      "#..#####........",  // 5: filled inside
      "...#####........",  // 6
      "....###.........",  // 7
      "..#.....#.......",  // 8: the X from (2, 8) to (8, 14)
      "...#...#........",  // 9
      "....#.#.........",  // 10
      ".....#..........",  // 11
      "....#.#.........",  // 12
      "...#...#........",  // 13
      "..#.....#.......",  // 14
      "................",  // 15
  };
  EXPECT_EQ(raster.Picture(16), expected);
  EXPECT_TRUE(raster.GuardsClear());
}

TEST(BodyRaster, LineAtZoomTwoRunsFromTheMappedEnds) {
  TestRaster raster(70, 50, 2);
  partlib::RasterizeBody(Lines({{0, 0, 30, 20}}), 2, raster.raster());
  const auto pixels = raster.SetPixels();
  // (0, 0) and (30, 20) map to (1, 1) and (61, 41): one pixel in each of the
  // 61 columns, each within half a pixel of the exact line.
  ASSERT_EQ(pixels.size(), 61u);
  std::vector<int> per_column(200, 0);
  for (const auto& [x, y] : pixels) {
    ASSERT_GE(x, 1);
    ASSERT_LE(x, 61);
    ++per_column[static_cast<std::size_t>(x)];
    const double exact = 1.0 + (x - 1) * 40.0 / 60.0;
    EXPECT_LE(std::abs(y - exact), 0.5 + 1e-9) << x << "," << y;
  }
  for (int x = 1; x <= 61; ++x) EXPECT_EQ(per_column[static_cast<std::size_t>(x)], 1) << x;
  EXPECT_TRUE(std::count(pixels.begin(), pixels.end(), std::pair{1, 1}) == 1);
  EXPECT_TRUE(std::count(pixels.begin(), pixels.end(), std::pair{61, 41}) == 1);
}

TEST(BodyRaster, FillInsideAndOutsideARectangle) {
  BodyVectors body;
  body.lines = {{2, 2, 8, 2}, {8, 2, 8, 6}, {8, 6, 2, 6}, {2, 6, 2, 2}};
  // The frame covers columns 2-8 of rows 2-6.
  struct Case {
    partlib::BodyFill seed;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{5, 4},
       {"..........", "..........", "..#######.", "..#######.", "..#######.", "..#######.",
        "..#######.", ".........."}},
      // Outside: everything up to the raster's edges (16 pixels across) but
      // the inside.
      {{0, 0},
       {"##########", "##########", "##########", "###.....##", "###.....##", "###.....##",
        "##########", "##########"}},
  };
  for (const Case& c : cases) {
    BodyVectors filled = body;
    filled.fills = {c.seed};
    TestRaster raster(10, 7, 1);
    partlib::RasterizeBody(filled, 1, raster.raster());
    EXPECT_EQ(raster.Picture(10), c.expected) << c.seed.x << "," << c.seed.y;
    if (c.seed.x == 0) {
      // The rest of each 16-pixel row is filled as well.
      for (const std::string& row : raster.Picture(16)) EXPECT_EQ(row.substr(10), "######");
    }
    EXPECT_TRUE(raster.GuardsClear());
  }
}

TEST(BodyRaster, QuarterArcInTheLowerRightQuadrant) {
  TestRaster raster(30, 30, 1);
  partlib::RasterizeBody(Arcs({{10, 10, 10, 0, 0, 10, 10}}), 1, raster.raster());
  const auto pixels = raster.SetPixels();
  ASSERT_FALSE(pixels.empty());
  bool start = false, end = false, middle = false;
  for (const auto& [x, y] : pixels) {
    const int dx = x - 10;
    const int dy = y - 10;
    EXPECT_GE(dx, 0);
    EXPECT_GE(dy, 0);  // y grows downwards: the lower right
    EXPECT_LT(std::abs(std::hypot(dx, dy) - 10.0), 1.0) << dx << "," << dy;
    start = start || (dx == 10 && dy == 0);
    end = end || (dx == 0 && dy == 10);
    middle = middle || (dx == 7 && dy == 7);
  }
  EXPECT_TRUE(start && end && middle);
  // The same arc with its points the other way round draws the same pixels.
  TestRaster reverse(30, 30, 1);
  partlib::RasterizeBody(Arcs({{10, 10, 0, 10, 10, 0, 10}}), 1, reverse.raster());
  EXPECT_EQ(reverse.SetPixels(), pixels);
}

TEST(BodyRaster, ArcQuadrantsFollowTheSigns) {
  struct Case {
    std::int16_t sdx, sdy, edx, edy;
    int sign_x, sign_y;
  };
  const Case cases[] = {{-10, 0, 0, 10, -1, 1}, {10, 0, 0, -10, 1, -1}, {0, -10, -10, 0, -1, -1}};
  for (const Case& c : cases) {
    TestRaster raster(30, 30, 1);
    partlib::RasterizeBody(Arcs({{15, 15, c.sdx, c.sdy, c.edx, c.edy, 10}}), 1, raster.raster());
    const auto pixels = raster.SetPixels();
    ASSERT_FALSE(pixels.empty());
    for (const auto& [x, y] : pixels) {
      EXPECT_GE((x - 15) * c.sign_x, 0);
      EXPECT_GE((y - 15) * c.sign_y, 0);
    }
  }
}

TEST(BodyRaster, NothingOutsideTheRaster) {
  BodyVectors body;
  body.lines = {{-100, -50, 300, 200}, {5, 5, 5, 5000}};
  body.circles = {{0, 0, 40}};
  body.texts = {{-20, 30, 9, "WWWWWWWWWW"}};
  body.arcs = {{10, 10, 100, 0, 0, 100, 100}};
  body.fills = {{200, 200}, {3, 1}};
  for (const std::uint16_t zoom : {std::uint16_t{1}, std::uint16_t{2}, std::uint16_t{4}}) {
    TestRaster raster(20, 20, zoom);
    partlib::RasterizeBody(body, zoom, raster.raster());
    EXPECT_TRUE(raster.GuardsClear()) << zoom;
  }
}

TEST(BodyRaster, HitTestFindsTheFirstObjectInDrawingOrder) {
  BodyVectors body;
  body.texts = {{0, 20, 1, "A"}};
  body.circles = {{10, 10, 5}, {30, 10, 5}};
  body.lines = {{0, 10, 40, 10}};
  std::vector<std::uint8_t> scratch(RasterShapeFor(40, 30, 1).Bytes());
  const Raster raster{RasterShapeFor(40, 30, 1), scratch};
  struct Case {
    std::int16_t x, y;
    partlib::HitKind kind;
    std::size_t index;
  };
  const Case cases[] = {
      {15, 10, partlib::HitKind::kLine, 0},    // the line crosses the circle here
      {10, 5, partlib::HitKind::kCircle, 0},   // the first circle's top
      {30, 15, partlib::HitKind::kCircle, 1},  // the second circle's bottom
      {20, 25, partlib::HitKind::kNone, 0},
  };
  for (const Case& c : cases) {
    const partlib::Hit hit = partlib::HitTest(body, 1, c.x, c.y, raster);
    EXPECT_EQ(hit.kind, c.kind) << c.x << "," << c.y;
    if (hit.kind == c.kind) {
      EXPECT_EQ(hit.index, c.index) << c.x << "," << c.y;
    }
  }
}

TEST(BodyRaster, EndPointsMovedOntoTheCircle) {
  struct Case {
    std::int32_t dx, dy, r, x, y;
  };
  const Case cases[] = {
      {10, 0, 10, 10, 0}, {-3, 12, 10, -3, 10}, {7, -7, 10, 7, -7}, {0, 0, 10, 7, 7}};
  for (const Case& c : cases) {
    const partlib::Offset p = partlib::OntoCircle(c.dx, c.dy, c.r);
    // On the circle within a pixel, in the offset's quadrant.
    EXPECT_LT(std::abs(std::hypot(p.dx, p.dy) - c.r), 1.0) << c.dx << "," << c.dy;
    if (c.dx != 0 || c.dy != 0) {
      EXPECT_EQ(p.dx, c.x) << c.dx << "," << c.dy;
      EXPECT_EQ(p.dy, c.y) << c.dx << "," << c.dy;
    }
  }
}

// The scale-1 raster is the body bitmap of the library file; the reduced
// bitmaps follow from it.
TEST(BodyRaster, ZoomOneRasterIsTheBodyBitmap) {
  const partlib::BodyBitmapShapes shapes = partlib::BodyBitmapSizes(10, 10);
  TestRaster raster(10, 10, 1);
  EXPECT_EQ(raster.raster().shape.Bytes(), shapes.Full.Bytes());
  partlib::RasterizeBody(Lines({{0, 0, 10, 10}}), 1, raster.raster());
  std::vector<std::uint8_t> half(shapes.Half.Bytes()), fifth(shapes.Fifth.Bytes());
  partlib::ReduceBitmaps(10, 10, raster.bits(), half, fifth);
  // Rows 0-1, 2-3, 4-5 (5 is the middle row), 6-7, 8-9, 10: the diagonal
  // sets pixel x/2 in each half row.
  const std::vector<std::uint8_t> expected_half = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04};
  EXPECT_EQ(half, expected_half);
}

}  // namespace
