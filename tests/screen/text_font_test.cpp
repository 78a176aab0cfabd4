#include "host/screen/text_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::Glyph;
using host::GlyphOf;

bool Lit(const Glyph& glyph, int x, int y) {
  return (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
}

bool Blank(const Glyph& glyph) { return glyph == Glyph{}; }

TEST(TextFont, EveryPrintableCharacterHasItsOwnVisibleGlyph) {
  for (int code = 0x21; code <= 0x7E; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_TRUE(host::GlyphDesigned(c)) << std::hex << code;
    EXPECT_FALSE(Blank(GlyphOf(c))) << std::hex << code;
  }
  // Two characters drawn alike (a copied block) could not be told apart.
  for (int a = 0x21; a <= 0x7E; ++a) {
    for (int b = a + 1; b <= 0x7E; ++b) {
      EXPECT_NE(GlyphOf(static_cast<std::uint8_t>(a)), GlyphOf(static_cast<std::uint8_t>(b)))
          << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b) << "'";
    }
  }
}

TEST(TextFont, SpaceAndTheTwoBlankCodesAreBlank) {
  for (int code : {0x00, 0x20, 0xFF}) {
    EXPECT_TRUE(Blank(GlyphOf(static_cast<std::uint8_t>(code)))) << std::hex << code;
  }
}

TEST(TextFont, DesignedGlyphsLeaveTheSpacingColumnAndTheCursorGapDark) {
  // Column 7 parts neighbouring characters; rows 0 and 13 part the lines.
  for (int code = 0x20; code <= 0x7E; ++code) {
    const Glyph& glyph = GlyphOf(static_cast<std::uint8_t>(code));
    for (int y = 0; y < host::kGlyphHeight; ++y) {
      EXPECT_FALSE(Lit(glyph, 7, y)) << "'" << static_cast<char>(code) << "' row " << y;
    }
    EXPECT_EQ(glyph[0], 0) << "'" << static_cast<char>(code) << "'";
    EXPECT_EQ(glyph[13], 0) << "'" << static_cast<char>(code) << "'";
  }
}

TEST(TextFont, UndesignedCodesShowAHollowBox) {
  const Glyph& box = GlyphOf(0x01);
  EXPECT_FALSE(Blank(box));
  for (int code : {0x01, 0x1B, 0x7F, 0x80, 0xAF, 0xE0, 0xFE}) {
    EXPECT_FALSE(host::GlyphDesigned(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(GlyphOf(static_cast<std::uint8_t>(code)), box) << std::hex << code;
  }
}

// The line-drawing characters of the PC set: which way each runs from the
// middle (up, down, left, right), '-' none, 's' single, 'd' double.
struct BoxCase {
  int code;
  const char* lines;
};
const BoxCase kBoxCases[] = {
    {0xB3, "ss--"}, {0xB4, "sss-"}, {0xB5, "ssd-"}, {0xB6, "dds-"}, {0xB7, "-ds-"},
    {0xB8, "-sd-"}, {0xB9, "ddd-"}, {0xBA, "dd--"}, {0xBB, "-dd-"}, {0xBC, "d-d-"},
    {0xBD, "d-s-"}, {0xBE, "s-d-"}, {0xBF, "-ss-"}, {0xC0, "s--s"}, {0xC1, "s-ss"},
    {0xC2, "-sss"}, {0xC3, "ss-s"}, {0xC4, "--ss"}, {0xC5, "ssss"}, {0xC6, "ss-d"},
    {0xC7, "dd-s"}, {0xC8, "d--d"}, {0xC9, "-d-d"}, {0xCA, "d-dd"}, {0xCB, "-ddd"},
    {0xCC, "dd-d"}, {0xCD, "--dd"}, {0xCE, "dddd"}, {0xCF, "s-dd"}, {0xD0, "d-ss"},
    {0xD1, "-sdd"}, {0xD2, "-dss"}, {0xD3, "d--s"}, {0xD4, "s--d"}, {0xD5, "-s-d"},
    {0xD6, "-d-s"}, {0xD7, "ddss"}, {0xD8, "ssdd"}, {0xD9, "s-s-"}, {0xDA, "-s-s"},
};

// What crosses one edge of the cell: the lit pixels along it.
std::string EdgeOf(const Glyph& glyph, int side) {
  std::string lit;
  const bool vertical = side < 2;
  const int length = vertical ? host::kGlyphWidth : host::kGlyphHeight;
  for (int i = 0; i < length; ++i) {
    const int x = vertical ? i : (side == 2 ? 0 : host::kGlyphWidth - 1);
    const int y = vertical ? (side == 0 ? 0 : host::kGlyphHeight - 1) : i;
    lit += Lit(glyph, x, y) ? '#' : '.';
  }
  return lit;
}

TEST(TextFont, LineDrawingCharactersMeetTheirNeighboursAtTheEdges) {
  // A single line crosses an edge at the middle (column 3, row 6), a double
  // one on both sides of it (columns 2 and 4, rows 5 and 7), so that
  // neighbouring cells join into continuous lines.
  const std::string top_single = "...#....", top_double = "..#.#...", top_none = "........";
  const std::string side_single = "......#.......", side_double = ".....#.#......",
                    side_none = "..............";
  for (const BoxCase& c : kBoxCases) {
    const Glyph& glyph = GlyphOf(static_cast<std::uint8_t>(c.code));
    for (int side = 0; side < 4; ++side) {
      const char kind = c.lines[side];
      const bool vertical = side < 2;
      const std::string& expected =
          kind == 's' ? (vertical ? top_single : side_single)
                      : kind == 'd' ? (vertical ? top_double : side_double)
                                    : (vertical ? top_none : side_none);
      EXPECT_EQ(EdgeOf(glyph, side), expected) << std::hex << c.code << " side " << side;
    }
  }
}

// Pieces of lit pixels, joined across edges and corners.
int PiecesOf(const Glyph& glyph) {
  std::vector<int> seen(host::kGlyphWidth * host::kGlyphHeight, 0);
  int pieces = 0;
  for (int start = 0; start < host::kGlyphWidth * host::kGlyphHeight; ++start) {
    const int sx = start % host::kGlyphWidth, sy = start / host::kGlyphWidth;
    if (!Lit(glyph, sx, sy) || seen[static_cast<std::size_t>(start)]) continue;
    ++pieces;
    std::vector<int> stack = {start};
    seen[static_cast<std::size_t>(start)] = 1;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % host::kGlyphWidth + dx, y = at / host::kGlyphWidth + dy;
          if (x < 0 || y < 0 || x >= host::kGlyphWidth || y >= host::kGlyphHeight) continue;
          const int index = y * host::kGlyphWidth + x;
          if (!Lit(glyph, x, y) || seen[static_cast<std::size_t>(index)]) continue;
          seen[static_cast<std::size_t>(index)] = 1;
          stack.push_back(index);
        }
      }
    }
  }
  return pieces;
}

