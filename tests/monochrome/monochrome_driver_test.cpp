// What the Hercules and AT&T 6300 drivers share, run on both, checked on
// the card's memory byte for byte: where pixels land in the four banks,
// the steps from bank to bank, the colour that reaches no pixel, setting
// and toggling by mode, the fixed clear and invert, the cursor, the saved
// region in the WorkBuffer and the screen rows read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "drivers/att6300/att6300_layout.h"
#include "drivers/common/arrow_cursor.h"
#include "drivers/common/bitmap_font.h"
#include "drivers/common/display_driver.h"
#include "drivers/hercules/hercules_registers.h"
#include "host/memory_arena.h"
#include "tests/monochrome/monochrome_fixture.h"
#include "tests/support/driver_fixture.h"

namespace monochrome_testing {
namespace {

// The pixels of a BitmapFont text on a baseline, as they should be lit.
void ExpectedText(Bits& bits, const std::string& text, int x, int baseline) {
  // Each character is masked to 7 bits, so "\xC1" draws the same glyph as "A". Codes below
  // kBitmapFontFirst draw nothing but still take their 8-pixel cell, because x is derived from i.
  // Glyph row r lands r pixels above the baseline, and mask 0x80 is the leftmost column.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i] & 0x7F);
    if (code < drivers::kBitmapFontFirst) continue;
    const drivers::BitmapGlyph& glyph = drivers::BitmapGlyphOf(code);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0) {
          bits.Set(x + 8 * static_cast<int>(i) + column, baseline - row);
        }
      }
    }
  }
}

// The lit pixels of a line are taken from the shared reference line, so line drawing is compared
// point for point.
void ExpectedLine(Bits& bits, int x1, int y1, int x2, int y2) {
  for (const auto& [x, y] : driver_testing::ReferenceLine(x1, y1, x2, y2)) bits.Set(x, y);
}

// Puts a pattern into every displayed byte, so saved and restored bytes
// show where they came from.
void FillPattern(const CardGeometry& geometry) {
  // Only displayed offsets are written, so the canaries in the gaps stay intact. The byte is
  // offset*29+7 truncated: offset 1 gives 36, and offset 2 gives 65.
  std::uint8_t* window = geometry.Window();
  for (std::uint32_t offset = 0; offset < 0x8000; ++offset) {
    if (geometry.Displayed(offset)) window[offset] = static_cast<std::uint8_t>(offset * 29 + 7);
  }
}

// Every test starts with graphics open, the window covering the whole screen, origin 0,0, scale 1,
// colour 15 and canaries filled.
class Monochrome : public MonochromeDriverTest {
 protected:
  void SetUp() override {
    MonochromeDriverTest::SetUp();
    OpenScreen();
  }
  int max_x() const { return geometry().width - 1; }
  int max_y() const { return geometry().height - 1; }
  // All pixels are off, at the card's size.
  Bits Blank() const { return Bits(geometry().width, geometry().height); }
  Bits Screen() const { return ReadBits(geometry()); }
};

// The extent is the largest coordinate, not the size: 719,347 on Hercules and 639,399 on the AT&T.
TEST_P(Monochrome, ScreenExtent) {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  Call(DriverFunction::kGetScreenExtent, {Pointer(&x), Pointer(&y)});
  EXPECT_EQ(x, max_x());
  EXPECT_EQ(y, max_y());
}

