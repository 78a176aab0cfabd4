// The command loop driven by key scripts through the real reader: the Again
// slot, the main menu, the keys no command takes, the restart point, and the
// keys only a playing macro uses (captions, the pause, the view reset).
#include "shell/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/command_tables.h"
#include "tests/ui/interaction_fixture.h"
#include "ui/command_abort.h"
#include "ui/interrupt_handlers.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace {

using testing_support::DriverCall;
using testing_support::DriverFunction;
using testing_support::ScriptEnded;

std::string g_ran;

void Block() { g_ran += "B"; }
void Zoom() { g_ran += "Z"; }
void Abandon() {
  g_ran += "X";
  ui::AbortToCommandLoop();
}

shell::LoopProgram TestProgram() {
  shell::LoopProgram program = shell::TreskLoopProgram();
  program.table['B' - 'A'] = Block;
  program.table['Z' - 'A'] = Zoom;
  program.table['X' - 'A'] = Abandon;
  return program;
}

// The view, worksheet and title block as the loop sees them: every call
// written down.
struct LoopServices : ui::ProgramServices {
  std::string calls;
  bool modified = false;
  std::vector<ui::KeyCode> cursor_keys;

  bool CursorAndViewKey(ui::KeyCode key) override {
    cursor_keys.push_back(key);
    return false;
  }
  void CloseOpenWorksheetFile() override { calls += "close "; }
  void RedrawAfterAbort() override { calls += "redraw "; }
  void CursorOff() override { calls += "off "; }
  void CursorOn() override { calls += "on "; }
  ui::CaptionPlace CaptionStart() override { return {100, 50}; }
  void PlaceCursor(std::int16_t x, std::int16_t y) override {
    calls += "cursor " + std::to_string(x) + "," + std::to_string(y) + " ";
  }
  void ResetView() override { calls += "view "; }
  bool WorksheetModified() override { return modified; }
  void RefreshTitleDate() override { calls += "date "; }
};

class CommandLoop : public testing_support::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    g_ran.clear();
    program_ = TestProgram();
    shell::PrepareCommandLoop(program_);
    player.others = &g_hooks;
  }

  // Runs the loop until the script is used up.
  void RunLoop() { EXPECT_THROW(shell::RunCommandLoop(), ScriptEnded); }

  shell::CommandRoutine AgainSlot() const { return shell::Loop().CommandTable[0]; }

  shell::LoopProgram program_;
  LoopServices g_hooks;
};

TEST_F(CommandLoop, TheAgainSlot) {
  Script("a");  // nothing has run: only the bell
  RunLoop();
  EXPECT_EQ(g_ran, "");
  EXPECT_EQ(Bells(), 1u);
  EXPECT_EQ(AgainSlot(), shell::NoCommand);

  Script("zAkA");  // K has no command: Zoom stays in the slot
  RunLoop();
  EXPECT_EQ(g_ran, "ZZZ");
  EXPECT_EQ(Bells(), 2u);
  EXPECT_EQ(AgainSlot(), Zoom);
}

// Ctrl+Break while the loop waits for a command letter: one bell with its
// message, and the letter typed after it is the next command.
TEST_F(CommandLoop, ControlBreakRingsOnceAndTheNextLetterRuns) {
  ui::InstallHandlers();
  Script("{!BREAK}z");
  RunLoop();
  ui::RemoveHandlers();
  const std::vector<std::string> texts = driver.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<<<Control Break>>>"), texts.end());
  EXPECT_EQ(Bells(), 1u);
  EXPECT_EQ(g_ran, "Z");
}

