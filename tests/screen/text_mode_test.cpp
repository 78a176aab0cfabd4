/*
 * Checks the text screen through its public calls. SetUp registers the text modes and a pretend
 * graphics mode, then enters mode 3, so each test starts on a cleared colour page with the cursor
 * at 0,0. The helpers write or read video memory directly: two bytes per cell, character then
 * attribute. Frames from RenderCurrentFrame are compared pixel by pixel against the font's glyphs.
 * The remaining tests cover the generation counter, teletype output, scrolling and console echo.
 */
#include "host/screen/text_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/machine.h"
#include "host/memory_arena.h"
#include "host/screen/text_font.h"
#include "host/video_output.h"

namespace {

using host::Frame;

// A full page of 80 columns by 25 rows, two bytes a cell: 80 * 25 * 2 = 4000.
constexpr int kPageBytes = 4000;

// The colour page sits at segment 0xB800; mode 7's page is at 0xB000, as the first test expects.
std::uint8_t* ColourPage() { return host::ArenaAddress(0xB800); }

// The characters of one row, trailing blanks dropped.
std::string RowText(int row) {
  // Only the even bytes are read; they hold characters, and the odd bytes hold attributes.
  std::string text;
  for (int column = 0; column < host::kTextColumns; ++column) {
    text += static_cast<char>(host::TextPage()[(row * host::kTextColumns + column) * 2]);
  }
  // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
  // empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void Put(int row, int column, char character, std::uint8_t attribute) {
  // Cell offset is (row * 80 + column) * 2; for example row 2, column 5 is byte 330.
  std::uint8_t* cell = host::TextPage() + (row * host::kTextColumns + column) * 2;
  cell[0] = static_cast<std::uint8_t>(character);
  cell[1] = attribute;
}

void Type(const std::string& text) {
  for (char c : text) host::TeletypeOutput(c);
}

std::uint32_t PixelAt(const Frame& frame, int x, int y) {
  return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

// A graphics mode of a pretend adapter, to leave text mode.
void ActivatePretendGraphics(std::uint8_t /*mode*/) {
  // The renderer hands back an empty Frame and the mode number is ignored; selecting this mode
  // must leave TextModeActive false.
  host::SetVideoOutput({nullptr, [](void*, Frame& frame) { frame = Frame{}; }, nullptr});
}
constexpr std::uint8_t kPretendGraphicsMode = 0x6A;

class TextModeTest : public testing::Test {
 protected:
  void SetUp() override {
    // The modes must be registered before SetVideoMode can select them.
    host::RegisterTextModes();
    host::RegisterVideoMode(kPretendGraphicsMode, ActivatePretendGraphics);
    ASSERT_TRUE(host::SetVideoMode(3));
  }
};

TEST_F(TextModeTest, SettingAModeClearsItsPageOnly) {
  struct Case {
    std::uint8_t mode;
    std::uint16_t segment;
  };
  for (const Case c : {Case{2, 0xB800}, Case{3, 0xB800}, Case{7, 0xB000}}) {
    std::uint8_t* page = host::ArenaAddress(c.segment);
    // 4002 bytes are filled, so the last two bytes show whether clearing ran past the page.
    std::memset(page, 0xAA, kPageBytes + 2);  // old contents and a canary past the page
    // The cursor is moved off 0,0 so that the mode change's reset can be seen.
    host::SetTextCursor(10, 10);
    ASSERT_TRUE(host::SetVideoMode(c.mode));
    EXPECT_TRUE(host::TextModeActive());
    EXPECT_EQ(host::TextPage(), page);
    for (int i = 0; i < kPageBytes; i += 2) {
      ASSERT_EQ(page[i], ' ') << "mode " << int{c.mode} << " byte " << i;
      ASSERT_EQ(page[i + 1], 0x07) << "mode " << int{c.mode} << " byte " << i;
    }
    EXPECT_EQ(page[kPageBytes], 0xAA);
    EXPECT_EQ(page[kPageBytes + 1], 0xAA);
    EXPECT_EQ(host::GetTextCursor().row, 0);
    EXPECT_EQ(host::GetTextCursor().column, 0);
    EXPECT_EQ(host::GetVideoMode(), c.mode);
  }
}

TEST_F(TextModeTest, ColourCellsDrawTheGlyphInTheirAttributeColours) {
  // Bit 7 of the attribute is a bright background: this screen never blinks.
  struct Case {
    std::uint8_t attribute;
    std::uint32_t foreground, background;
  };
  // Low nibble picks the foreground and high nibble the background. For example 0x1E gives
  // background 1 (0x0000AA) and foreground E (0xFFFF55), and 0x8A gives background 8 (0x555555)
  // rather than blinking.
  const Case cases[] = {
      {0x07, 0xAAAAAA, 0x000000}, {0x1E, 0xFFFF55, 0x0000AA}, {0x4F, 0xFFFFFF, 0xAA0000},
      {0x60, 0x000000, 0xAA5500}, {0xF0, 0x000000, 0xFFFFFF}, {0x8A, 0x55FF55, 0x555555},
      {0x2D, 0xFF55FF, 0x00AA00}, {0x39, 0x5555FF, 0x00AAAA},
  };
  // With the cursor hidden, its underline cannot change the pixels being compared.
  host::ShowTextCursor(false);
  for (const Case& c : cases) {
    Put(2, 5, 'A', c.attribute);
    const Frame frame = host::RenderCurrentFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 350);
    const host::Glyph& glyph = host::GlyphOf('A');
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool lit = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
        // Cells are 8 x 14 pixels in a 640 x 350 frame, so column 5 starts at x 40 and row 2 at y
        // 28.
        ASSERT_EQ(PixelAt(frame, 5 * 8 + x, 2 * 14 + y), lit ? c.foreground : c.background)
            << std::hex << int{c.attribute} << " at " << x << "," << y;
      }
    }
    // The blank neighbours stay black.
    EXPECT_EQ(PixelAt(frame, 4 * 8 + 7, 2 * 14 + 5), 0x000000u);
    // The neighbouring cells still hold the cleared blank with attribute 0x07, whose background is
    // black.
    EXPECT_EQ(PixelAt(frame, 6 * 8, 2 * 14 + 5), 0x000000u);
  }
}