// Each pixel alone on the screen: exactly one bit of the window is set.
TEST_P(Monochrome, PixelsLandInTheirBankAtTheirRowOffset) {
  struct Case {
    int x, y;
    std::uint16_t offset;
    std::uint8_t bit;
  };
  // Rows go to banks 0x0000, 0x2000, 0x4000 and 0x6000 by y mod 4, at (y/4)*bytes_per_row within
  // the bank. For (13,6) on Hercules: bank 0x4000 + 1*90 = 0x405A, x/8 = 1 gives 0x405B, and the
  // bit is 0x80>>5 = 0x04. For (719,347): 0x6000 + 86*90 = 0x7E3C, plus 89 gives 0x7E95.
  const std::vector<Case> hercules = {
      {0, 0, 0x0000, 0x80}, {0, 1, 0x2000, 0x80},     {0, 4, 90, 0x80},      {13, 6, 0x405B, 0x04},
      {7, 3, 0x6000, 0x01}, {719, 347, 0x7E95, 0x01}, {0, 347, 0x7E3C, 0x80}};
  // The same rule with 80 bytes per row. For (639,399): 0x6000 + 99*80 = 0x7EF0, plus 79 gives
  // 0x7F3F.
  const std::vector<Case> att6300 = {
      {0, 0, 0x0000, 0x80}, {0, 1, 0x2000, 0x80},     {0, 4, 80, 0x80},      {13, 6, 0x4051, 0x04},
      {7, 3, 0x6000, 0x01}, {639, 399, 0x7F3F, 0x01}, {0, 399, 0x7EF0, 0x80}};
  const std::uint8_t* window = geometry().Window();
  for (const Case& c : GetParam() == Card::kHercules ? hercules : att6300) {
    // Clearing before each case leaves only this one pixel lit, and a line whose two ends are
    // equal draws that single pixel.
    Words(DriverFunction::kClearRect, {0, 0, max_x(), max_y()});
    Words(DriverFunction::kDrawLine, {c.x, c.y, c.x, c.y});
    // Gap bytes are skipped here. FirstSpoiledCanary checks them instead.
    for (std::uint32_t offset = 0; offset < 0x8000; ++offset) {
      if (!geometry().Displayed(offset)) continue;
      const std::uint8_t want = offset == c.offset ? c.bit : 0;
      ASSERT_EQ(window[offset], want) << "pixel (" << c.x << "," << c.y << ") offset " << offset;
    }
    EXPECT_EQ(FirstSpoiledCanary(), -1);
  }
}

// A vertical run and a filled rectangle walk down across the banks; a
// glyph walks up from its baseline. Rows 3 and 4 are the step from the last
// bank back to the first.
TEST_P(Monochrome, RowsAreWalkedDownAndUpAcrossTheBanks) {
  // The run covers rows 2 to 9, so it passes through every bank and wraps from the last bank to
  // the first twice.
  Words(DriverFunction::kDrawLine, {9, 2, 9, 9});
  Words(DriverFunction::kFillRect, {20, 1, 37, 6});
  // Three rows above the screen: the glyphs' rows 4 to 0 are drawn, walking
  // up from row 4 (first bank) to row 3 (last bank).
  Words(DriverFunction::kSetViewportOrigin, {0, -3});
  Text("Bg", 40, 7);
  Words(DriverFunction::kSetViewportOrigin, {0, 0});
  Text("Ag", 60, 11);
  Text("\xC1", 80, 12);  // with its overbar on row 3
  Bits expected = Blank();
  expected.Rect(9, 2, 9, 9);
  expected.Rect(20, 1, 37, 6);
  ExpectedText(expected, "Bg", 40, 4);
  ExpectedText(expected, "Ag", 60, 11);
  ExpectedText(expected, "A", 80, 12);
  expected.Rect(80, 3, 87, 3);
  ExpectScreen(expected);
  // The run's byte on row 3 is in the last bank, on row 4 back in the first.
  const std::uint8_t* window = geometry().Window();
  // x 9 sits in byte 1 as bit 0x80>>1 = 0x40. Row 3 is at 0x6000+1, and row 4 starts bank 0 again
  // at bytes_per_row+1.
  EXPECT_EQ(window[0x6000 + 1], 0x40);
  EXPECT_EQ(window[geometry().bytes_per_row + 1], 0x40);
}

