// The prompt line, the line editor and the pop-up lists, driven by key
// scripts; what they draw is read back from the recording driver.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/program.h"
#include "tests/ui/interaction_fixture.h"
#include "ui/command_abort.h"
#include "ui/interrupt_handlers.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace {

using testing_support::DriverCall;
using testing_support::DriverFunction;

class Dialogues : public testing_support::InteractionTest {
 protected:
  // The text of the last field drawn (the prompt is drawn at x = 0 or 60).
  std::string LastFieldText(int field_x) const {
    for (auto it = driver.calls.rbegin(); it != driver.calls.rend(); ++it) {
      if (it->function == DriverFunction::kDrawText && it->words[0] == field_x) return it->text;
    }
    return "<none>";
  }
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

TEST_F(Dialogues, TheHundredAndTwentySixthCharacterRingsTheBell) {
  Script(Repeat('x', 126) + "{ENTER}");
  ui::TextBuffer buffer;
  ui::AskText("Name?", buffer);
  EXPECT_EQ(buffer.Text(), Repeat('x', 125));
  EXPECT_EQ(Bells(), 1u);
}

TEST_F(Dialogues, EndingsAndEdits) {
  struct Case {
    const char* name;
    std::string start;
    std::string script;
    std::string text;
    std::uint8_t mark;  // the byte after the length when the text is empty
    std::uint64_t bells;
  };
  const Case cases[] = {
      {"typed and Enter", "", "ab{RUBOUT}c{ENTER}", "ac", 0, 0},
      {"Backspace on empty: nothing, no bell", "", "{RUBOUT}{RUBOUT}{ENTER}", "", 0x0D, 0},
      {"Enter on empty", "", "{ENTER}", "", 0x0D, 0},
      {"Esc forgets what was typed", "old", "new{ESC}", "", 0x1B, 0},
      {"editing the contents", "abc", "{RUBOUT}x{ENTER}", "abx", 0, 0},
      {"mouse motion does not disturb typing", "", "a{!MOVE 50 50}{U}{L}b{ENTER}", "ab", 0, 0},
      {"other keys ring the bell", "", "a{F1}{^I}{HOME}b{ENTER}", "ab", 0, 3},
  };
  for (const Case& c : cases) {
    const std::uint64_t bells = Bells();
    Script(c.script);
    ui::TextBuffer buffer;
    buffer.Assign(c.start);
    ui::EditText("File?", buffer);
    EXPECT_EQ(buffer.Text(), c.text) << c.name;
    if (c.text.empty()) {
      EXPECT_EQ(buffer.bytes[1], c.mark) << c.name;
    }
    EXPECT_EQ(Bells() - bells, c.bells) << c.name;
  }
}

TEST_F(Dialogues, TheFieldScrollsAndShowsTheHiddenTextSign) {
  // "Name?" puts the field at x = 8 * 5 + 4 = 44; it shows (639 - 44) / 8 - 2
  // = 72 characters.
  const std::string typed =
      "0123456789abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!";
  ASSERT_EQ(typed.size(), 73u);
  Script(typed.substr(0, 71));
  Script("{!WAIT 0}");  // look at the field before the end of the script
  ui::TextBuffer buffer;
  EXPECT_THROW(ui::AskText("Name?", buffer), testing_support::ScriptEnded);
  // 71 characters and the cursor fill the field exactly.
  EXPECT_EQ(LastFieldText(44), typed.substr(0, 71) + "\x7F");

  Script(typed + "{ENTER}");
  ui::AskText("Name?", buffer);
  EXPECT_EQ(buffer.Text(), typed);
  // The final text is 73 long: its last 72 are drawn, the first as the sign.
  EXPECT_EQ(LastFieldText(44), "\x7F" + typed.substr(2));
}

TEST_F(Dialogues, ThePromptLineIsPreparedAndGivenBack) {
  ui::ShowPrompt("<<<New Worksheet>>>");
  const std::vector<DriverFunction> expected = {
      DriverFunction::kSaveDrawState,     DriverFunction::kSetScale,
      DriverFunction::kSetViewportOrigin, DriverFunction::kSetWindow,
      DriverFunction::kClearRect,         DriverFunction::kMoveTo,
      DriverFunction::kSetColor,          DriverFunction::kDrawText,
      DriverFunction::kRestoreDrawState};
  ASSERT_EQ(driver.calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(driver.calls[i].function, expected[i]);
  EXPECT_EQ(driver.calls[3].words, (std::vector<std::uint16_t>{0, 0, 639, 9}));
  EXPECT_EQ(driver.calls[7].words, (std::vector<std::uint16_t>{0, 7}));
}

TEST_F(Dialogues, WhereThePromptLineEnds) {
  struct Case {
    const shell::ProgramProfile* program;
    bool xy_display;
    std::uint16_t right;
  };
  const Case cases[] = {{&shell::kTreskProfile, false, 639},
                        {&shell::kTreskProfile, true, 639 - 89},
                        {&shell::kParsmithProfile, false, 639 - 121},
                        {&shell::kParsmithProfile, true, 639 - 121}};
  for (const Case& c : cases) {
    driver.Clear();
    ui::Ui().profile = c.program->interaction;
    ui::Ui().options.XYDisplay = c.xy_display;
    ui::ClearPrompt();
    const DriverCall* window = driver.Last(DriverFunction::kSetWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->words[2], c.right);
  }
}

TEST_F(Dialogues, WhileCapturingTheMacroMarkStaysAndTheFieldMovesRight) {
  player.capturing = true;
  Script("ab{ENTER}");
  ui::TextBuffer buffer;
  ui::AskText("File?", buffer);
  const std::vector<std::string> texts = driver.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "<macro>");
  EXPECT_EQ(texts[1], "File?");
  EXPECT_EQ(LastFieldText(60 + 8 * 5 + 4), "ab");
  driver.Clear();
  ui::ClearPrompt();
  EXPECT_EQ(driver.Texts(), (std::vector<std::string>{"<macro>", ""}));
}

TEST_F(Dialogues, SilentMacrosStillAnswerButDrawNothing) {
  player.Play("name{ENTER}{D}{ENTER}");
  ui::TextBuffer buffer;
  ui::AskText("File?", buffer);
  EXPECT_EQ(buffer.Text(), "name");
  EXPECT_EQ(ui::AskNo("Sure?"), 2);
  EXPECT_EQ(driver.DrawingCalls(), 0u);

  // With screen output during macros on, the same answers are drawn.
  ui::Input().ShowDuringMacro = true;
  player.Play("name{ENTER}{D}{ENTER}");
  ui::AskText("File?", buffer);
  EXPECT_EQ(buffer.Text(), "name");
  EXPECT_EQ(ui::AskNo("Sure?"), 2);
  EXPECT_GT(driver.DrawingCalls(), 0u);
}

TEST_F(Dialogues, YesNoQuestions) {
  struct Case {
    const char* script;
    bool ask_no;
    std::uint8_t answer;
  };
  const Case cases[] = {
      {"{ENTER}", true, 1},  // AskNo: Enter alone is No
      {"y", true, 2},        // typing y answers Yes at once
      {"Y", true, 2},       {"{D}{ENTER}", true, 2},
      {"{ESC}", true, 0},   {"{ENTER}", false, 1},     // AskYes: Enter alone is Yes
      {"n", false, 2},      {"{!CLICK R}", false, 0},  // the right button is Esc
  };
  for (const Case& c : cases) {
    Script(c.script);
    const std::uint8_t answer = c.ask_no ? ui::AskNo("Erase?") : ui::AskYes("Erase?");
    EXPECT_EQ(answer, c.answer) << c.script << (c.ask_no ? " AskNo" : " AskYes");
  }
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(Dialogues, ATitledListShowsItsTitleAndPutsTheScreenBack) {
  Script("{ENTER}");
  EXPECT_EQ(ui::AskNo("Initialize - Erase ALL Macros?"), 1);
  const std::vector<std::string> texts = driver.Texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Initialize - Erase ALL Macros?");
  EXPECT_EQ(texts[1], "No");
  EXPECT_EQ(texts[2], "Yes");
  EXPECT_EQ(texts.back(), "");  // the title is taken off the prompt line
  const DriverCall* saved = driver.Last(DriverFunction::kSaveScreenRegion);
  ASSERT_NE(saved, nullptr);
  // Below the title: top 9, 8 * 3 + 14 wide, 10 * 2 + 10 high.
  EXPECT_EQ(saved->words, (std::vector<std::uint16_t>{0, 9, 38, 39}));
  EXPECT_EQ(driver.Count(DriverFunction::kRestoreScreenRegion), 1u);
  const DriverCall* bar = driver.Last(DriverFunction::kInvertRect);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->words, (std::vector<std::uint16_t>{4, 16, 29, 25}));  // over the first row's text
  EXPECT_FALSE(ui::BoxShown());
  EXPECT_EQ(driver.Count(DriverFunction::kSaveDrawState),
            driver.Count(DriverFunction::kRestoreDrawState));
}

// An abort while a list is open (Ctrl+Break, a macro error, Ctrl+End) shows
// its message on the prompt line; the message stays there until the next
// prompt. The list gives back the drawing state but neither puts back the
// screen it saved before the message was drawn nor clears its title, and the
// restart point's box handling leaves the screen alone too.
TEST_F(Dialogues, AnAbortInAListLeavesItsMessageOnThePromptLine) {
  struct Case {
    const char* name;
    bool titled;
    std::function<void()> arrange;
    std::string message;
  };
  const auto control_break = [] {
    ui::InstallHandlers();
    Script("{D}{!BREAK}{!KEY 00 00}");
  };
  const auto macro_error = [this] {
    ui::Input().ShowDuringMacro = true;  // so the list is drawn while the macro plays
    player.Play("{D}{NOSUCH}");
  };
  const auto end_without_capture = [] {
    ui::SetServices(nullptr);
    Script("{D}{MACROEND}");
  };
  const Case cases[] = {
      {"Ctrl+Break, titled", true, control_break, "<<<Control Break>>>"},
      {"Ctrl+Break, untitled", false, control_break, "<<<Control Break>>>"},
      {"macro error, titled", true, macro_error, "<<<Macro not found ERROR>>> NOSUCH"},
      {"macro error, untitled", false, macro_error, "<<<Macro not found ERROR>>> NOSUCH"},
      {"Ctrl+End, titled", true, end_without_capture, "<<<MACRO CAPTURE NOT RUNNING>>>"},
      {"Ctrl+End, untitled", false, end_without_capture, "<<<MACRO CAPTURE NOT RUNNING>>>"},
  };
  for (const Case& c : cases) {
    driver.Clear();
    c.arrange();
    if (c.titled) {
      EXPECT_THROW(ui::AskNo("Erase?"), ui::CommandAbort) << c.name;
    } else {
      EXPECT_THROW(ui::PopupList({"Alpha", "Beta", "Gamma"}, ui::LetterSelect::kOn),
                   ui::CommandAbort)
          << c.name;
    }
    ui::CloseBoxAfterAbort();  // what the command loop's restart point does
    ui::RemoveHandlers();
    player.Install();

    // The list was on the screen, its bar moved, then the message came.
    ASSERT_EQ(driver.Count(DriverFunction::kSaveScreenRegion), 1u) << c.name;
    EXPECT_EQ(driver.Count(DriverFunction::kInvertRect), 3u) << c.name;
    std::size_t message_at = driver.calls.size();
    for (std::size_t i = 0; i < driver.calls.size(); ++i) {
      if (driver.calls[i].function == DriverFunction::kDrawText &&
          driver.calls[i].text == c.message) {
        message_at = i;
      }
    }
    ASSERT_LT(message_at, driver.calls.size()) << c.name;
    for (std::size_t i = message_at + 1; i < driver.calls.size(); ++i) {
      switch (driver.calls[i].function) {
        case DriverFunction::kRestoreScreenRegion:
        case DriverFunction::kClearRect:
        case DriverFunction::kFillRect:
        case DriverFunction::kInvertRect:
        case DriverFunction::kDrawText:
        case DriverFunction::kDrawTextRel:
          ADD_FAILURE() << c.name << ": driver function "
                        << static_cast<int>(driver.calls[i].function)
                        << " after the message would change the prompt line";
          break;
        default:
          break;
      }
    }
    // The drawing state the list took is given back, and no box is left
    // marked as shown.
    EXPECT_EQ(driver.Count(DriverFunction::kSaveDrawState),
              driver.Count(DriverFunction::kRestoreDrawState))
        << c.name;
    EXPECT_EQ(driver.calls.back().function, DriverFunction::kRestoreDrawState) << c.name;
    EXPECT_FALSE(ui::BoxShown()) << c.name;
  }
}

TEST_F(Dialogues, LetterSelectionTakesTheFirstWordWithThatLetter) {
  struct Case {
    const char* menu;
    const char* script;
    std::uint8_t result;
    std::uint64_t bells;
  };
  const Case cases[] = {
      {"Place Find Jump Zoom escape", "e", 27, 0},  // only "escape" starts with e
      {"Edit Find Jump Zoom escape", "e", 'E', 0},  // the first word wins
      {"Edit Find Jump Zoom escape", "j", 'J', 0},
      {"Edit Find Jump Zoom escape", "q{ESC}", 0, 1},  // no such word: the bell
      {"Edit Find Jump Zoom escape", "{D}{D}{ENTER}", 'J', 0},
      {"Edit Find Jump Zoom escape", "{U}{L}{R}{ENTER}", 'E', 0},  // nothing above the first
      {"Edit Find Jump Zoom escape", "{D}{D}{D}{D}{D}{D}{ENTER}", 27, 0},  // stops at the last
  };
  for (const Case& c : cases) {
    const std::uint64_t bells = Bells();
    Script(c.script);
    EXPECT_EQ(ui::SubCommandMenu(c.menu), c.result) << c.menu << " / " << c.script;
    EXPECT_EQ(Bells() - bells, c.bells) << c.script;
    EXPECT_EQ(driver.Texts().back(), c.menu);  // the menu string is shown again
  }
}

TEST_F(Dialogues, WithTheLeftButtonOptionReleasingSelects) {
  ui::Ui().options.LeftButton = true;
  // The press opened the list (as Enter, in the command); the mouse moves the
  // bar two rows down, and the release takes the word under it.
  Script("{!MOVE 0 10}{!MOVE 0 10}{!RELEASE L}");
  ui::Input().ButtonDown[1] = true;
  host::SetMouseButtons(1);
  EXPECT_EQ(ui::SubCommandMenu("Begin End Jump escape"), 'J');
  EXPECT_FALSE(ui::Input().LeftReleaseIsEnter);

  // Without the option the release gives nothing.
  ui::Ui().options.LeftButton = false;
  ui::Input().ButtonDown[1] = true;
  host::SetMouseButtons(1);
  Script("{!MOVE 0 10}{!RELEASE L}{ENTER}");
  EXPECT_EQ(ui::SubCommandMenu("Begin End Jump escape"), 'E');
}

TEST_F(Dialogues, ListsMoveTheBarByTensOfMouseCounts) {
  ui::Input().MotionThreshold = 8;
  Script("{!MOVE 0 9}{!CLICK L}");  // 9 counts: not yet a row at 10
  EXPECT_EQ(ui::PopupList({"One", "Two", "Three"}, ui::LetterSelect::kOff), 1);
  EXPECT_EQ(ui::Input().MotionThreshold, 8);  // given back
  ui::ClearMotion();
  Script("{!MOVE 0 21}{!WAIT 0}{!CLICK L}");  // two rows, then the click
  EXPECT_EQ(ui::PopupList({"One", "Two", "Three"}, ui::LetterSelect::kOff), 3);
  // Without letter selection a letter only rings the bell.
  Script("t{ENTER}");
  EXPECT_EQ(ui::PopupList({"One", "Two", "Three"}, ui::LetterSelect::kOff), 1);
  EXPECT_EQ(Bells(), 1u);
}

// A list object of `count` items named "I1", "I2", ...
struct ListFixture {
  explicit ListFixture(std::uint16_t count) {
    for (std::uint16_t i = 1; i <= count; ++i) {
      const std::string name = "I" + std::to_string(i);
      const auto offset = static_cast<std::uint16_t>(pool.size());
      pool.push_back(static_cast<std::uint8_t>(name.size()));
      pool.insert(pool.end(), name.begin(), name.end());
      const std::uint8_t entry[8] = {0xEE,
                                     0xEE,
                                     static_cast<std::uint8_t>(offset & 0xFF),
                                     static_cast<std::uint8_t>(offset >> 8),
                                     0xEE,
                                     0xEE,
                                     0xEE,
                                     0xEE};
      entries.insert(entries.end(), entry, entry + 8);
    }
    list = {entries.data(), pool.data(), count};
  }
  std::vector<std::uint8_t> entries;
  std::vector<std::uint8_t> pool;
  ui::ListObject list;
};

TEST_F(Dialogues, AnEmptyListObjectReturnsAtOnce) {
  const ListFixture empty(0);
  Script("{ENTER}");
  EXPECT_EQ(ui::PopupList(empty.list, ui::LetterSelect::kOn, "Browse"), 0);
  EXPECT_TRUE(driver.calls.empty());
  EXPECT_EQ(host::ScriptStepsLeft(), 1u);  // no key was read
}

TEST_F(Dialogues, SixteenItemsShowAllSeventeenScroll) {
  struct Case {
    std::uint16_t count;
    std::uint16_t box_height;
  };
  for (const Case& c : {Case{16, 10 * 16 + 10}, Case{17, 10 * 10 + 10}}) {
    driver.Clear();
    const ListFixture items(c.count);
    Script("{ENTER}");
    EXPECT_EQ(ui::PopupList(items.list, ui::LetterSelect::kOff), 1);
    const DriverCall* saved = driver.Last(DriverFunction::kSaveScreenRegion);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->words[3], c.box_height) << c.count;
    EXPECT_EQ(saved->words[2], 8 * 3 + 14) << c.count;  // "I10".."I17" are 3 wide
  }
}

