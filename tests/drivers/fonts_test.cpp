// The two fonts: the given stroke glyphs word for word, the metrics every
// other glyph keeps, and a bitmap font whose glyphs are all there and
// distinct.
#include <gtest/gtest.h>

#include <set>

#include "drivers/common/bitmap_font.h"
#include "drivers/common/stroke_font.h"

namespace {

std::vector<std::uint16_t> Words(std::uint8_t code) {
  std::vector<std::uint16_t> words;
  for (const std::uint16_t* word = drivers::StrokeGlyph(code); *word != 0; ++word) {
    words.push_back(*word);
  }
  return words;
}

TEST(StrokeFont, GivenGlyphsAreEncodedWordForWord) {
  // D(dx, dy) = 8000h | (dy & 7Fh) << 8 | (dx & FFh); M without 8000h.
  EXPECT_EQ(Words('A'), (std::vector<std::uint16_t>{0xFA00, 0xFF01, 0x8002, 0x8101, 0x8600, 0x7D00,
                                                    0x80FC, 0x0308}));
  EXPECT_EQ(Words('1'),
            (std::vector<std::uint16_t>{0x0001, 0x8002, 0x00FF, 0xF900, 0x81FF, 0x0607}));
  EXPECT_EQ(Words(0x00), (std::vector<std::uint16_t>{0x8008, 0xFDF8, 0x8300}));
  EXPECT_EQ(Words(0x04), (std::vector<std::uint16_t>{0x0008, 0xFDF8, 0xFD08, 0x0002, 0x8308, 0x83F8,
                                                     0x7D08, 0x80EE}));
  EXPECT_EQ(Words(0x15), (std::vector<std::uint16_t>{0x000A, 0x80F6, 0xFE04, 0x8400, 0xFEFC}));
  EXPECT_EQ(Words(0x7F).back(), 0x0405);  // the spiral ends M(5, 4)
  EXPECT_EQ(Words(0xC1), Words('A'));     // bit 7 is the overbar, not another glyph
}

TEST(StrokeFont, GlyphsFrom16hEndEightToTheRightOnTheBaseline) {
  for (int code = 0x16; code < 0x80; ++code) {
    int x = 0, y = 0, top = 0, bottom = 0;
    for (const std::uint16_t word : Words(static_cast<std::uint8_t>(code))) {
      x += drivers::StrokeDx(word);
      y += drivers::StrokeDy(word);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    EXPECT_EQ(x, 8) << std::hex << code;
    EXPECT_EQ(y, 0) << std::hex << code;
    EXPECT_GE(top, -7) << std::hex << code;
    EXPECT_LE(bottom, 2) << std::hex << code;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
      EXPECT_EQ(top, -7) << "capitals and digits are 7 high: " << char(code);
      EXPECT_EQ(bottom, 0) << char(code);
    }
  }
  for (int code = 0x16; code <= 0x20; ++code) {
    EXPECT_EQ(Words(static_cast<std::uint8_t>(code)), (std::vector<std::uint16_t>{0x0008}));
  }
}

TEST(StrokeFont, PrintableGlyphsDrawSomethingAndDiffer) {
  std::set<std::vector<std::uint16_t>> seen;
  for (int code = 0x21; code < 0x80; ++code) {
    const auto words = Words(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), drivers::StrokeDraws)) << char(code);
    EXPECT_TRUE(seen.insert(words).second) << "two glyphs alike at " << char(code);
  }
}

TEST(BitmapFont, GlyphsAreDistinctAndKeepTheirRows) {
  std::set<drivers::BitmapGlyph> seen;
  for (int code = 0x20; code < 0x80; ++code) {
    const drivers::BitmapGlyph& glyph = drivers::BitmapGlyphOf(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "two glyphs alike at " << char(code);
    const bool blank = glyph == drivers::BitmapGlyph{};
    EXPECT_EQ(blank, code == ' ') << char(code);
  }
  // Capitals and digits stand on the row above the baseline row; g, j, p,
  // q and y reach down into it.
  for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    const auto& glyph = drivers::BitmapGlyphOf(static_cast<std::uint8_t>(c));
    EXPECT_EQ(glyph[0], 0) << c;
    EXPECT_NE(glyph[1], 0) << c;
  }
  for (const char c : std::string("gjpqy")) {
    EXPECT_NE(drivers::BitmapGlyphOf(static_cast<std::uint8_t>(c))[0], 0) << c;
  }
}

}  // namespace