// Stepping down from row 3 (0x6000) must give row 4's start, which is one row's bytes into bank 0:
// 0x5A is 90 and 0x50 is 80. Stepping up from there must give 0x6000 again. The loop then checks
// every adjacent pair of the table, which has max_y+1 entries.
TEST(MonochromeLayout, RowStepsAgreeWithTheRowOffsetTable) {
  struct Layout {
    const drivers::hercules::BankedLayout& layout;
    std::uint16_t row3_down, row4_up;
  };
  const Layout layouts[] = {{drivers::hercules::kHerculesLayout, 0x5A, 0x6000},
                            {drivers::att6300::kAtt6300Layout, 0x50, 0x6000}};
  for (const Layout& l : layouts) {
    EXPECT_EQ(drivers::hercules::RowDown(l.layout, 0x6000), l.row3_down);
    EXPECT_EQ(drivers::hercules::RowUp(l.layout, l.row3_down), l.row4_up);
    for (int y = 0; y < l.layout.max_y; ++y) {
      ASSERT_EQ(drivers::hercules::RowDown(l.layout, l.layout.row_offsets[y]),
                l.layout.row_offsets[y + 1])
          << "down from row " << y;
      ASSERT_EQ(drivers::hercules::RowUp(l.layout, l.layout.row_offsets[y + 1]),
                l.layout.row_offsets[y])
          << "up from row " << y + 1;
    }
  }
}

TEST_P(Monochrome, TheColourReachesNoPixel) {
  // The same scene is drawn with colour 0 and then with colour 15, and the two screens must match.
  const auto scene = [this] {
    Words(DriverFunction::kDrawLine, {3, 5, 300, 97});
    Words(DriverFunction::kFillRect, {100, 120, 140, 160});
    Words(DriverFunction::kDrawEllipse, {250, 200, 40, 25, 0});
    Text("colour", 10, 60);
  };
  Words(DriverFunction::kSetColor, {0});
  scene();
  const Bits with_black = Screen();
  // The screen is cleared between the two passes so that the second pass is compared alone.
  Words(DriverFunction::kClearRect, {0, 0, max_x(), max_y()});
  Words(DriverFunction::kSetColor, {15});
  scene();
  EXPECT_TRUE(Screen() == with_black) << BitsDifferences(with_black, Screen());
  Bits line = Blank();
  ExpectedLine(line, 3, 5, 300, 97);
  // The line ends at y 97, so the y < 100 bound covers all of its reference pixels, and each of
  // them must be lit.
  for (int x = 3; x <= 300; ++x) {
    for (int y = 0; y < 100; ++y) {
      if (line.At(x, y)) {
        ASSERT_TRUE(with_black.At(x, y)) << x << "," << y;
      }
    }
  }
}

// In every mode, colours 1 to 15 read back as 15 and colour 0 reads back as 0.
TEST_P(Monochrome, GetColorIsZeroOrFifteenInEveryMode) {
  const DriverFunction modes[] = {DriverFunction::kSetNormalMode, DriverFunction::kSetXorMode,
                                  DriverFunction::kSetHighlightMode};
  for (const DriverFunction mode : modes) {
    Words(mode);
    for (int colour = 0; colour < 16; ++colour) {
      Words(DriverFunction::kSetColor, {colour});
      EXPECT_EQ(Words(DriverFunction::kGetColor).ax & 0xFF, colour == 0 ? 0 : 15)
          << "mode " << static_cast<int>(mode) << " colour " << colour;
    }
    Words(DriverFunction::kSetColor, {16});  // out of range: nothing changes
    // It is 15 because the loop left colour 15 set just before the rejected 16.
    EXPECT_EQ(Words(DriverFunction::kGetColor).ax & 0xFF, 15);
  }
}

