// Print screen: the screen read back from each display driver and sent to
// a recording printer module band by band, and every failure of the module.
#include "hardcopy/print_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hardcopy/printer_binding.h"
#include "tests/hardcopy/recording_printer.h"
#include "tests/hardcopy/screen_stage.h"
#include "tests/worksheet/support/stage.h"
#include "ui/command_abort.h"
#include "ui/interrupt_handlers.h"
#include "ui/key_input.h"
#include "ui/painter.h"

namespace hardcopy_test {
namespace {

// Screen row y holds a run of lit pixels from column 0, of a length that
// differs from row to row.
int RunLength(int y) { return y % 500 + 1; }

// The image row the printer must get for screen row y: `bytes` bytes.
std::vector<std::uint8_t> ExpectedRow(int y, int max_y, std::size_t bytes) {
  // Pixels are packed leftmost first, bit 0x80 of byte 0; y=300 with 40 bytes gives 37 bytes of
  // 0xFF (296 pixels) and byte 37 = 0xF8 for pixels 296 to 300.
  std::vector<std::uint8_t> row(bytes, 0);
  // Rows past the screen's last row come out all zero, as the blank rows at the end of the last
  // band.
  if (y > max_y) return row;
  // The run is cut at the row's width: y=499 runs 500 pixels, but 40 bytes hold only 320.
  for (int x = 0; x < RunLength(y) && x / 8 < static_cast<int>(bytes); ++x) {
    row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  return row;
}

class PrintScreenTest : public worksheet_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // No module is bound at the start; each test installs the recording printer itself, or leaves
    // it missing.
    hardcopy::ResetPrinter();
  }
  void TearDown() override {
    hardcopy::ResetPrinter();
    StopScreen();
    StageTest::TearDown();
  }

  // The card's driver opened as the screen, with the test picture drawn.
  void StartScreen(Card card) {
    const ScreenExtent extent = hardcopy_test::StartScreen(card);
    max_x_ = extent.max_x;
    max_y_ = extent.max_y;
    const ui::Painter screen = ui::CurrentPainter();
    // A window equal to the screen, origin 0 and scale 1 make each drawing coordinate one screen
    // pixel, so row y gets exactly RunLength(y) lit pixels in colour 15.
    screen.SetWindow(0, 0, static_cast<std::int16_t>(max_x_), static_cast<std::int16_t>(max_y_));
    screen.SetViewportOrigin(0, 0);
    screen.SetScale(1);
    screen.SetColourValue(15);
    for (int y = 0; y <= max_y_; ++y) {
      const auto row = static_cast<std::int16_t>(y);
      screen.DrawLine(0, row, static_cast<std::int16_t>(RunLength(y) - 1), row);
    }
  }

  // Runs print screen; true when it abandoned the command.
  static bool Print() {
    // Returns true only when print screen abandoned the command by throwing CommandAbort; any
    // other exception still reaches the test.
    try {
      hardcopy::PrintScreen();
    } catch (const ui::CommandAbort&) {
      return true;
    }
    return false;
  }

  static std::size_t Shown(std::string_view message) { return TimesShown(message); }

