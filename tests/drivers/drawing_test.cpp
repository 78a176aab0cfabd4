// The drawing layer on the EGA: every case draws through the dispatcher and
// compares the whole screen (and the planes beyond it) with the expected
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "drivers/common/bitmap_font.h"
#include "tests/support/driver_fixture.h"

namespace {

using driver_testing::Counted;
using driver_testing::ExpectedArt;
using driver_testing::ExpectedLine;
using driver_testing::ExpectedPixels;
using driver_testing::ExpectedRect;
using driver_testing::Pointer;
using driver_testing::Screen;
using driver_testing::Word;
using drivers::DriverFunction;

// The pixel value the tests expect for anything drawn before a kSetColor call.
constexpr std::uint8_t kWhite = 15;

// Drawn colours 7 and 8 land in the planes as 8 and 7.
std::uint8_t PixelValueOf(int color) {
  return static_cast<std::uint8_t>(color == 7 ? 8 : color == 8 ? 7 : color);
}

// Writes the set bits of an 8x8 font glyph into the expected screen. Row 0 lies on the baseline
// and later rows go upwards; bit 7 of each row byte is the leftmost pixel.
void ExpectedGlyph(Screen& screen, int x, int baseline, std::uint8_t code, std::uint8_t color) {
  const drivers::BitmapGlyph& glyph = drivers::BitmapGlyphOf(code);
  for (int row = 0; row < 8; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      if (glyph[static_cast<std::size_t>(row)] & (0x80 >> bit))
        screen.Set(x + bit, baseline - row, color);
    }
  }
}

class Drawing : public driver_testing::EgaDriverTest {
 protected:
  void SetUp() override {
    EgaDriverTest::SetUp();
    OpenScreen();
  }
  // Sets scale, world window and viewport origin, in that order. A world point maps to origin +
  // (point - window corner) / scale, truncated: window x 100 at scale 20 with origin 10 puts x 120
  // at pixel 10 + 20 / 20 = 11.
  void Window(int x1, int y1, int x2, int y2, int scale = 1, int view_x = 0, int view_y = 0) {
    Words(DriverFunction::kSetScale, {scale});
    Words(DriverFunction::kSetWindow, {x1, y1, x2, y2});
    Words(DriverFunction::kSetViewportOrigin, {view_x, view_y});
  }
  // Passes the text by pointer as a counted byte string, followed by the x and y words.
  void Text(DriverFunction function, std::string_view text, int x, int y) {
    const std::vector<std::uint8_t> counted = Counted(text);
    Call(function, {Pointer(counted.data()), Word(x), Word(y)});
  }
  void StrokeText(std::string_view text, int x, int y, int size) {
    const std::vector<std::uint8_t> counted = Counted(text);
    Call(DriverFunction::kDrawStrokeText, {Pointer(counted.data()), Word(x), Word(y), Word(size)});
  }
  // Uses the widest rectangle the words can hold, so the clear covers any window that is set.
  void Clear() { Words(DriverFunction::kClearRect, {-32768, -32768, 32767, 32767}); }
  // The pen in world coordinates, read directly from the driver state.
  std::pair<int, int> Pen() const { return {ega_->driver().state.penX, ega_->driver().state.penY}; }
};

// One clipping case: the window, scale and viewport origin set before drawing, the world line, and
// the pixel ends of the part expected to stay visible.
struct LineCase {
  const char* name;
  std::array<int, 4> window;
  int scale;
  std::array<int, 2> view;
  std::array<int, 4> line;
  std::optional<std::array<int, 4>> pixels;  // mapped ends, or nothing drawn
};