TEST_F(CommandLoop, TheMainMenu) {
  struct Case {
    const char* name;
    const char* script;
    const char* ran;
    shell::CommandRoutine again;
  };
  const Case cases[] = {
      {"by letter", "{ENTER}b", "B", Block},
      {"by arrows", "{ENTER}{D}{ENTER}", "B", Block},
      {"by mouse", "{ENTER}{!MOVE 0 10}{!CLICK L}", "B", Block},
      {"Esc runs nothing", "{ENTER}{ESC}", "", shell::NoCommand},
      {"Again from the menu leaves the slot", "z{ENTER}{ENTER}", "ZZ", Zoom},
      {"a letter whose slot holds NoCommand: the bell", "z{ENTER}h", "Z", shell::NoCommand},
  };
  for (const Case& c : cases) {
    g_ran.clear();
    shell::PrepareCommandLoop(program_);
    Script(c.script);
    RunLoop();
    EXPECT_EQ(g_ran, c.ran) << c.name;
    EXPECT_EQ(AgainSlot(), c.again) << c.name;
  }
  EXPECT_EQ(Bells(), 1u);
}

TEST_F(CommandLoop, TheSchematicEditorsMenuShowsSeventeenCommands) {
  Script("{ENTER}");
  RunLoop();
  const std::vector<std::string> texts = driver.Texts();
  ASSERT_EQ(texts.size(), 17u);
  EXPECT_EQ(texts.front(), "Again");
  EXPECT_EQ(texts.back(), "Zoom");
  // "Conditions" is the widest: 8 * 10 + 14 across, 10 * 17 + 10 down.
  EXPECT_EQ(driver.Last(DriverFunction::kSaveScreenRegion)->words,
            (std::vector<std::uint16_t>{0, 0, 94, 180}));
}

TEST_F(CommandLoop, BothProgramsMenusStandForTheirLetters) {
  for (const shell::LoopProgram* program :
       {&shell::TreskLoopProgram(), &shell::ParsmithLoopProgram()}) {
    ASSERT_EQ(program->menu_letters.size(), shell::kMainMenuItems);
    for (std::size_t i = 0; i < shell::kMainMenuItems; ++i) {
      EXPECT_EQ(program->menu_words[i][0], program->menu_letters[i]) << program->menu_words[i];
    }
  }
  EXPECT_EQ(shell::ParsmithLoopProgram().menu_words[4], "Get Part");
  EXPECT_EQ(shell::ParsmithLoopProgram().pause_text, "::: Press any key :::");
  EXPECT_EQ(shell::TreskLoopProgram().pause_text, "::: Press any key to continue :::");
}

TEST_F(CommandLoop, KeysNoCommandTakesGoToTheCursorKeysThenRingTheBell) {
  Script("\"{F5}{U}7");  // a double quote outside a macro is no caption
  RunLoop();
  EXPECT_EQ(g_hooks.cursor_keys, (std::vector<ui::KeyCode>{'"', 0x14A, ui::kKeyCursorUp, '7'}));
  EXPECT_EQ(Bells(), 4u);
  EXPECT_EQ(g_ran, "");
  EXPECT_EQ(driver.Count(DriverFunction::kDrawText), 0u);
}

TEST_F(CommandLoop, AnAbandonedCommandComesBackToTheRestartPoint) {
  ui::ShowWorking();  // a box left on the screen by the abandoned command
  Script("xz");
  RunLoop();
  EXPECT_EQ(g_ran, "XZ");
  EXPECT_EQ(g_hooks.calls, "close redraw on ");
  EXPECT_FALSE(ui::BoxShown());
  EXPECT_EQ(driver.Count(DriverFunction::kRestoreScreenRegion), 1u);
  EXPECT_EQ(AgainSlot(), Zoom);
}

TEST_F(CommandLoop, AnAbortWhileTheLoopStartsLandsAtTheRestartPoint) {
  struct Case {
    const char* name;
    bool abort;
    const char* steps;  // the start-up, its recovery and the restart point, in order
  };
  const Case cases[] = {
      {"uninterrupted", false, "start "},
      {"interrupted", true, "start recover close redraw on "},
  };
  for (const Case& c : cases) {
    g_hooks.calls.clear();
    g_ran.clear();
    shell::PrepareCommandLoop(program_);
    shell::LoopStart start;
    start.run = [&c, this] {
      g_hooks.calls += "start ";
      if (c.abort) ui::AbortToCommandLoop();
    };
    start.recover = [this] { g_hooks.calls += "recover "; };
    Script("z");
    EXPECT_THROW(shell::RunCommandLoop(start), ScriptEnded) << c.name;
    EXPECT_EQ(g_hooks.calls, c.steps) << c.name;
    EXPECT_EQ(g_ran, "Z") << c.name;  // the loop goes on reading keys
  }
}

