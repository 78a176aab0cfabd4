/*
 * Tests of the schematic editor's start-up and shell wiring: its command letters in the loop's
 * table, the new sheet and services that start-up installs, who owns installed services across a
 * reset, and where a caption starts. Each test runs on a stage whose SetUp fixes the clock's
 * moment, resets the shell to the editor's profile with the default configuration, derives the
 * sheet tables from its sizes, sets a 640 by 350 screen and prepares the command loop. TearDown
 * lifts the fixed moment before the stage is torn down.
 */
#include "shell/worksheet_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "changing/block_command.h"
#include "changing/delete_command.h"
#include "changing/edit_command.h"
#include "host/clock.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "shell/conditions.h"
#include "shell/program.h"
#include "shell/program_services.h"
#include "shell/quit_command.h"
#include "shell/set_command.h"
#include "tests/worksheet/support/stage.h"
#include "ui/interaction.h"
#include "ui/popup_list.h"
#include "view/navigation.h"
#include "view/viewport.h"
#include "view/zoom_command.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet_test {
namespace {

class WorksheetEditorTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // A fixed moment keeps anything start-up dates, such as the title block, the same on every
    // run.
    host::SetFixedMoment(host::DosMoment{{2, 1, 2026}, {}});
    shell::ResetShell(shell::kTreskProfile);
    shell::ShellState& shell = shell::Shell();
    shell.config = shell::DefaultConfiguration();
    // Start-up takes the sheet's extents from these tables, so they must be derived before any
    // test starts the editor.
    shell.sheet_tables = shell::DeriveSheetTables(shell.config.SheetSizes);
    shell.ScreenMaxX = 639;
    shell.ScreenMaxY = 349;
    shell::PrepareCommandLoop(shell::TreskLoopProgram());
  }
  void TearDown() override {
    // Lifted here so that later tests read the clock again rather than this moment.
    host::SetFixedMoment(std::nullopt);
    StageTest::TearDown();
  }
};

TEST_F(WorksheetEditorTest, TheCommandsTakeTheirLetters) {
  shell::RegisterWorksheetCommands();
  const struct {
    char letter;
    shell::CommandRoutine routine;
  } expected[] = {{'B', changing::BlockCommand},     {'C', shell::ConditionsCommand}, {'D', changing::DeleteCommand},
                  {'E', changing::EditCommand},     {'F', view::FindCommand},
                  {'J', view::JumpCommand},        {'Q', shell::QuitCommand},
                  {'S', shell::SetCommand},
                  {'T', view::TagCommand},         {'Z', view::ZoomCommand}};
  for (const auto& e : expected) {
    // The table is indexed by the letter's offset from 'A', so 'Z' lands in slot 25.
    const std::size_t slot = static_cast<std::size_t>(e.letter - 'A');
    // Both the program's own table and the loop's live table must hold the routine, so
    // registration has to reach both.
    EXPECT_EQ(shell::TreskLoopProgram().table[slot], e.routine) << e.letter;
    EXPECT_EQ(shell::Loop().CommandTable[slot], e.routine) << e.letter;
  }
  // A letter with no command keeps the do-nothing routine rather than a null entry.
  EXPECT_EQ(shell::Loop().CommandTable['X' - 'A'], shell::NoCommand);
}

TEST_F(WorksheetEditorTest, StartUpOpensANewSheetFromTheConfiguration) {
  // The colour table is emptied first, so entry 18 can only be 9 if start-up copied it from the
  // configuration.
  ui::Ui().ColourTable = {};
  shell::Shell().config.ColourTable[18] = 9;
  shell::StartWorksheetEditor();
  EXPECT_EQ(worksheet::List().used, 341u);
  EXPECT_EQ(worksheet::CurrentSheet().MaxX, shell::Shell().sheet_tables.Extents[0].MaxX);
  EXPECT_EQ(ui::Ui().ColourTable[18], 9);
  // Start-up paints the new sheet in exactly one full redraw.
  EXPECT_EQ(driver.FullRedraws(), 1u);
  // The schematic editor's services are the program's now: the loop and the
  // common command keys reach the viewport.
  ui::ProgramServices& services = ui::Services();
  EXPECT_EQ(&services, shell::Shell().services.get());
  EXPECT_NE(dynamic_cast<shell::TreskServices*>(&services), nullptr);
  const std::int16_t y = view::View().CursorY;
  // Moving down and then up by one step must land back on the starting row, whichever handler
  // takes the key.
  EXPECT_TRUE(services.CursorAndViewKey(ui::kKeyCursorDown));
  EXPECT_EQ(view::View().CursorY, y + view::View().CursorStep);
  EXPECT_TRUE(services.CommandCursorKey(ui::kKeyCursorUp));
  EXPECT_EQ(view::View().CursorY, y);
  // A command letter is not a cursor key, so both handlers leave it to the loop.
  EXPECT_FALSE(services.CursorAndViewKey('Q'));
  EXPECT_FALSE(services.CommonCommand('Q'));
  EXPECT_FALSE(services.WorksheetModified());
  worksheet::ListFlags().WorksheetModified = true;
  EXPECT_TRUE(services.WorksheetModified());
  // A macro's view reset: scale 1, the cursor at (10, 20).
  view::View().Scale = 5;
  services.ResetView();
  EXPECT_EQ(view::View().Scale, 1);
  EXPECT_EQ(view::View().CursorX, 10);
  EXPECT_EQ(view::View().CursorY, 20);
}

TEST_F(WorksheetEditorTest, TheShellOwnsTheServicesUntilItIsReset) {
  // A program's services that say who they are through the macro buffer.
  struct Marked : ui::ProgramServices {
    explicit Marked(std::uint32_t mark) : mark(mark) {}
    std::uint32_t MacroBufferFill() override { return mark; }
    std::uint32_t mark;
  };
  shell::InstallServices(std::make_unique<Marked>(7));
  EXPECT_EQ(ui::Services().MacroBufferFill(), 7u);
  shell::InstallServices(std::make_unique<Marked>(9));  // the first one goes
  EXPECT_EQ(ui::Services().MacroBufferFill(), 9u);
  EXPECT_EQ(&ui::Services(), shell::Shell().services.get());

  // Services installed by someone else are left alone by the reset...
  Marked test_services(3);
  // Set directly, not installed, so the shell does not own these services and its reset must leave
  // them in place.
  ui::SetServices(&test_services);
  shell::ResetShell(shell::kTreskProfile);
  EXPECT_EQ(ui::Services().MacroBufferFill(), 3u);
  // ...the shell's own are taken out with it: the do-nothing ones remain.
  shell::InstallServices(std::make_unique<Marked>(5));
  shell::ResetShell(shell::kTreskProfile);
  // The reset drops the shell's own services, and the do-nothing defaults that remain answer zero
  // and false.
  EXPECT_EQ(shell::Shell().services, nullptr);
  EXPECT_EQ(ui::Services().MacroBufferFill(), 0u);
  EXPECT_FALSE(ui::Services().DrawObjects());
}

TEST_F(WorksheetEditorTest, ACaptionStartsWhereTheCursorShows) {
  shell::StartWorksheetEditor();
  view::View().Scale = 2;
  view::View().WindowXMin = 100;
  view::View().WindowYMin = 40;
  view::View().CursorX = 300;
  view::View().CursorY = 140;
  const shell::CaptionPlace place = ui::Services().CaptionStart();
  EXPECT_EQ(place.x, 200);  // (300 - 100) / 2 + 100
  EXPECT_EQ(place.y, 90);   // (140 - 40) / 2 + 40
}

}  // namespace
}  // namespace worksheet_test