// Scale-20 cases: x 119 maps to 10 + 19 / 20 = 10, which is a single pixel, while 120 reaches 11;
// the slanted end (139, 159) gives 10 + 39 / 20 = 11 and 20 + 59 / 20 = 22.
const LineCase kLineCases[] = {
    {"cut at the right edge", {0, 0, 639, 349}, 1, {0, 0}, {0, 0, 1000, 300}, {{0, 0, 639, 192}}},
    {"cut at the bottom, then the right",
     {0, 0, 639, 349},
     1,
     {0, 0},
     {0, 0, 1000, 500},
     {{0, 0, 639, 320}}},
    {"both ends outside", {0, 0, 639, 349}, 1, {0, 0}, {-100, 100, 700, 200}, {{0, 112, 639, 193}}},
    {"vertical, clamped to the window",
     {0, 0, 639, 349},
     1,
     {0, 0},
     {50, -20, 50, 400},
     {{50, 0, 50, 349}}},
    {"horizontal, clamped to the window",
     {0, 0, 639, 349},
     1,
     {0, 0},
     {-5, 7, 900, 7},
     {{0, 7, 639, 7}}},
    {"wholly outside", {0, 0, 639, 349}, 1, {0, 0}, {700, 0, 800, 100}, std::nullopt},
    {"left of a vertical window edge",
     {100, 0, 639, 349},
     1,
     {0, 0},
     {99, 0, 99, 50},
     std::nullopt},
    {"scale 20: 19 units are one pixel",
     {100, 100, 12899, 7099},
     20,
     {10, 20},
     {100, 100, 119, 100},
     {{10, 20, 10, 20}}},
    {"scale 20: 20 units are two",
     {100, 100, 12899, 7099},
     20,
     {10, 20},
     {100, 100, 120, 100},
     {{10, 20, 11, 20}}},
    {"scale 20: slanted, truncating",
     {100, 100, 12899, 7099},
     20,
     {10, 20},
     {100, 100, 139, 159},
     {{10, 20, 11, 22}}},
    {"window and viewport origins",
     {1000, 2000, 1639, 2349},
     1,
     {5, 10},
     {1000, 2000, 1010, 2005},
     {{5, 10, 15, 15}}},
};

// Every case starts from a cleared screen. The pen must land on the unclipped world end, even when
// the line is cut or nothing is drawn.
TEST_F(Drawing, LinesAreClippedInWorldCoordinatesAndMapped) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    Clear();
    Window(c.window[0], c.window[1], c.window[2], c.window[3], c.scale, c.view[0], c.view[1]);
    Words(DriverFunction::kDrawLine, {c.line[0], c.line[1], c.line[2], c.line[3]});
    EXPECT_EQ(Pen(), std::pair(c.line[2], c.line[3]));
    Screen expected;
    if (c.pixels) {
      const auto& p = *c.pixels;
      ExpectedLine(expected, p[0], p[1], p[2], p[3], kWhite);
    }
    ExpectScreen(expected);
  }
}

// The first relative line plots only (30, 40) and leaves the pen there; the second, at x -3, lies
// left of the window and draws nothing.
TEST_F(Drawing, AZeroLengthLinePlotsOnePixelInsideAndNothingOutside) {
  Words(DriverFunction::kMoveTo, {30, 40});
  Words(DriverFunction::kDrawLineRel, {0, 0});
  EXPECT_EQ(Pen(), std::pair(30, 40));
  Words(DriverFunction::kMoveTo, {-3, 40});
  Words(DriverFunction::kDrawLineRel, {0, 0});
  Screen expected;
  ExpectedPixels(expected, {{30, 40}}, kWhite);
  ExpectScreen(expected);
}

TEST_F(Drawing, SlantedLinesFollowTheRasterRule) {
  // Bresenham along x from the left end: e = 2|dy| - |dx|, a step when e > 0.
  Words(DriverFunction::kDrawLine, {5, 2, 0, 0});
  Screen expected;
  ExpectedPixels(expected, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}, kWhite);
  ExpectScreen(expected);
}