TEST(TextFont, LinesJoinInTheMiddleWithoutGaps) {
  // Single lines make one piece; a double corner is an outer and an inner
  // bend; a double cross is four corners; a tee of doubles is a straight line
  // and two corners.
  struct Case {
    int code;
    int pieces;
  };
  const Case cases[] = {
      {0xC5, 1}, {0xDA, 1}, {0xD9, 1}, {0xC3, 1}, {0xB4, 1},  // single lines
      {0xC9, 2}, {0xBC, 2}, {0xBA, 2}, {0xCD, 2},             // double corners and lines
      {0xCE, 4}, {0xCB, 3}, {0xB9, 3},                        // double crosses and tees
      {0xD5, 1}, {0xB7, 1}, {0xD8, 2}, {0xD7, 2},             // single meeting double
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PiecesOf(GlyphOf(static_cast<std::uint8_t>(c.code))), c.pieces)
        << std::hex << c.code;
  }
}

TEST(TextFont, BlocksAndShadesCoverTheirShareOfTheCell) {
  struct Case {
    int code;
    int lit_pixels;
  };
  const Case cases[] = {
      {0xB0, 28}, {0xB1, 56}, {0xB2, 84},  // a quarter, half and three quarters of 112
      {0xDB, 112}, {0xDC, 56}, {0xDD, 56}, {0xDE, 56}, {0xDF, 56},
  };
  for (const Case& c : cases) {
    const Glyph& glyph = GlyphOf(static_cast<std::uint8_t>(c.code));
    int lit = 0;
    for (int y = 0; y < host::kGlyphHeight; ++y) {
      for (int x = 0; x < host::kGlyphWidth; ++x) lit += Lit(glyph, x, y) ? 1 : 0;
    }
    EXPECT_EQ(lit, c.lit_pixels) << std::hex << c.code;
  }
  EXPECT_TRUE(Lit(GlyphOf(0xDC), 0, 13) && !Lit(GlyphOf(0xDC), 0, 0));  // lower half
  EXPECT_TRUE(Lit(GlyphOf(0xDF), 0, 0) && !Lit(GlyphOf(0xDF), 0, 13));  // upper half
  EXPECT_TRUE(Lit(GlyphOf(0xDD), 0, 0) && !Lit(GlyphOf(0xDD), 7, 0));   // left half
  EXPECT_TRUE(Lit(GlyphOf(0xDE), 7, 0) && !Lit(GlyphOf(0xDE), 0, 0));   // right half
}

}  // namespace