  std::uint16_t max_x_ = 0;
  std::uint16_t max_y_ = 0;
};

// Each band holds the screen rows it covers, cut to the bytes a printed row
// takes, and blank rows past the last screen row.
void ExpectBandsHoldTheScreen(const RecordingPrinter& printer, int max_y,
                              std::size_t screen_row_bytes) {
  const printer::PrinterParameters& p = printer.parameters;
  // Each printed row takes the smaller of the buffer's share per row and the screen's row:
  // 720/8=90 against EGA's 80 gives 80; 320/8=40 gives 40.
  const std::size_t printed_bytes =
      std::min<std::size_t>(p.buffer_bytes / p.rows_per_band, screen_row_bytes);
  for (std::size_t band = 0; band < printer.bands.size(); ++band) {
    for (std::size_t i = 0; i < p.rows_per_band; ++i) {
      const std::size_t at = i * p.row_stride;
      // Rows that would run past the buffer end are not checked: stride 60, 40 bytes, buffer 320
      // stops at row 5, since 300+40 > 320.
      if (at + printed_bytes > p.buffer_bytes) break;
      const int y = static_cast<int>(band * p.rows_per_band + i);
      const std::vector<std::uint8_t> expected = ExpectedRow(y, max_y, printed_bytes);
      const std::vector<std::uint8_t> got(printer.bands[band].begin() + at,
                                          printer.bands[band].begin() + at + printed_bytes);
      ASSERT_EQ(got, expected) << "band " << band << " row " << i << " (screen row " << y << ")";
    }
  }
}

TEST_F(PrintScreenTest, EveryCardIsPrintedInBandsOfEightRowsWithBlankRowsAfterTheLast) {
  const struct {
    Card card;
    const char* name;
    int screen_rows;
    std::size_t screen_row_bytes;
    std::size_t bands;
    std::size_t blank_rows_in_last_band;
  } cases[] = {
      {Card::kEga, "EGA", 350, 80, 44, 2},
      {Card::kHercules, "Hercules", 348, 90, 44, 4},
      {Card::kAtt6300, "AT&T 6300", 400, 80, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartScreen(c.card);
    ASSERT_EQ(max_y_, c.screen_rows - 1);
    RecordingPrinter& printer = RecordingPrinter::Get();
    printer.Install(8, 0, 8 * 90, 90);
    EXPECT_FALSE(Print());
    EXPECT_EQ(printer.Count("open 4"), 1u);
    EXPECT_EQ(printer.Count("band"), c.bands);
    EXPECT_EQ(printer.Count("page"), 0u);
    EXPECT_EQ(printer.calls.back(), "close");
    EXPECT_EQ(printer.Count("reserved"), 0u);
    ExpectBandsHoldTheScreen(printer, max_y_, c.screen_row_bytes);
    // The last band: its screen rows lit, then the blank ones.
    const std::vector<std::uint8_t>& last = printer.bands.back();
    // With stride 90, row i of the band buffer is bytes i*90 to i*90+89.
    for (std::size_t i = 0; i < 8; ++i) {
      const bool blank = std::all_of(last.begin() + static_cast<long>(i * 90),
                                     last.begin() + static_cast<long>((i + 1) * 90),
                                     [](std::uint8_t b) { return b == 0; });
      EXPECT_EQ(blank, i >= 8 - c.blank_rows_in_last_band) << "row " << i << " of the last band";
    }
    EXPECT_TRUE(printer.CanaryIntact());
    EXPECT_EQ(MessagesShown(), 0u);
  }
}

TEST_F(PrintScreenTest, OneRowPerBandPrintsEveryRowUpToTheLast) {
  StartScreen(Card::kEga);
  RecordingPrinter& printer = RecordingPrinter::Get();
  // One row of 80 bytes per band sends each of the 350 screen rows as its own band.
  printer.Install(1, 0, 80, 80);
  EXPECT_FALSE(Print());
  ASSERT_EQ(printer.bands.size(), 350u);
  ExpectBandsHoldTheScreen(printer, max_y_, 80);
  EXPECT_EQ(printer.bands.back(), ExpectedRow(349, 349, 80));  // row 349, the last
}

TEST_F(PrintScreenTest, APageBreakIsAskedForOnceAfterTheTenthBand) {
  StartScreen(Card::kEga);
  RecordingPrinter& printer = RecordingPrinter::Get();
  // Bands per page is 10; the test expects one page call in all, after exactly ten of the 44
  // bands.
  printer.Install(8, 10, 8 * 80, 80);
  EXPECT_FALSE(Print());
  EXPECT_EQ(printer.Count("page"), 1u);
  const auto page = std::find(printer.calls.begin(), printer.calls.end(), "page");
  EXPECT_EQ(std::count(printer.calls.begin(), page, "band"), 10);
  EXPECT_EQ(printer.Count("band"), 44u);
}

TEST_F(PrintScreenTest, ANarrowBandBufferGetsTheLeftPartOfEachRow) {
  const struct {
    const char* name;
    std::uint16_t buffer_bytes;
    std::uint16_t row_stride;
  } cases[] = {
      {"40 bytes a row", 8 * 40, 40},
      // Rows further apart than the buffer holds: the rows that would run
      // past its end are left out.
      {"rows further apart than the buffer", 8 * 40, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartScreen(Card::kEga);
    RecordingPrinter& printer = RecordingPrinter::Get();
    printer.Install(8, 0, c.buffer_bytes, c.row_stride);
    EXPECT_FALSE(Print());
    EXPECT_EQ(printer.bands.size(), 44u);
    ExpectBandsHoldTheScreen(printer, max_y_, 80);
    // Row 300 is 301 pixels long on the screen; the band has 320 pixels.
    EXPECT_EQ(std::vector<std::uint8_t>(printer.bands[37].begin() + 4 * c.row_stride,
                                        printer.bands[37].begin() + 4 * c.row_stride + 40),
              ExpectedRow(300, 349, 40));
    EXPECT_TRUE(printer.CanaryIntact());
  }
}

TEST_F(PrintScreenTest, WithoutAPrinterModuleTheCommandIsAbandoned) {
  StartScreen(Card::kEga);
  RecordingPrinter& printer = RecordingPrinter::Get();
  // Replacing the recording printer with a fresh one, with no module bound since SetUp, leaves
  // print screen no module to call.
  printer = RecordingPrinter{};
  EXPECT_TRUE(Print());
  EXPECT_EQ(Shown("<<<PRINTER DRIVER ERROR>>> Not Present"), 1u);
  EXPECT_EQ(MessagesShown(), 1u);
  EXPECT_TRUE(printer.calls.empty());
}

TEST_F(PrintScreenTest, AModuleMissingAnEntryIsNotPresentAndItsCallsAreSkipped) {
  StartScreen(Card::kEga);
  RecordingPrinter& printer = RecordingPrinter::Get();
  printer.Install(8, 0, 8 * 90, 90);
  printer::PrinterEntryRecord record;
  record.entries = hardcopy::Printer().entries;
  record.settings = hardcopy::Printer().settings;
  record.drawing = hardcopy::Printer().drawing;
  // All entries are copied from the installed module except kPrintBand; one missing entry makes
  // BindPrinter report the module not present.
  record.entries[static_cast<std::size_t>(printer::PrinterEntryIndex::kPrintBand)] = nullptr;
  hardcopy::BindPrinter(record);
  EXPECT_FALSE(hardcopy::Printer().PrinterPresent);
  // With the module not present, CallPrinter returns al 0 and a null address and records no call.
  const printer::PrinterResult skipped =
      hardcopy::CallPrinter(printer::PrinterEntryIndex::kOpenPrintPath, printer::kScreenPrintMode);
  EXPECT_EQ(skipped.al, 0);
  EXPECT_EQ(skipped.address, nullptr);
  EXPECT_TRUE(Print());
  EXPECT_EQ(Shown("<<<PRINTER DRIVER ERROR>>> Not Present"), 1u);
  EXPECT_TRUE(printer.calls.empty());
}

TEST_F(PrintScreenTest, EveryFailureShowsItsMessageOnceClosesAndAbandons) {
  const struct {
    const char* name;
    std::uint8_t open_result;
    int failing_band;
    std::uint16_t bands_per_page;
    std::uint8_t page_result;
    std::uint8_t close_result;
    const char* message;
    std::size_t bands;
  } cases[] = {
      {"open", 5, -1, 0, 0, 0, "<<<ERROR>>> Unable to write print path", 0},
      {"open and close", 5, -1, 0, 0, 3, "<<<ERROR>>> Unable to write print path", 0},
      {"fifth band", 0, 4, 0, 0, 0, "<<<ERROR>>> Unable to print screen", 5},
      {"band and close", 0, 0, 0, 0, 2, "<<<ERROR>>> Unable to print screen", 1},
      {"page break", 0, -1, 3, 7, 0, "<<<ERROR>>> Unable to print screen", 3},
      {"close", 0, -1, 0, 0, 1, "<<<ERROR>>> Unable to print screen", 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartScreen(Card::kEga);
    // Clearing the screen's texts keeps each case's message count to its own run.
    ClearScreenTexts();
    RecordingPrinter& printer = RecordingPrinter::Get();
    printer.Install(8, c.bands_per_page, 8 * 80, 80);
    printer.open_result = c.open_result;
    printer.failing_band = c.failing_band;
    printer.page_result = c.page_result;
    printer.close_result = c.close_result;
    EXPECT_TRUE(Print());
    EXPECT_EQ(Shown(c.message), 1u);
    EXPECT_EQ(MessagesShown(), 1u);
    EXPECT_EQ(printer.Count("band"), c.bands);
    EXPECT_EQ(printer.Count("close"), 1u);
    EXPECT_EQ(printer.calls.back(), "close");
  }
}

TEST_F(PrintScreenTest, TheKeyReaderPrintsBeforeTheNextKeyAndClearsTheRequest) {
  StartScreen(Card::kEga);
  RecordingPrinter& printer = RecordingPrinter::Get();
  printer.Install(8, 0, 8 * 90, 90);
  ui::InstallHandlers();
  // The print screen request is taken up when the next key is read, so all 44 bands are sent
  // before GetKey returns Q.
  Script("{!PRTSC}Q");
  EXPECT_EQ(ui::GetKey(), 'Q');
  // Handlers are removed before the checks so a failing expectation does not leave them installed.
  ui::RemoveHandlers();
  EXPECT_EQ(printer.Count("band"), 44u);
  EXPECT_FALSE(ui::Input().PrintScreenRequested);
}

}  // namespace
}  // namespace hardcopy_test