// The pattern is two pixels on, two off, counted from the first pixel drawn after clipping. The
// line from -3 therefore draws 0, 1, 4, 5, 8 and 9, exactly like the line from 0.
TEST_F(Drawing, DashedLinesWriteTwoPixelsOfEveryFour) {
  Words(DriverFunction::kDrawDashedLine, {0, 0, 9, 0});
  Words(DriverFunction::kDrawDashedLine, {5, 17, 5, 10});    // from the upper end
  Words(DriverFunction::kDrawDashedLine, {0, 30, 5, 25});    // 45°: along x
  Words(DriverFunction::kDrawDashedLine, {-3, 40, 10, 40});  // clipped first
  Words(DriverFunction::kMoveTo, {0, 50});
  Words(DriverFunction::kDrawDashedLineRel, {6, 0});
  Words(DriverFunction::kDrawDashedLineRel, {6, 0});  // the pattern restarts
  Screen expected;
  ExpectedPixels(expected, {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}}, kWhite);
  ExpectedPixels(expected, {{5, 10}, {5, 11}, {5, 14}, {5, 15}}, kWhite);
  ExpectedPixels(expected, {{0, 30}, {1, 29}, {4, 26}, {5, 25}}, kWhite);
  ExpectedPixels(expected, {{0, 40}, {1, 40}, {4, 40}, {5, 40}, {8, 40}, {9, 40}}, kWhite);
  // The first relative line covers x 0 to 6 and draws 0, 1, 4 and 5. The second starts counting
  // again at 6 and draws 6, 7, 10 and 11.
  ExpectedPixels(
      expected, {{0, 50}, {1, 50}, {4, 50}, {5, 50}, {6, 50}, {7, 50}, {10, 50}, {11, 50}}, kWhite);
  ExpectScreen(expected);
}

TEST_F(Drawing, BusesAreThreeLinesAtScalesOneAndTwo) {
  struct BusCase {
    const char* name;
    int scale;
    std::array<int, 4> bus;
    std::vector<std::array<int, 4>> lines;  // expected, in pixels
  };
  // The side lines are one pixel away after mapping: at scale 2 the world bus at y 100 is pixel
  // 50, with sides at 49 and 51. Shallow slants shift the sides in x and steep ones in y.
  const BusCase cases[] = {
      {"vertical at scale 1",
       1,
       {100, 100, 100, 140},
       {{99, 100, 99, 140}, {101, 100, 101, 140}, {100, 100, 100, 140}}},
      {"horizontal at scale 2",
       2,
       {100, 100, 140, 100},
       {{50, 49, 70, 49}, {50, 51, 70, 51}, {50, 50, 70, 50}}},
      {"vertical at scale 5 is one line", 5, {100, 100, 100, 140}, {{20, 20, 20, 28}}},
      {"45° down to the right",
       1,
       {100, 100, 110, 110},
       {{100, 99, 111, 110}, {99, 100, 110, 111}, {100, 100, 110, 110}}},
      {"45° up to the right",
       1,
       {100, 110, 110, 100},
       {{99, 110, 110, 99}, {100, 111, 111, 100}, {100, 110, 110, 100}}},
      {"shallow",
       1,
       {100, 100, 120, 110},
       {{99, 100, 119, 110}, {101, 100, 121, 110}, {100, 100, 120, 110}}},
      {"steep",
       1,
       {100, 100, 110, 120},
       {{100, 99, 110, 119}, {100, 101, 110, 121}, {100, 100, 110, 120}}},
  };
  for (const BusCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    // The window spans the full 640x350 screen at each scale, so coordinates divide straight by
    // the scale: 140 at scale 5 is pixel 28.
    Window(0, 0, 639 * c.scale, 349 * c.scale, c.scale);
    Words(DriverFunction::kDrawBus, {c.bus[0], c.bus[1], c.bus[2], c.bus[3]});
    EXPECT_EQ(Pen(), std::pair(c.bus[2], c.bus[3]));
    Screen expected;
    for (const auto& l : c.lines) ExpectedLine(expected, l[0], l[1], l[2], l[3], kWhite);
    ExpectScreen(expected);
  }
}

TEST_F(Drawing, GridDotsStartAtTheWindowOriginOrTheOffset) {
  struct GridCase {
    const char* name;
    int scale;
    std::array<int, 3> grid;  // spacing, offset x, offset y (spacing only when no offset)
    bool at;
    int first_x, first_y, step, count_x, count_y;
  };
  // Spacing 10 at scale 2 with viewport origin (5, 7) gives a dot every 5 pixels from (5, 7): 10
  // across the 50-pixel width and 6 down the 30-pixel height. Offsets 3 and 4 move the first dot
  // to (8, 11).
  const GridCase cases[] = {
      {"DrawGrid at scale 1", 1, {10, 0, 0}, false, 5, 7, 10, 5, 3},
      {"DrawGrid at scale 2", 2, {10, 0, 0}, false, 5, 7, 5, 10, 6},
      {"DrawGridAt with offsets", 1, {10, 3, 4}, true, 8, 11, 10, 5, 3},
      {"spacing below the scale draws nothing", 20, {10, 0, 0}, false, 0, 0, 0, 0, 0},
      {"spacing 0 draws nothing", 1, {0, 0, 0}, false, 0, 0, 0, 0, 0},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Window(0, 0, 49 * c.scale, 29 * c.scale, c.scale, 5, 7);
    if (c.at) {
      Words(DriverFunction::kDrawGridAt, {c.grid[0], c.grid[1], c.grid[2]});
    } else {
      Words(DriverFunction::kDrawGrid, {c.grid[0]});
    }
    Screen expected;
    for (int j = 0; j < c.count_y; ++j) {
      for (int i = 0; i < c.count_x; ++i) {
        expected.Set(c.first_x + i * c.step, c.first_y + j * c.step, kWhite);
      }
    }
    ExpectScreen(expected);
  }
}