// XOR and highlight toggle what they cover, whatever the colour; the same
// drawing twice leaves the screen as it was.
TEST_P(Monochrome, TheXorModesToggleAndTwiceRestore) {
  static constexpr std::uint8_t kBitmap[6] = {0xF0, 0x0F, 0xAA, 0x55, 0xFF, 0x81};
  // A filled block and some text give the toggles something to invert on both lit and dark pixels.
  Words(DriverFunction::kFillRect, {0, 0, 200, 100});
  Text("under", 210, 50);
  const Bits background = Screen();
  for (const DriverFunction mode :
       {DriverFunction::kSetXorMode, DriverFunction::kSetHighlightMode}) {
    Words(mode);
    Words(DriverFunction::kSetColor, {3});
    // Colour 3 is not 15, which shows that the toggle ignores the colour.
    Words(DriverFunction::kFillRect, {190, 90, 230, 130});
    Bits toggled = background;
    for (int y = 90; y <= 130; ++y) {
      for (int x = 190; x <= 230; ++x) toggled.Set(x, y, !background.At(x, y));
    }
    EXPECT_TRUE(Screen() == toggled) << BitsDifferences(toggled, Screen());
    // The second fill toggles the rectangle back, so the scene below starts from the background.
    Words(DriverFunction::kFillRect, {190, 90, 230, 130});
    const auto scene = [this] {
      Words(DriverFunction::kDrawLine, {5, 5, 400, 180});
      Words(DriverFunction::kDrawDashedLine, {5, 180, 400, 7});
      Words(DriverFunction::kDrawEllipse, {150, 90, 60, 30, 1});
      Text("XOR twice", 180, 40);
      Words(DriverFunction::kMoveTo, {197, 61});
      Call(DriverFunction::kDrawBitmap,
           {Pointer(kBitmap), Word(3), Word(2), Word(0), Word(0), Word(15), Word(2), Word(0)});
      Words(DriverFunction::kDrawGrid, {10});
    };
    scene();
    // The scene has to change something, or the twice-restores check would pass without testing
    // anything.
    EXPECT_FALSE(Screen() == background);
    scene();
    EXPECT_TRUE(Screen() == background) << BitsDifferences(background, Screen());
  }
  EXPECT_EQ(FirstSpoiledCanary(), -1);
}

// InvertRect toggles its rectangle in normal mode as well as in XOR mode. Inverting twice gives
// back the background.
TEST_P(Monochrome, InvertRectTogglesExactlyItsPixelsInAnyMode) {
  Words(DriverFunction::kFillRect, {0, 0, 12, 12});
  const Bits background = Screen();
  for (const DriverFunction mode : {DriverFunction::kSetNormalMode, DriverFunction::kSetXorMode}) {
    Words(mode);
    Words(DriverFunction::kInvertRect, {5, 3, 20, 9});
    Bits expected = background;
    for (int y = 3; y <= 9; ++y) {
      for (int x = 5; x <= 20; ++x) expected.Set(x, y, !background.At(x, y));
    }
    ExpectScreen(expected);
    Words(DriverFunction::kInvertRect, {5, 3, 20, 9});
    ExpectScreen(background);
  }
}

TEST_P(Monochrome, ClearRectDarkensInAnyModeWithAnyColour) {
  struct Case {
    DriverFunction mode;
    int colour;
  };
  const Case cases[] = {{DriverFunction::kSetNormalMode, 15},
                        {DriverFunction::kSetNormalMode, 0},
                        {DriverFunction::kSetXorMode, 15},
                        {DriverFunction::kSetXorMode, 0},
                        {DriverFunction::kSetHighlightMode, 7}};
  for (const Case& c : cases) {
    // Normal mode is set again before the full fill, because the previous case may have left XOR
    // mode, which would toggle the screen instead of lighting it.
    Words(DriverFunction::kSetNormalMode);
    Words(DriverFunction::kFillRect, {0, 0, max_x(), max_y()});
    Words(c.mode);
    Words(DriverFunction::kSetColor, {c.colour});
    // The rectangle begins and ends partway through a byte, at bits 3 and 17.
    Words(DriverFunction::kClearRect, {3, 2, 17, 9});
    Words(DriverFunction::kClearRect, {30, 5, 30, 40});  // one column
    Words(DriverFunction::kClearRect, {40, 6, 100, 6});  // one row, whole bytes between
    Bits expected = Blank();
    expected.Rect(0, 0, max_x(), max_y());
    expected.Rect(3, 2, 17, 9, false);
    expected.Rect(30, 5, 30, 40, false);
    expected.Rect(40, 6, 100, 6, false);
    ExpectScreen(expected);
  }
}