TEST_F(CommandLoop, TheTitleBlockDateFollowsAModifiedWorksheet) {
  g_hooks.modified = true;
  Script("zz");
  RunLoop();
  EXPECT_EQ(g_hooks.calls, "date date date ");  // before each key read
  g_hooks.calls.clear();
  program_.refreshes_title_date = false;  // the library editor has none
  shell::PrepareCommandLoop(program_);
  Script("z");
  RunLoop();
  EXPECT_EQ(g_hooks.calls, "");
}

TEST_F(CommandLoop, CaptionsDrawLinesWhereTheCursorIs) {
  player.Play("'Hi{ENTER}there'z");
  RunLoop();
  std::vector<DriverCall> texts;
  for (const DriverCall& call : driver.calls) {
    if (call.function == DriverFunction::kDrawText) texts.push_back(call);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Hi\r");
  EXPECT_EQ(texts[0].words, (std::vector<std::uint16_t>{100, 50}));
  EXPECT_EQ(texts[1].text, "there");
  EXPECT_EQ(texts[1].words, (std::vector<std::uint16_t>{100, 60}));
  EXPECT_EQ(g_hooks.calls, "off cursor 140,60 on ");
  EXPECT_EQ(g_ran, "Z");  // the macro goes on after the caption
  EXPECT_EQ(driver.Count(DriverFunction::kSaveDrawState),
            driver.Count(DriverFunction::kRestoreDrawState));
}

TEST_F(CommandLoop, DoubleQuotedCaptionsAppearACharacterAtATime) {
  player.Play("\"abc\"");
  const std::uint64_t ticks = Ticks();
  RunLoop();
  EXPECT_EQ(driver.Texts(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Ticks() - ticks, 3u * 4u);
  EXPECT_EQ(g_hooks.calls, "off cursor 124,50 on ");
}

TEST_F(CommandLoop, ThePauseWaitsForAKeyAndSilencesTheMacro) {
  ui::Input().ShowDuringMacro = true;
  player.Play("?z");
  Script("{!WAIT 0}{!WAIT 0}q");  // the key ends the pause and is thrown away
  RunLoop();
  const std::vector<std::string> texts = driver.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "::: Press any key to continue :::");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(g_ran, "Z");
  EXPECT_EQ(g_hooks.cursor_keys, std::vector<ui::KeyCode>{});
  EXPECT_FALSE(ui::Input().ShowDuringMacro);
  EXPECT_EQ(g_hooks.calls, "off on ");
}

TEST_F(CommandLoop, ThePauseIsShownEvenWhenTheMacroIsSilentAndEndsAfterAbout30Seconds) {
  player.Play("?z");
  for (int i = 0; i < 600; ++i) host::QueueScriptStep(host::ScriptWait{0});
  const std::uint64_t ticks = Ticks();
  shell::CommandLoopPass();  // '?': the pause, ended by the clock
  EXPECT_EQ(Ticks() - ticks, 540u);
  EXPECT_EQ(driver.Texts().front(), "::: Press any key to continue :::");
  EXPECT_EQ(g_ran, "");
}

TEST_F(CommandLoop, TheViewResetTurnsScreenOutputOn) {
  player.Play("%z");
  RunLoop();
  EXPECT_TRUE(ui::Input().ShowDuringMacro);
  EXPECT_EQ(g_hooks.calls, "view ");
  EXPECT_EQ(g_ran, "Z");
}

}  // namespace