// The rectangle is clamped to the window before mapping, so (-10, -10)-(5, 3) fills pixels 0..5 by
// 0..3. At scale 2, 100..109 by 100..104 becomes 50..54 by 50..52, with 109 / 2 and 104 / 2
// truncated.
TEST_F(Drawing, RectanglesAreClampedToTheWindowAndMapped) {
  Words(DriverFunction::kFillRect, {-10, -10, 5, 3});
  Words(DriverFunction::kFillRect, {20, 20, 10, 30});  // x1 > x2: nothing
  Window(0, 0, 1279, 699, 2);
  Words(DriverFunction::kFillRect, {100, 100, 109, 104});
  Screen expected;
  ExpectedRect(expected, 0, 0, 5, 3, kWhite);
  ExpectedRect(expected, 50, 50, 54, 52, kWhite);
  ExpectScreen(expected);
}

// Sixteen bars, one per colour, put every pixel value under the inverted rectangle; each value v
// becomes 15 - v.
TEST_F(Drawing, ClearRectClearsAndInvertRectTwiceRestores) {
  for (int color = 0; color < 16; ++color) {
    Words(DriverFunction::kSetColor, {color});
    Words(DriverFunction::kFillRect, {color * 20, 0, color * 20 + 19, 99});
  }
  const driver_testing::Planes before = driver_testing::ReadPlanes();
  Words(DriverFunction::kInvertRect, {13, 7, 301, 60});
  Screen inverted = driver_testing::ReadScreen();
  EXPECT_EQ(inverted.At(13, 7), 15);   // colour 0 became 15
  EXPECT_EQ(inverted.At(45, 30), 13);  // colour 2 became 13
  EXPECT_EQ(inverted.At(12, 7), 0);    // outside, unchanged
  Words(DriverFunction::kInvertRect, {13, 7, 301, 60});
  // Comparing whole planes, not just the visible screen, shows that the second inversion left
  // every byte as it was.
  EXPECT_EQ(driver_testing::ReadPlanes(), before);

  Words(DriverFunction::kSetXorMode);  // ClearRect clears whatever the mode
  Words(DriverFunction::kClearRect, {3, 5, 309, 50});
  Screen expected;
  for (int color = 0; color < 16; ++color) {
    // The expected bars are plane values, so colours 7 and 8 appear swapped.
    ExpectedRect(expected, color * 20, 0, color * 20 + 19, 99, PixelValueOf(color));
  }
  ExpectedRect(expected, 3, 5, 309, 50, 0);
  ExpectScreen(expected);
}

TEST_F(Drawing, HighlightDrawingTwiceLeavesTheScreenAsItWas) {
  for (int color = 0; color < 16; ++color) {
    Words(DriverFunction::kSetColor, {color});
    Words(DriverFunction::kFillRect, {0, color * 10, 300, color * 10 + 9});
  }
  const driver_testing::Planes before = driver_testing::ReadPlanes();
  Words(DriverFunction::kSetHighlightMode);
  // With colour 3, a pixel on value 0 turns to 15 and one on 15 turns to 0; the same line drawn
  // again restores both.
  Words(DriverFunction::kSetColor, {3});
  Words(DriverFunction::kDrawLine, {10, 0, 200, 155});
  const Screen once = driver_testing::ReadScreen();
  EXPECT_EQ(once.At(10, 0), 15);    // on colour 0
  EXPECT_EQ(once.At(200, 155), 0);  // on colour 15
  Words(DriverFunction::kDrawLine, {10, 0, 200, 155});
  EXPECT_EQ(driver_testing::ReadPlanes(), before);
}