TEST_P(Monochrome, FillRectWritesPartialBytesAndOneColumn) {
  Words(DriverFunction::kFillRect, {5, 3, 6, 3});      // one byte: 06h
  Words(DriverFunction::kFillRect, {13, 10, 42, 17});  // partial ends, whole bytes between
  Words(DriverFunction::kFillRect, {50, 2, 50, 9});    // one column
  Words(DriverFunction::kFillRect, {0, max_y() - 1, max_x(), max_y()});  // whole rows
  Bits expected = Blank();
  expected.Rect(5, 3, 6, 3);
  expected.Rect(13, 10, 42, 17);
  expected.Rect(50, 2, 50, 9);
  expected.Rect(0, max_y() - 1, max_x(), max_y());
  ExpectScreen(expected);
  // Row 3 lies in bank 0x6000, and pixels 5 and 6 of byte 0 are bits 0x04|0x02 = 0x06.
  EXPECT_EQ(geometry().Window()[0x6000], 0x06);
}

// Every cursor pixel ends up as (background AND mask) OR image, applied row by row across 8
// columns.
TEST_P(Monochrome, TheCursorMasksAndDrawsThenPutsTheBackgroundBack) {
  Words(DriverFunction::kFillRect, {0, 0, max_x(), 40});
  Words(DriverFunction::kClearRect, {0, 10, max_x(), 13});
  const Bits background = Screen();
  struct Case {
    int x, y, rows;
  };
  // The cases place the cursor byte-aligned (16), straddling two bytes (19), in the last byte of a
  // row, and near the bottom where the test expects only 5 rows to change.
  const Case cases[] = {{16, 2, 15}, {19, 3, 15}, {max_x() - 7, 20, 15}, {100, max_y() - 5, 5}};
  for (const Case& c : cases) {
    Words(DriverFunction::kShowCursor, {1, c.x, c.y});
    Bits expected = background;
    for (int row = 0; row < c.rows; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int bit = 0x80 >> column;
        const bool mask = (drivers::kArrowCursorMask[static_cast<std::size_t>(row)] & bit) != 0;
        const bool image = (drivers::kArrowCursorImage[static_cast<std::size_t>(row)] & bit) != 0;
        expected.Set(c.x + column, c.y + row,
                     (background.At(c.x + column, c.y + row) && mask) || image);
      }
    }
    ExpectScreen(expected);
  }
  // Hiding the cursor must put the whole background back.
  Words(DriverFunction::kShowCursor, {0, 0, 0});
  ExpectScreen(background);
  // A cursor that would reach past the last column stays hidden.
  Words(DriverFunction::kShowCursor, {1, max_x() - 6, 20});
  ExpectScreen(background);
}

// The largest full-width region the WorkBuffer holds (182 rows of 90 bytes,
// 204 of 80) comes back unchanged; a taller one keeps only those rows.
TEST_P(Monochrome, TheLargestSavedRegionComesBackUnchanged) {
  // Hercules: 182*90 = 16380 fits in 16384 bytes, but 183*90 = 16470 does not. AT&T: 204*80 =
  // 16320 fits, but 205*80 = 16400 does not.
  const int rows = geometry().largest_saved_rows;
  EXPECT_LE(rows * geometry().bytes_per_row, 16384);
  EXPECT_GT((rows + 1) * geometry().bytes_per_row, 16384);
  FillPattern(geometry());
  const Bits screen = Screen();
  // The full-width save is stored row after row, bytes_per_row each, from the start of the
  // WorkBuffer.
  Words(DriverFunction::kSaveScreenRegion, {0, 0, max_x(), rows - 1});
  const std::uint8_t* buffer = driver().work_buffer;
  ASSERT_NE(buffer, nullptr);
  const std::uint8_t* window = geometry().Window();
  for (int row = 0; row < rows; ++row) {
    ASSERT_EQ(
        std::memcmp(buffer + row * geometry().bytes_per_row, window + geometry().RowStart(row),
                    static_cast<std::size_t>(geometry().bytes_per_row)),
        0)
        << "row " << row << " of the saved image";
  }
  // After clearing, the restore brings back only the saved rows, and rows from `rows` down stay
  // dark.
  Words(DriverFunction::kClearRect, {0, 0, max_x(), max_y()});
  Words(DriverFunction::kRestoreScreenRegion);
  Bits expected = screen;
  expected.Rect(0, rows, max_x(), max_y(), false);
  ExpectScreen(expected);

  FillPattern(geometry());
  Words(DriverFunction::kSaveScreenRegion, {0, 0, max_x(), rows});  // one row too many
  Words(DriverFunction::kClearRect, {0, 0, max_x(), max_y()});
  Words(DriverFunction::kRestoreScreenRegion);
  ExpectScreen(expected);  // the row beyond what fits stays as it was before the restore
}

