// The Hardcopy command against a recording printer module: the menu and its
// settings, the sheet drawn through the hardcopy slot, every message, and
// the screen driver selected again whatever happens.
#include "hardcopy/hardcopy_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editing/worksheet_drawing.h"
#include "hardcopy/printer_binding.h"
#include "tests/hardcopy/recording_printer.h"
#include "tests/worksheet/support/stage.h"
#include "ui/command_abort.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "worksheet/sheet_geometry.h"

namespace hardcopy_test {
namespace {

using drivers::DriverFunction;

class HardcopyCommandTest : public worksheet_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    hardcopy::ResetHardcopySettings();
    // The arguments are, in order, rows per band, bands per page (0 here), band buffer bytes and
    // row stride, as the print screen tests name them; hardcopy tests need only a module that is
    // present.
    printer().Install(8, 0, 720, 90);
    // MakeHardcopy draws through HardcopySlot, so pointing it at the bound module's drawing entry
    // is what lets the recording printer see every drawing call.
    ui::Drivers().HardcopySlot = hardcopy::Printer().drawing;
    StartNewWorksheet();
  }
  void TearDown() override {
    // The printer binding is undone before the stage is torn down, so no later test finds this
    // recording module still bound.
    hardcopy::ResetPrinter();
    StageTest::TearDown();
  }
  static RecordingPrinter& printer() { return RecordingPrinter::Get(); }

  // Counts prompts equal to the whole message, so a message shown twice gives 2; the tests use
  // this to check each message appears exactly once.
  std::size_t Shown(std::string_view message) const {
    const std::vector<std::string> texts = driver.PromptTexts();
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), message));
  }
  // Every error and driver message carries "<<<", so this counts all messages whatever their text:
  // 0 means a clean run, 1 means exactly one report.
  std::size_t MessagesShown() const {
    const std::vector<std::string> texts = driver.PromptTexts();
    return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [](const auto& t) {
      return t.find("<<<") != std::string::npos;
    }));
  }
  // drawing_calls and drawing_words are parallel, one entry per call at the same index; this keeps
  // the words of just one function's calls, in the order they were made.
  static std::vector<std::vector<std::int16_t>> HardcopyWords(DriverFunction function) {
    std::vector<std::vector<std::int16_t>> words;
    const RecordingPrinter& p = printer();
    for (std::size_t i = 0; i < p.drawing_calls.size(); ++i) {
      if (p.drawing_calls[i] == function) words.push_back(p.drawing_words[i]);
    }
    return words;
  }
};

TEST_F(HardcopyCommandTest, TheMenuShowsTheSettingsAndEachChoiceChangesOne) {
  EXPECT_EQ(hardcopy::HardcopyMenuLines(),
            (std::vector<std::string>{"Destination       LPT:", "File Mode     Replaced",
                                      "Make Hardcopy         ", "Width of Paper  Narrow"}));
  // File mode, width, destination (keeping the offered name), then Esc.
  Script("FWD{ENTER}{ESC}");
  hardcopy::HardcopyCommand();
  EXPECT_EQ(hardcopy::HardcopyMenuLines(),
            (std::vector<std::string>{"Destination       FILE", "File Mode     Appended",
                                      "Make Hardcopy         ", "Width of Paper    Wide"}));
  EXPECT_EQ(hardcopy::Settings().PrintFile, "HARDCOPY.PRN");
  EXPECT_TRUE(printer().calls.empty());  // Esc makes no hardcopy
}

TEST_F(HardcopyCommandTest, ThePrintFileNameIsAskedForWhenTheDestinationTurnsToFile) {
  // The first D asks for the name and gets SHEET.SVG; the second D turns the destination back to
  // the printer, yet the name is kept.
  Script("DSHEET.SVG{ENTER}D{ESC}");
  hardcopy::HardcopyCommand();
  EXPECT_EQ(hardcopy::Settings().PrintFile, "SHEET.SVG");
  EXPECT_EQ(hardcopy::Settings().Destination, printer::PrintDestination::kPrinter);
  const std::vector<std::string> texts = driver.PromptTexts();
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [](const std::string& t) {
                           return t.starts_with("Print File Name (HARDCOPY.PRN)?");
                         }),
            texts.end());
}

TEST_F(HardcopyCommandTest, MakeHardcopyDrawsTheWholeSheetThroughTheHardcopySlot) {
  // Three settings are changed before M, so settings_at_open shows they were handed to the module
  // before it opened; no keys left means M ended the command.
  Script("FWDOUT.PDF{ENTER}M");
  hardcopy::HardcopyCommand();
  EXPECT_EQ(KeysLeft(), 0u);

  const RecordingPrinter& p = printer();
  // The hardcopy opens the path with mode 1, while print screen opens it with mode 4.
  EXPECT_EQ(p.calls, (std::vector<std::string>{"open 1", "close"}));
  EXPECT_EQ(p.settings_at_open.destination, printer::PrintDestination::kFile);
  EXPECT_EQ(p.settings_at_open.file_mode, printer::FileMode::kAppended);
  EXPECT_EQ(p.settings_at_open.paper, printer::PaperWidth::kWide);
  EXPECT_STREQ(p.settings_at_open.file_name.data(), "OUT.PDF");

  // Opened first, closed last, the whole A sheet (1000 x 750) as window.
  ASSERT_FALSE(p.drawing_calls.empty());
  EXPECT_EQ(p.drawing_calls.front(), DriverFunction::kOpenGraphics);
  EXPECT_EQ(p.drawing_calls.back(), DriverFunction::kCloseGraphics);
  const auto windows = HardcopyWords(DriverFunction::kSetWindow);
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(windows.front(), (std::vector<std::int16_t>{0, 0, 1000, 750}));
  EXPECT_TRUE(ui::Drivers().ScreenSelected);
  EXPECT_EQ(ui::Drivers().CurrentDriver, ui::Drivers().ScreenDriver);
  EXPECT_EQ(MessagesShown(), 0u);

  // The hardcopy gets the lines a drawing of the same window on the screen
  // gets.
  const auto paper_lines = HardcopyWords(DriverFunction::kDrawLine);
  EXPECT_FALSE(paper_lines.empty());
  // Clearing the screen driver's record keeps the hardcopy's own calls out of the screen lines
  // compared below; the comparison holds both content and order.
  driver.Clear();
  const ui::Painter screen = ui::CurrentPainter();
  screen.SetWindow(0, 0, 1000, 750);
  editing::DrawAllObjects();
  std::vector<std::vector<std::int16_t>> screen_lines;
  for (const auto& call : driver.Of(DriverFunction::kDrawLine)) screen_lines.push_back(call.words);
  EXPECT_EQ(paper_lines, screen_lines);
}