TEST_F(Drawing, BitmapTextIsCutToTheWindowInWholeCharacters) {
  Window(0, 0, 47, 349);
  Text(DriverFunction::kDrawText, "ABCDEFG", 0, 20);  // the 6th would end beyond 47
  Window(100, 0, 639, 349, 1, 100, 0);
  Text(DriverFunction::kDrawText, "HIJ", 97, 40);         // starts 3 left of winXmin
  Text(DriverFunction::kDrawText, "KL", 200, 6);          // its top row above the window
  Text(DriverFunction::kDrawText, "\x01M\xC1", 300, 60);  // a control code; an overbar
  Screen expected;
  for (int i = 0; i < 5; ++i)
    ExpectedGlyph(expected, 8 * i, 20, static_cast<std::uint8_t>('A' + i), kWhite);
  ExpectedGlyph(expected, 105, 40, 'I', kWhite);
  ExpectedGlyph(expected, 113, 40, 'J', kWhite);
  ExpectedGlyph(expected, 308, 60, 'M', kWhite);
  ExpectedGlyph(expected, 316, 60, 'A', kWhite);
  ExpectedRect(expected, 316, 51, 323, 51, kWhite);  // 9 rows above the baseline
  ExpectScreen(expected);
  EXPECT_EQ(Pen(), std::pair(300, 60));
}

TEST_F(Drawing, BitmapTextIsDrawnOnlyAtScaleOneButMovesThePen) {
  Window(0, 0, 1279, 699, 2);
  Words(DriverFunction::kMoveTo, {10, 10});
  // The pen at (10, 10) moves by (0, 10) to (10, 20), but nothing is drawn at scale 2.
  Text(DriverFunction::kDrawTextRel, "AB", 0, 10);
  EXPECT_EQ(Pen(), std::pair(10, 20));
  ExpectScreen(Screen{});
}

TEST_F(Drawing, StrokeTextOfSizeOneUsesTheBitmapFontButSymbolsStayStrokes) {
  StrokeText("\x07", 100, 100, 1);  // the symbol glyph: a cross
  StrokeText(
      "\x07"
      "A",
      200, 100, 1);  // in a longer text: bitmap, 07h draws nothing
  // On its own, the size-1 symbol draws two 7-pixel diagonals from (100, 100). In the longer text,
  // the A sits in the second cell at 208 because 07h takes the first.
  Screen expected;
  ExpectedLine(expected, 100, 100, 106, 94, kWhite);
  ExpectedLine(expected, 100, 94, 106, 100, kWhite);
  ExpectedGlyph(expected, 208, 100, 'A', kWhite);
  ExpectScreen(expected);
  EXPECT_EQ(Pen(), std::pair(200, 100));
}

TEST_F(Drawing, StrokeTextGoesDownForNegativeSizesAndOverbarsSitEightSizesUp) {
  StrokeText("AB", 100, 100, -2);
  StrokeText("\xC1", 300, 100, 3);
  const Screen drawn = driver_testing::ReadScreen();
  Clear();
  StrokeText("A", 100, 100, 2);
  StrokeText("B", 100, 120, 2);
  StrokeText("A", 300, 100, 3);
  // The reference draws the letters one at a time, B 20 pixels below A at size 2, and the overbar
  // 24 = 8 x 3 above the size-3 A.
  Words(DriverFunction::kDrawLine, {300, 76, 324, 76});
  const Screen expected = driver_testing::ReadScreen();
  EXPECT_TRUE(drawn == expected) << driver_testing::ScreenDifferences(expected, drawn);
}

TEST_F(Drawing, StrokeGlyphsAreScaledBySize) {
  StrokeText("A", 10, 100, 2);
  // The A: up 6, chamfer, across, down 6, and the bar 3 up, all doubled.
  Screen expected;
  ExpectedLine(expected, 10, 100, 10, 88, kWhite);
  ExpectedLine(expected, 10, 88, 12, 86, kWhite);
  ExpectedLine(expected, 12, 86, 16, 86, kWhite);
  ExpectedLine(expected, 16, 86, 18, 88, kWhite);
  ExpectedLine(expected, 18, 88, 18, 100, kWhite);
  ExpectedLine(expected, 18, 94, 10, 94, kWhite);
  ExpectScreen(expected);
  // Stroke text, like bitmap text, leaves the pen at its start point.
  EXPECT_EQ(Pen(), std::pair(10, 100));
}