TEST_F(TextModeTest, MonochromeAttributes) {
  // Mode 7 draws from the 0xB000 page, and TextPage follows the mode.
  ASSERT_TRUE(host::SetVideoMode(7));
  host::ShowTextCursor(false);
  struct Case {
    std::uint8_t attribute;
    std::uint32_t foreground, background;
    bool underline;
  };
  const Case cases[] = {
      {0x07, 0xAAAAAA, 0x000000, false},  // normal
      {0x0F, 0xFFFFFF, 0x000000, false},  // intense
      {0x70, 0x000000, 0xAAAAAA, false},  // reverse
      {0x01, 0xAAAAAA, 0x000000, true},   // underline
      {0x09, 0xFFFFFF, 0x000000, true},   // intense underline
      {0x00, 0x000000, 0x000000, false},  // invisible
  };
  for (const Case& c : cases) {
    Put(0, 0, 'H', c.attribute);
    const Frame frame = host::RenderCurrentFrame();
    const host::Glyph& glyph = host::GlyphOf('H');
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool lit = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
        // For attributes 0x01 and 0x09, row 12 of the cell is expected fully lit in the foreground
        // colour, whatever the glyph has there.
        if (c.underline && y == 12) lit = true;
        ASSERT_EQ(PixelAt(frame, x, y), lit ? c.foreground : c.background)
            << std::hex << int{c.attribute} << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(TextModeTest, TheCursorIsASteadyUnderlineInTheForegroundColour) {
  Put(3, 10, ' ', 0x1C);
  host::SetTextCursor(3, 10);
  const Frame shown = host::RenderCurrentFrame();
  for (int y = 0; y < 14; ++y) {
    // Attribute 0x1C gives foreground 0xFF5555 on background 0x0000AA. The cell at row 3, column
    // 10 starts at pixel 80, 42, and the cursor fills its rows 11 and 12.
    const std::uint32_t expected = (y == 11 || y == 12) ? 0xFF5555 : 0x0000AA;
    for (int x = 0; x < 8; ++x) ASSERT_EQ(PixelAt(shown, 80 + x, 42 + y), expected) << y;
  }
  host::ShowTextCursor(false);
  const Frame hidden = host::RenderCurrentFrame();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelAt(hidden, 80 + x, 42 + 11), 0x0000AAu);
  // Positions are kept on the screen.
  host::SetTextCursor(99, -4);
  // Out-of-range positions are clamped: row 99 becomes 24 and column -4 becomes 0.
  EXPECT_EQ(host::GetTextCursor().row, 24);
  EXPECT_EQ(host::GetTextCursor().column, 0);
}

TEST_F(TextModeTest, TheGenerationFollowsDirectWritesAndTheCursor) {
  const std::uint64_t first = host::CurrentGeneration();
  // Two calls with nothing changed in between must agree.
  EXPECT_EQ(host::CurrentGeneration(), first);
  // No host call is made here, yet the generation must still change after this store into the
  // page.
  ColourPage()[1000] = 'Q';  // as a program writing video memory itself
  const std::uint64_t after_write = host::CurrentGeneration();
  EXPECT_NE(after_write, first);
  EXPECT_EQ(host::CurrentGeneration(), after_write);
  host::SetTextCursor(5, 5);
  EXPECT_NE(host::CurrentGeneration(), after_write);
}

TEST_F(TextModeTest, TeletypeCases) {
  struct Case {
    const char* name;
    std::string text;
    std::string row0, row1;
    int cursor_row, cursor_column;
  };
  // A line feed moves down but keeps the column, so "A\nB" leaves B at column 1 of row 1. A
  // backspace moves left without erasing and stays put at column 0. The 81st character wraps to
  // row 1, column 0.
  const Case cases[] = {
      {"plain", "AB", "AB", "", 0, 2},
      {"carriage return", "AB\rC", "CB", "", 0, 1},
      {"line feed keeps the column", "A\nB", "A", " B", 1, 2},
      {"new line", "A\r\nB", "A", "B", 1, 1},
      {"backspace erases nothing", "AB\b", "AB", "", 0, 1},
      {"backspace then overwrite", "AB\bC", "AC", "", 0, 2},
      {"backspace at column 0", "\bX", "X", "", 0, 1},
      {"wrap past column 79", std::string(80, 'x') + "y", std::string(80, 'x'), "y", 1, 1},
  };
  for (const Case& c : cases) {
    // Re-entering mode 3 clears the page and resets the cursor, so no case sees what an earlier
    // one left.
    ASSERT_TRUE(host::SetVideoMode(3));
    Type(c.text);
    EXPECT_EQ(RowText(0), c.row0) << c.name;
    EXPECT_EQ(RowText(1), c.row1) << c.name;
    EXPECT_EQ(host::GetTextCursor().row, c.cursor_row) << c.name;
    EXPECT_EQ(host::GetTextCursor().column, c.cursor_column) << c.name;
  }
}

TEST_F(TextModeTest, TeletypeKeepsTheCellsAttributeAndRingsForBel) {
  // Teletype output replaces only the character byte, so this cell's 0x4E attribute must remain.
  Put(0, 0, ' ', 0x4E);
  const std::uint64_t bells = host::BellCount();
  Type("Z\a");
  EXPECT_EQ(host::TextPage()[0], 'Z');
  EXPECT_EQ(host::TextPage()[1], 0x4E);
  EXPECT_EQ(host::BellCount(), bells + 1);
  EXPECT_EQ(host::GetTextCursor().column, 1);  // the bell takes no room
  EXPECT_EQ(RowText(0), "Z");
}

TEST_F(TextModeTest, TheLastLineScrollsTheScreenUp) {
  // Row n starts with letter 'a' + n. Row 24's attributes are then all set to 0x1F, and the test
  // expects the blank line brought in by the scroll to carry that attribute.
  for (int row = 0; row < host::kTextRows; ++row) Put(row, 0, static_cast<char>('a' + row), 0x07);
  for (int column = 0; column < host::kTextColumns; ++column) {
    host::TextPage()[(24 * host::kTextColumns + column) * 2 + 1] = 0x1F;
  }
  host::SetTextCursor(24, 3);
  // '!' goes to row 24, column 3; the line feed on the last row scrolls everything up one line.
  Type("!\r\n");
  EXPECT_EQ(RowText(0), "b");   // the top line is gone
  EXPECT_EQ(RowText(22), "x");
  EXPECT_EQ(RowText(23), "y  !");
  EXPECT_EQ(RowText(24), "");
  EXPECT_EQ(host::TextPage()[(24 * host::kTextColumns + 40) * 2 + 1], 0x1F);
  EXPECT_EQ(host::GetTextCursor().row, 24);
  EXPECT_EQ(host::GetTextCursor().column, 0);
}

TEST_F(TextModeTest, ConsoleEchoExpandsTabsAndIgnoresGraphicsModes) {
  // The tab advances to the next multiple of 8: from column 2 to column 8, and on the second line
  // from column 0 to column 8.
  host::EchoConsoleBytes("Hi\tX\r\n\tY", 8);
  EXPECT_EQ(RowText(0), "Hi      X");
  EXPECT_EQ(RowText(1), "        Y");

  ASSERT_TRUE(host::SetVideoMode(kPretendGraphicsMode));
  EXPECT_FALSE(host::TextModeActive());
  // Byte 2 * 160 is the first character of row 2, since each row takes 160 bytes.
  const std::uint8_t before = ColourPage()[2 * 160];
  host::EchoConsoleBytes("GRAPHICS", 8);
  EXPECT_EQ(ColourPage()[2 * 160], before);
  // Switching to the graphics mode did not clear the colour page, so the earlier "Hi" is still
  // there.
  EXPECT_EQ(ColourPage()[0], 'H');  // what was there stays
}

}  // namespace