TEST_F(HardcopyCommandTest, WithoutAPrinterModuleOnlyTheMessageIsShown) {
  // Unbinding the module and parking the slot on DoNothingDispatcher leaves no printer at all; one
  // key left proves the command returned before any menu read it.
  hardcopy::ResetPrinter();
  ui::Drivers().HardcopySlot = drivers::DoNothingDispatcher;  // as when none was loaded
  Script("M");
  hardcopy::HardcopyCommand();
  EXPECT_EQ(KeysLeft(), 1u);  // no menu read the key
  EXPECT_EQ(driver.PromptTexts(),
            std::vector<std::string>{"<<<PRINTER DRIVER ERROR>>> Not Present"});
  EXPECT_EQ(driver.Count(DriverFunction::kSaveScreenRegion), 0u);
  EXPECT_TRUE(printer().drawing_calls.empty());
}

// draws is false when opening fails or OpenGraphics reports status 8 (no page memory); in that
// last case the path did open, so close is still expected once.
TEST_F(HardcopyCommandTest, EveryResultOfTheModuleHasItsMessage) {
  const struct {
    const char* name;
    std::uint8_t open_result;
    std::uint8_t open_graphics_status;
    std::uint8_t close_result;
    const char* message;
    bool draws;
  } cases[] = {
      {"cannot create", 1, 0, 0, "<<<ERROR>>> Unable to create print path", false},
      {"memory at open", 4, 0, 0, "<<<PRINTER DRIVER ERROR>>> Memory Limit", false},
      {"DOS error at open", 5, 0, 0, "<<<PRINTER DRIVER ERROR>>> DOS Error", false},
      {"no memory for the page", 0, 8, 0, "<<<PRINTER DRIVER ERROR>>> Memory Limit", false},
      {"cannot write", 0, 0, 2, "<<<ERROR>>> Unable to write print path", true},
      {"cannot close", 0, 0, 3, "<<<ERROR>>> Unable to close print path", true},
      {"memory at close", 0, 0, 4, "<<<PRINTER DRIVER ERROR>>> Memory Limit", true},
      {"DOS error at close", 0, 0, 5, "<<<PRINTER DRIVER ERROR>>> DOS Error", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Installing again resets what was recorded and the results of the previous case.
    printer().Install(8, 0, 720, 90);
    printer().open_result = c.open_result;
    printer().open_graphics_status = c.open_graphics_status;
    printer().close_result = c.close_result;
    // Clearing the prompts lets Shown and MessagesShown count only this case's messages.
    driver.Clear();
    hardcopy::MakeHardcopy();
    EXPECT_EQ(Shown(c.message), 1u);
    EXPECT_EQ(MessagesShown(), 1u);
    const auto lines = HardcopyWords(DriverFunction::kDrawLine);
    EXPECT_EQ(!lines.empty(), c.draws);
    // The print path opened is always closed again.
    EXPECT_EQ(printer().Count("close"), c.open_result == 0 ? 1u : 0u);
    EXPECT_TRUE(ui::Drivers().ScreenSelected);
  }
}

TEST_F(HardcopyCommandTest, AnErrorWhileDrawingClosesTheHardcopyInterfaceFirst) {
  bool screen_selected_for_message = false;
  std::size_t closes_before_message = 0;
  // The callback runs inside the first drawing call of the hardcopy; its readings are taken right
  // after ShowError, so they show that the hardcopy drawing was already closed and the screen
  // selected by then.
  printer().on_first_drawing = [&] {
    ui::ShowError("<<<ERROR>>> Drawing failed");
    screen_selected_for_message = ui::Drivers().ScreenSelected;
    const auto& calls = printer().drawing_calls;
    closes_before_message = static_cast<std::size_t>(
        std::count(calls.begin(), calls.end(), DriverFunction::kCloseGraphics));
    ui::AbortToCommandLoop();
  };
  // AbortToCommandLoop throws CommandAbort, which passes out of MakeHardcopy; the screen must
  // still be selected afterwards.
  EXPECT_THROW(hardcopy::MakeHardcopy(), ui::CommandAbort);
  EXPECT_TRUE(screen_selected_for_message);
  EXPECT_EQ(closes_before_message, 1u);
  EXPECT_EQ(Shown("<<<ERROR>>> Drawing failed"), 1u);
  EXPECT_TRUE(ui::Drivers().ScreenSelected);
}

}  // namespace
}  // namespace hardcopy_test