TEST_F(Drawing, CirclesFollowTheMidpointWalk) {
  Words(DriverFunction::kDrawEllipse, {50, 50, 3, 3, 0});
  EXPECT_EQ(Pen(), std::pair(50, 50));
  Words(DriverFunction::kDrawEllipse, {100, 50, 3, 3, 1});
  EXPECT_EQ(Pen(), std::pair(102, 52));  // the end of the last line drawn
  Screen expected;
  // Art rows are placed from the top-left corner (47, 47), which is the centre minus the radius.
  ExpectedArt(expected, 47, 47,
              {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."},
              kWhite);
  ExpectedArt(expected, 97, 47,
              {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."},
              kWhite);
  ExpectScreen(expected);
}

TEST_F(Drawing, EllipsesSpanTheirRadiiAndVanishBelowOnePixel) {
  // The smallest box holding every nonzero pixel; on an empty screen it stays at 9999, 9999, -1,
  // -1.
  const auto bounds = [](const Screen& screen) {
    int left = 9999, top = 9999, right = -1, bottom = -1;
    for (int y = 0; y < driver_testing::kHeight; ++y) {
      for (int x = 0; x < driver_testing::kWidth; ++x) {
        if (screen.At(x, y) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    return std::array<int, 4>{left, top, right, bottom};
  };
  for (const int fill : {0, 1}) {
    Clear();
    // Radii 20 and 10 around (100, 100) must reach exactly 80..120 by 90..110, whether the ellipse
    // is outlined or filled.
    Words(DriverFunction::kDrawEllipse, {100, 100, 20, 10, fill});
    EXPECT_EQ(bounds(driver_testing::ReadScreen()), (std::array<int, 4>{80, 90, 120, 110})) << fill;
    Clear();
    Words(DriverFunction::kDrawEllipse, {100, 100, 10, 20, fill});
    EXPECT_EQ(bounds(driver_testing::ReadScreen()), (std::array<int, 4>{90, 80, 110, 120})) << fill;
  }
  Clear();
  // At scale 20, a radius of 19 units is under one pixel in that axis, and the whole ellipse is
  // then skipped, whichever radius is the short one.
  Window(0, 0, 12799, 6999, 20);
  Words(DriverFunction::kDrawEllipse, {2000, 2000, 19, 40, 0});
  Words(DriverFunction::kDrawEllipse, {2000, 2000, 40, 19, 1});
  ExpectScreen(Screen{});
}

TEST_F(Drawing, WideLines) {
  struct WideCase {
    const char* name;
    std::array<int, 6> line;  // x1, y1, x2, y2, width, style
    std::vector<std::array<int, 4>> lines;
    std::vector<std::array<int, 4>> rects;
  };
  // Filled horizontal and vertical lines become rectangles reaching width / 2 pixels to each side,
  // so widths 5 and 4 both cover 98..102. The outline style brings each end to a point width / 2
  // beyond the end point, as at 98 and 122 for a line from 100 to 120 of width 4.
  const WideCase cases[] = {
      {"width 1 is a plain line", {10, 10, 30, 20, 1, 1}, {{10, 10, 30, 20}}, {}},
      {"horizontal filled", {120, 100, 100, 100, 5, 1}, {}, {{100, 98, 120, 102}}},
      {"vertical filled", {100, 100, 100, 130, 4, 1}, {}, {{98, 100, 102, 130}}},
      {"horizontal outline",
       {100, 100, 120, 100, 4, 0},
       {{98, 100, 100, 98},
        {100, 98, 120, 98},
        {120, 98, 122, 100},
        {122, 100, 120, 102},
        {120, 102, 100, 102},
        {100, 102, 98, 100}},
       {}},
      {"diagonal filled",
       {110, 110, 100, 100, 4, 1},
       {{101, 99, 111, 109},
        {101, 100, 110, 109},
        {99, 101, 109, 111},
        {100, 101, 109, 110},
        {100, 100, 110, 110}},
       {}},
      {"diagonal outline going up",
       {100, 110, 110, 100, 6, 0},
       {{98, 112, 102, 112},
        {102, 112, 112, 102},
        {112, 102, 112, 98},
        {112, 98, 108, 98},
        {108, 98, 98, 108},
        {98, 108, 98, 112}},
       {}},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Words(DriverFunction::kDrawWideLine,
          {c.line[0], c.line[1], c.line[2], c.line[3], c.line[4], c.line[5]});
    // The pen ends at the second point given, whichever way the line runs.
    EXPECT_EQ(Pen(), std::pair(c.line[2], c.line[3]));
    Screen expected;
    for (const auto& l : c.lines) ExpectedLine(expected, l[0], l[1], l[2], l[3], kWhite);
    for (const auto& r : c.rects) ExpectedRect(expected, r[0], r[1], r[2], r[3], kWhite);
    ExpectScreen(expected);
  }
}

TEST_F(Drawing, RoundEndsAreFilledCircles) {
  // Style 2 adds a filled disc of radius width / 2 at each end of the filled band: width 5 gives
  // 5-pixel discs centred at x 100 and 120.
  Words(DriverFunction::kDrawWideLine, {100, 100, 120, 100, 5, 2});
  Screen expected;
  ExpectedRect(expected, 100, 98, 120, 102, kWhite);
  for (const int x : {100, 120}) {
    ExpectedArt(expected, x - 2, 98, {".###.", "#####", "#####", "#####", ".###."}, kWhite);
  }
  ExpectScreen(expected);
  EXPECT_EQ(Pen(), std::pair(120, 100));
}

// An F, asymmetric under every turn and mirror: 4 columns, 3 rows.
const std::uint8_t kF[] = {0xE0, 0x80, 0xC0};

struct OrientationCase {
  int orientation;
  // Orientations 1, 3, 5 and 7 swap width and height, so the 4x3 F turns into an image 3 wide and
  // 4 tall.
  int rows;  // of the turned image, one byte each
  std::vector<std::string_view> art;
};

const OrientationCase kOrientations[] = {
    {0, 3, {"XXX.", "X...", "XX.."}}, {1, 4, {"...", "X..", "X.X", "XXX"}},
    {2, 3, {"..XX", "...X", ".XXX"}}, {3, 4, {"XXX", "X.X", "..X", "..."}},
    {4, 3, {".XXX", "...X", "..XX"}}, {5, 4, {"XXX", "X.X", "X..", "..."}},
    {6, 3, {"XX..", "X...", "XXX."}}, {7, 4, {"...", "..X", "X.X", "XXX"}},
};

TEST_F(Drawing, BitmapsInEveryOrientation) {
  // At x 203, which is not a multiple of 8, the bits have to be shifted across screen bytes.
  for (const int x : {200, 203}) {  // on a byte boundary and shifted
    for (const OrientationCase& c : kOrientations) {
      SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " at x " << x);
      Clear();
      Words(DriverFunction::kMoveTo, {x, 50});
      // The row count follows the turned image; 3 and 2 are one less than the F's 4 columns and 3
      // rows.
      Call(DriverFunction::kDrawBitmap, {Pointer(kF), Word(c.rows), Word(1), Word(0), Word(0),
                                         Word(3), Word(2), Word(c.orientation)});
      Screen expected;
      int row = 0;
      for (const std::string_view line : c.art) {
        for (std::size_t i = 0; i < line.size(); ++i) {
          if (line[i] == 'X') expected.Set(x + static_cast<int>(i), 50 + row, kWhite);
        }
        ++row;
      }
      ExpectScreen(expected);
    }
  }
}

TEST_F(Drawing, BitmapsAreCutInWholeRowsAndBytes) {
  // 16 x 16, each row r holding the bytes r and 80h + r.
  std::uint8_t bits[32];
  for (int r = 0; r < 16; ++r) {
    bits[2 * r] = static_cast<std::uint8_t>(0xF0 | r);
    bits[2 * r + 1] = static_cast<std::uint8_t>(0x80 | r);
  }
  // Sets rows first_row..last_row and bytes first_byte..last_byte of the pattern, with the first
  // kept byte at x and the first kept row at y.
  const auto expect_rows = [](Screen& screen, int x, int y, int first_row, int last_row,
                              int first_byte, int last_byte) {
    for (int r = first_row; r <= last_row; ++r) {
      for (int b = first_byte; b <= last_byte; ++b) {
        const int value = b == 0 ? (0xF0 | r) : (0x80 | r);
        for (int bit = 0; bit < 8; ++bit) {
          if (value & (0x80 >> bit))
            screen.Set(x + 8 * (b - first_byte) + bit, y + (r - first_row), kWhite);
        }
      }
    }
  };
  struct CutCase {
    const char* name;
    std::array<int, 4> window;
    int scale;
    std::array<int, 2> corner;
    std::array<int, 6> expected;  // x, y, first row, last row, first byte, last byte
  };
  // Pixel positions: 96 is -4 in a window starting at 100, so byte 1 is drawn at pixel 4. A window
  // ending at 114 cuts byte 1, which spans 108..115. At scale 20, corner 400 is pixel 20, and
  // bottom 499 is pixel 24, leaving rows 0..4.
  const CutCase cases[] = {
      {"4 left of the window: the first byte goes",
       {100, 100, 739, 449},
       1,
       {96, 100},
       {4, 0, 0, 15, 1, 1}},
      {"3 above the window: three rows go",
       {100, 100, 739, 449},
       1,
       {100, 97},
       {0, 0, 3, 15, 0, 1}},
      {"beyond the bottom", {0, 0, 639, 109}, 1, {50, 100}, {50, 100, 0, 9, 0, 1}},
      {"one pixel beyond the right: the last byte goes",
       {0, 0, 114, 349},
       1,
       {100, 10},
       {100, 10, 0, 15, 0, 0}},
      {"at scale 20, cut in pixels of 20 units",
       {0, 0, 12799, 6999},
       20,
       {400, 400},
       {20, 20, 0, 15, 0, 1}},
      {"at scale 20 beyond the bottom", {0, 0, 12799, 499}, 20, {400, 400}, {20, 20, 0, 4, 0, 1}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Window(c.window[0], c.window[1], c.window[2], c.window[3], c.scale);
    // The pen starts 5 left of and 7 below the corner. Offsets 5 and -7 bring the image's top-left
    // to the corner, where the pen is left afterwards.
    Words(DriverFunction::kMoveTo, {c.corner[0] - 5, c.corner[1] + 7});
    Call(DriverFunction::kDrawBitmap,
         {Pointer(bits), Word(16), Word(2), Word(5), Word(-7), Word(15), Word(15), Word(0)});
    EXPECT_EQ(Pen(), std::pair(c.corner[0], c.corner[1]));
    Screen expected;
    const auto& e = c.expected;
    expect_rows(expected, e[0], e[1], e[2], e[3], e[4], e[5]);
    ExpectScreen(expected);
  }
}

TEST_F(Drawing, ATurnedBitmapThatDoesNotFitTheWorkBufferIsNotDrawn) {
  // Every bit is set, so any pixel drawn would show on the screen.
  std::vector<std::uint8_t> bits(2 * 8192, 0xFF);
  // Turned, 8192 columns become 8192 rows of 2 bytes: more than half the buffer.
  Call(DriverFunction::kDrawBitmap,
       {Pointer(bits.data()), Word(16), Word(2), Word(0), Word(0), Word(8191), Word(15), Word(1)});
  // A turned image said to be larger than half the buffer.
  Call(DriverFunction::kDrawBitmap,
       {Pointer(bits.data()), Word(8192), Word(2), Word(0), Word(0), Word(15), Word(15), Word(2)});
  ExpectScreen(Screen{});
}

TEST_F(Drawing, TheBannerNamesTheAdapterOnBaselineTwentyEight) {
  Words(DriverFunction::kShowDriverBanner);
  Screen expected;
  // Each character takes an 8-pixel cell on baseline 28, and spaces leave their cells empty.
  const std::string line =
      std::string("Enhanced Graphics Adapter 640x350 16 color") + "   V3.01    2-JAN-88";
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ')
      ExpectedGlyph(expected, 8 * static_cast<int>(i), 28, static_cast<std::uint8_t>(line[i]),
                    kWhite);
  }
  ExpectScreen(expected);
}

}  // namespace