// Columns 13 to 20 fall in bytes 1 and 2, so pixels 8 to 23 are saved and restored.
TEST_P(Monochrome, ASavedRegionCoversTheRoundedColumns) {
  FillPattern(geometry());
  const Bits screen = Screen();
  Words(DriverFunction::kSaveScreenRegion, {13, 2, 20, 9});
  Words(DriverFunction::kClearRect, {0, 0, max_x(), max_y()});
  Words(DriverFunction::kRestoreScreenRegion);
  Bits expected = Blank();
  for (int y = 2; y <= 9; ++y) {
    for (int x = 8; x <= 23; ++x) expected.Set(x, y, screen.At(x, y));
  }
  ExpectScreen(expected);
  // The mark went with the restore.
  Words(DriverFunction::kClearRect, {0, 0, max_x(), max_y()});
  Words(DriverFunction::kRestoreScreenRegion);
  ExpectScreen(Blank());
}

// Copying stops at the screen's last row, and the rest of the requested rows are zeroed. On
// Hercules, 300+100 passes row 347, so 48 rows are copied. On the AT&T, 350+100 passes row 399, so
// 50 are copied.
TEST_P(Monochrome, ReadScreenRowsCopiesRowsUpToTheLastAndClearsTheRest) {
  struct Case {
    int first, count, copied;
  };
  const std::vector<Case> hercules = {{300, 100, 48}, {0, 182, 182}, {347, 1, 1}};
  const std::vector<Case> att6300 = {{300, 100, 100}, {350, 100, 50}, {0, 204, 204}};
  FillPattern(geometry());
  const int bytes = geometry().bytes_per_row;
  const std::uint8_t* window = geometry().Window();
  for (const Case& c : GetParam() == Card::kHercules ? hercules : att6300) {
    std::uint8_t* buffer = driver().work_buffer;
    // Filling with 0xEE makes both the zeroed rows and any write past count*bytes show up.
    std::memset(buffer, 0xEE, drivers::kWorkBufferBytes);
    drivers::RowImageRecord record;
    Call(DriverFunction::kReadScreenRows, {Word(c.first), Word(c.count), Pointer(&record)});
    // The record points to the WorkBuffer at offset 0 and gives the row width in bytes.
    EXPECT_EQ(record.offset, 0);
    EXPECT_EQ(record.segment, driver().work_buffer_segment);
    EXPECT_EQ(record.bytes_per_row, bytes);
    for (int row = 0; row < c.count; ++row) {
      for (int i = 0; i < bytes; ++i) {
        const std::uint8_t want =
            row < c.copied ? window[geometry().RowStart(c.first + row) + i] : std::uint8_t{0};
        ASSERT_EQ(buffer[row * bytes + i], want) << "rows from " << c.first << ", row " << row;
      }
    }
    const auto end = static_cast<std::size_t>(c.count * bytes);
    EXPECT_TRUE(std::all_of(buffer + end, buffer + drivers::kWorkBufferBytes, [](std::uint8_t b) {
      return b == 0xEE;
    })) << "bytes written past the image";
  }
}

TEST_P(Monochrome, TheBannerIsTheAdapterNameAndVersionOnRow28) {
  Words(DriverFunction::kShowDriverBanner);
  const std::string name = GetParam() == Card::kHercules
                               ? "Hercules Graphics Card 720x348 monochrome"
                               : "AT&T 6300 Graphics Card 640x400 B&W";
  Bits expected = Blank();
  // The banner starts at x 0, on baseline 28.
  ExpectedText(expected, name + "   V3.01    2-JAN-88", 0, 28);
  ExpectScreen(expected);
}

INSTANTIATE_TEST_SUITE_P(Cards, Monochrome, ::testing::Values(Card::kHercules, Card::kAtt6300),
                         CardName);

}  // namespace
}  // namespace monochrome_testing