TEST_F(Dialogues, ALongListScrollsBothWays) {
  const ListFixture items(17);
  // Down to the tenth row, then two more: the list scrolls by two.
  Script("{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{!WAIT 0}");
  EXPECT_THROW(ui::PopupList(items.list, ui::LetterSelect::kOff), testing_support::ScriptEnded);
  const std::vector<std::string> texts = driver.Texts();
  // First drawing: I1-I10; after the first scroll I2-I11; after the second I3-I12.
  ASSERT_EQ(texts.size(), 30u);
  EXPECT_EQ(texts[0], "I1");
  EXPECT_EQ(texts[10], "I2");
  EXPECT_EQ(texts[29], "I12");

  // Down past the end stops at the last item; up past the top stops at the first.
  Script("{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{ENTER}");
  EXPECT_EQ(ui::PopupList(items.list, ui::LetterSelect::kOff), 17);
  Script("{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{U}{U}{U}{U}{U}{U}{U}{U}{U}{U}{U}{U}{U}{ENTER}");
  EXPECT_EQ(ui::PopupList(items.list, ui::LetterSelect::kOff), 1);
  Script("{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{U}{U}{U}{U}{U}{U}{U}{U}{U}{U}{ENTER}");
  EXPECT_EQ(ui::PopupList(items.list, ui::LetterSelect::kOff), 2);
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(Dialogues, TheWorkingBox) {
  ui::ShowWorking();
  ui::ShowWorking();  // once only
  EXPECT_TRUE(ui::WorkingShown());
  EXPECT_EQ(driver.Count(DriverFunction::kSaveScreenRegion), 1u);
  EXPECT_EQ(driver.Last(DriverFunction::kSaveScreenRegion)->words,
            (std::vector<std::uint16_t>{0, 11, 70, 31}));
  EXPECT_EQ(driver.Texts(), std::vector<std::string>{"Working"});
  // An error message takes it away.
  ui::Ui().options.ErrorBell = false;
  ui::ShowError("<<<ERROR>>> x");
  EXPECT_FALSE(ui::WorkingShown());
  EXPECT_FALSE(ui::BoxShown());
  EXPECT_EQ(driver.Count(DriverFunction::kRestoreScreenRegion), 1u);
}

TEST_F(Dialogues, CommandKeysTriesTheCommonKeysInOrder) {
  // A program whose common commands are Find and Jump (Zoom is not one).
  struct Program : ui::ProgramServices {
    std::string ran;
    bool CommandCursorKey(ui::KeyCode key) override {
      if (key != ui::kKeyCursorUp) return false;
      ran += "cursor ";
      return true;
    }
    bool CommonCommand(ui::KeyCode key) override {
      if (key == 'F') {
        ran += "find ";
      } else if (key == 'J') {
        ran += "jump ";
        ui::Ui().ScreenRedrawn = true;
      } else {
        return false;
      }
      return true;
    }
    void RefreshCoordinates() override { ran += "xy "; }
  } program;
  player.others = &program;
  const std::string& ran = program.ran;

  EXPECT_TRUE(ui::CommandKeys(ui::kKeyCursorUp, "Begin escape").handled);
  const ui::CommandKeyResult jump = ui::CommandKeys('J', "Begin escape");
  EXPECT_TRUE(jump.handled);
  EXPECT_TRUE(jump.redrawn);
  EXPECT_EQ(driver.Texts().back(), "Begin escape");  // the menu string again
  const ui::CommandKeyResult other =
      ui::CommandKeys('Z', "Begin escape");  // not built: not handled
  EXPECT_FALSE(other.handled);
  EXPECT_FALSE(other.redrawn);
  EXPECT_EQ(ran, "cursor xy jump xy xy ");
}

}  // namespace
