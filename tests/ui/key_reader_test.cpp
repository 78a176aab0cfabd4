// The key reader driven by key scripts through the real keyboard: what each
// key becomes, the mouse as keys, break mode, timed waits, the macro seam,
// Control-Break and the input reset.
#include <gtest/gtest.h>

#include "host/screen/input_events.h"
#include "host/window_input.h"
#include "shell/program.h"
#include "tests/ui/interaction_fixture.h"
#include "ui/command_abort.h"
#include "ui/interrupt_handlers.h"
#include "ui/key_input.h"
#include "ui/messages.h"

namespace {

using testing_support::DriverFunction;
using testing_support::kScriptEndMarker;
using testing_support::NextKeyRaw;
using ui::KeyCode;

class KeyReader : public testing_support::InteractionTest {};

std::vector<KeyCode> ReadAll() {
  std::vector<KeyCode> keys;
  for (KeyCode key = NextKeyRaw(); key != kScriptEndMarker; key = NextKeyRaw()) keys.push_back(key);
  return keys;
}

TEST_F(KeyReader, WhatKeysBecome) {
  struct Case {
    const char* script;
    KeyCode raw;
  };
  const Case cases[] = {
      {"a", 'a'},
      {"Z", 'Z'},
      {"{^I}", ui::kKeyTab},            // Tab reaches commands as 109h
      {"{RUBOUT}", ui::kKeyBackspace},  // Backspace stays 8
      {"{^C}", ui::kKeyCtrlC},
      {"{ENTER}", ui::kKeyEnter},
      {"{ESC}", ui::kKeyEsc},
      {"{^A}", 0x101},
      {"{F1}", 0x146},
      {"{SHIFT-F10}", 0x163},
      {"{BACK TAB}", 0x16E},
      {"{\\A}", 0x12C},
      {"{U}", ui::kKeyCursorUp},
      {"{^PGDN}", 0x177},
      {"{!KEY 00 4C}", ui::kKeyExtended},  // keypad 5: an extended key without a name
  };
  for (const Case& c : cases) {
    Script(c.script);
    EXPECT_EQ(NextKeyRaw(), c.raw) << c.script;
  }
  Script("a{F1}");
  EXPECT_EQ(ui::GetKey(), 'A');
  EXPECT_EQ(ui::GetKey(), 0x146);
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(KeyReader, BracesFromTheKeyboardHaveNoEffect) {
  Script("{!KEY 7b 1a}x{!KEY 7d 1b}{!KEY 7b 1a}y");
  EXPECT_EQ(ReadAll(), (std::vector<KeyCode>{'x', 'y'}));
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(KeyReader, BreakModeWithoutAMacroPassesOnlyPlainKeysUntilEnter) {
  player.capturing = true;
  player.Bind(0x146, "zzz");  // F1 has a macro; break mode must not start it
  Script("{MACROBREAK}");
  Script("{F1}{HOME}{\\A}{^I}{^A}");                   // 100h-179h: the bell, not returned
  Script("q{^C}{RUBOUT}{ESC}{L}{MACROBREAK}{ENTER}");  // passed on as they are
  Script("{F1}");                                      // after Enter: normal again
  EXPECT_EQ(ReadAll(), (std::vector<KeyCode>{'q', ui::kKeyCtrlC, ui::kKeyBackspace, ui::kKeyEsc,
                                             ui::kKeyCursorLeft, ui::kKeyMacroBreak, ui::kKeyEnter,
                                             'z', 'z', 'z'}));
  EXPECT_EQ(Bells(), 1u + 5u);  // entering break mode, then the five extended keys
  // Ctrl-Home itself is captured (a macro may hold a break); nothing typed in
  // break mode is; F1 after it is, and starts its macro.
  EXPECT_EQ(player.captured, (std::vector<KeyCode>{ui::kKeyMacroBreak, 0x146}));
}

TEST_F(KeyReader, BreakModeInAMacroLetsTheKeyboardFeedItUntilEnter) {
  player.Play("a{MACROBREAK}b");
  Script("typed{ENTER}");
  EXPECT_EQ(ReadAll(), (std::vector<KeyCode>{'a', 't', 'y', 'p', 'e', 'd', ui::kKeyEnter, 'b'}));
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(KeyReader, TwoButtonsAtOnceGiveTheLaterSlot) {
  struct Case {
    std::uint8_t mask;
    KeyCode key;
  };
  const Case cases[] = {
      {4 | 1, ui::kKeyEnter},    // middle and left: left
      {1 | 2, ui::kKeyEsc},      // left and right: right
      {4 | 1 | 2, ui::kKeyEsc},  // all three: right
      {4, ui::kKeyMiddleButton},
  };
  for (const Case& c : cases) {
    host::QueueScriptStep(host::ScriptButtons{c.mask});
    host::QueueScriptStep(host::ScriptButtons{0});  // releases give nothing
    EXPECT_EQ(ReadAll(), std::vector<KeyCode>{c.key}) << int{c.mask};
  }
}

TEST_F(KeyReader, LeftReleaseIsEnterOnlyWhenAsked) {
  Script("{!CLICK L}");
  EXPECT_EQ(ReadAll(), std::vector<KeyCode>{ui::kKeyEnter});
  ui::Input().LeftReleaseIsEnter = true;
  Script("{!CLICK L}{!CLICK R}");
  EXPECT_EQ(ReadAll(), (std::vector<KeyCode>{ui::kKeyEnter, ui::kKeyEnter, ui::kKeyEsc}));
}

TEST_F(KeyReader, MouseMotionBecomesCursorSteps) {
  struct Case {
    const char* name;
    bool invert_y;
    std::uint16_t threshold;
    int dx, dy;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {"right", false, 8, 17, 3, {ui::kKeyCursorRight, ui::kKeyCursorRight}},
      {"left", false, 8, -8, 0, {ui::kKeyCursorLeft}},
      {"towards the user is down", false, 8, 0, 9, {ui::kKeyCursorDown}},
      {"away from the user is up", false, 8, 2, -16, {ui::kKeyCursorUp, ui::kKeyCursorUp}},
      {"/Y: away from the user is down", true, 8, 0, -8, {ui::kKeyCursorDown}},
      {"/Y: towards the user is up", true, 8, 0, 8, {ui::kKeyCursorUp}},
      {"below the threshold", false, 8, 7, -7, {}},
      {"step of one unit: every count",
       false,
       1,
       3,
       0,
       {ui::kKeyCursorRight, ui::kKeyCursorRight, ui::kKeyCursorRight}},
  };
  for (const Case& c : cases) {
    ui::ClearMotion();
    ui::Input().InvertYSwitch = c.invert_y;
    ui::Input().MotionThreshold = c.threshold;
    host::QueueScriptStep(host::ScriptMouseMove{c.dx, c.dy});
    Script("{!WAIT 0}{!WAIT 0}{!WAIT 0}{!WAIT 0}");  // polls for the steps to come out
    EXPECT_EQ(ReadAll(), c.keys) << c.name;
  }
}

TEST_F(KeyReader, MotionStepTakesOneStepAndKeepsTheRest) {
  ui::Input().MotionThreshold = 4;
  host::AddMouseMotion(10, -3);
  EXPECT_EQ(ui::MotionStep(), ui::kKeyCursorRight);
  EXPECT_EQ(ui::Input().MotionX, 6);
  EXPECT_EQ(ui::Input().MotionY, 3);
  EXPECT_EQ(ui::MotionStep(), ui::kKeyCursorRight);
  EXPECT_EQ(ui::MotionStep(), 0);  // |2| < |3| but 3 / 4 = 0: nothing, nothing changes
  EXPECT_EQ(ui::Input().MotionX, 2);
  EXPECT_EQ(ui::Input().MotionY, 3);
}

TEST_F(KeyReader, WithoutAMouseButtonsAndMotionGiveNothing) {
  ui::Input().NoMouseSwitch = true;
  ui::ResetInput();
  EXPECT_FALSE(ui::Input().MousePresent);
  Script("{!CLICK L}{!MOVE 100 0}x");
  EXPECT_EQ(ReadAll(), std::vector<KeyCode>{'x'});
}

TEST_F(KeyReader, TimedWaitReturnsNoKeyOnceTheCountdownRunsOut) {
  ui::Input().TimedWait = true;
  driver.countdown = 3;
  Script("{!WAIT 0}{!WAIT 0}{!WAIT 0}{!WAIT 0}");  // four empty polls
  const std::uint64_t before = Ticks();
  EXPECT_EQ(NextKeyRaw(), ui::kNoKey);
  EXPECT_EQ(Ticks() - before, 3u);  // each empty poll let one tick pass
  Script("k");
  EXPECT_EQ(NextKeyRaw(), 'k');  // a key still comes first
}

TEST_F(KeyReader, MacroKeyNamesAndNesting) {
  player.Bind(0x146, "x{ENTER}");  // F1
  player.Play("{F1}y{^A}");
  EXPECT_EQ(ReadAll(), (std::vector<KeyCode>{'x', ui::kKeyEnter, 'y', 0x101}));
}

TEST_F(KeyReader, AnUnknownNameInAMacroAbandonsTheCommand) {
  player.Play("{NOSUCH}z");
  EXPECT_THROW(ui::GetKeyRaw(), ui::CommandAbort);
  EXPECT_EQ(driver.Texts().back(), "<<<Macro not found ERROR>>> NOSUCH");
  EXPECT_FALSE(ui::MacroPlaying());  // the error message's input reset stopped it
}

TEST_F(KeyReader, ANameCutShortByTheEndOfItsMacroDoesNotWaitForTheKeyboard) {
  player.Play("{ENT");
  Script("more{ENTER}");
  EXPECT_THROW(ui::GetKeyRaw(), ui::CommandAbort);
  EXPECT_EQ(driver.Texts().back(), "<<<Macro not found ERROR>>> ENT");
}

TEST_F(KeyReader, NestingStopsAt127Levels) {
  player.Bind(0x146, "{F1}x");  // calls itself before its end
  player.Play("{F1}");
  EXPECT_THROW(ui::GetKeyRaw(), ui::CommandAbort);
  EXPECT_EQ(driver.Texts().back(), "<<<Macro ERROR>>> Stack Overflow");
}

TEST_F(KeyReader, KeyboardKeysAreCapturedButMacroKeysAreNot) {
  player.capturing = true;
  player.Play("m");
  Script("k{F2}");
  EXPECT_EQ(ReadAll(), (std::vector<KeyCode>{'m', 'k', 0x147}));
  EXPECT_EQ(player.captured, (std::vector<KeyCode>{'k', 0x147}));
}

TEST_F(KeyReader, MacroEndIsNeverReturned) {
  Script("{MACROEND}");
  EXPECT_THROW(ui::GetKeyRaw(), ui::CommandAbort);
  EXPECT_EQ(player.end_captures, 1);

  ui::SetServices(nullptr);  // no macros at all: nothing can be capturing
  Script("{MACROEND}");
  EXPECT_THROW(ui::GetKeyRaw(), ui::CommandAbort);
  EXPECT_EQ(driver.Texts().back(), "<<<MACRO CAPTURE NOT RUNNING>>>");
}

TEST_F(KeyReader, PlaybackDelayFollowsEveryKeyAndKeepsTheCountdown) {
  ui::Input().PlaybackDelay = 5;
  driver.countdown = 77;  // someone's wait in progress
  player.Play("a{U}");
  std::uint64_t before = Ticks();
  EXPECT_EQ(NextKeyRaw(), 'a');
  EXPECT_EQ(Ticks() - before, 5u);
  EXPECT_EQ(driver.countdown, 77);
  ui::Input().DelayCursorKeys = false;
  before = Ticks();
  EXPECT_EQ(NextKeyRaw(), ui::kKeyCursorUp);
  EXPECT_EQ(Ticks() - before, 0u);
}

// Ctrl+Break, from the window or from a script, while the reader waits: one
// bell with "<<<Control Break>>>", and the 0000h key the break left in the
// buffer never reaches a command; what was typed after it does.
TEST_F(KeyReader, ControlBreakRingsOnceAndItsKeyIsNeverRead) {
  struct Case {
    const char* name;
    void (*send)();
  };
  const Case cases[] = {
      {"script", [] { testing_support::InteractionTest::Script("{!BREAK}x"); }},
      {"window",
       [] {
         host::PushHostKeyEvent({0x48, host::KeyTransition::kPress, host::kHostCtrl, false});
         host::PushHostKeyEvent({0x1B, host::KeyTransition::kPress, 0, false});  // x
         host::TakeWindowInput();
       }},
  };
  ui::InstallHandlers();
  for (const Case& c : cases) {
    const std::uint64_t bells = Bells();
    c.send();
    EXPECT_THROW(ui::GetKeyRaw(), ui::CommandAbort) << c.name;
    const std::vector<std::string> texts = driver.Texts();
    ASSERT_FALSE(texts.empty()) << c.name;
    EXPECT_EQ(texts.back(), "<<<Control Break>>>") << c.name;
    EXPECT_EQ(Bells() - bells, 1u) << c.name;
    EXPECT_FALSE(ui::Input().BreakRequested) << c.name;
    EXPECT_EQ(NextKeyRaw(), 'x') << c.name;
  }
  ui::RemoveHandlers();
}

TEST_F(KeyReader, DelayCountsTicksAndChecksBreakOnlyWhenAsked) {
  const std::uint64_t before = Ticks();
  ui::Delay(18, ui::BreakCheck::kOn);
  EXPECT_EQ(Ticks() - before, 18u);

  ui::Input().BreakRequested = true;
  ui::Delay(3, ui::BreakCheck::kOff);
  EXPECT_TRUE(ui::Input().BreakRequested);
  EXPECT_THROW(ui::Delay(3, ui::BreakCheck::kOn), ui::CommandAbort);

  // A driver without a countdown (GetTimer 0) does not wait at all.
  ui::Drivers().CurrentDriver = drivers::DoNothingDispatcher;
  const std::uint64_t later = Ticks();
  ui::Delay(50, ui::BreakCheck::kOff);
  EXPECT_EQ(Ticks() - later, 0u);
}

TEST_F(KeyReader, HandlersSetRequestsAndComeOffAgain) {
  struct Printer : ui::ProgramServices {
    int printed = 0;
    void PrintScreen() override { ++printed; }
  } printer;
  player.others = &printer;
  const int& printed = printer.printed;
  ui::InstallHandlers();
  EXPECT_TRUE(host::BreakChecking());
  Script("{!PRTSC}x");
  EXPECT_EQ(NextKeyRaw(), 'x');  // printed before the next key is read
  EXPECT_EQ(printed, 1);
  EXPECT_FALSE(ui::Input().PrintScreenRequested);

  EXPECT_THROW(host::RaiseInterrupt(host::Interrupt::kCriticalError), ui::CommandAbort);
  EXPECT_EQ(driver.Texts().back(), "<<<Critical Error>>> can not recover");

  ui::RemoveHandlers();
  host::RaiseInterrupt(host::Interrupt::kControlBreak);
  EXPECT_FALSE(ui::Input().BreakRequested);
  EXPECT_EQ(host::GetInterruptVector(host::Interrupt::kCriticalError).handler, nullptr);
}

TEST_F(KeyReader, ResetInputClearsTheStateAndAsksTheOthers) {
  struct View : ui::ProgramServices {
    int snaps = 0, prompt_lines = 0;
    void SetCursorStep() override { ++snaps; }
    void RefreshMacroPromptsLine() override { ++prompt_lines; }
    std::uint16_t MotionThreshold() override { return 2; }
  } view;
  player.others = &view;
  const int& snaps = view.snaps;
  const int& prompt_lines = view.prompt_lines;
  ui::InputState& input = ui::Input();
  input.MacroBreakMode = input.TimedWait = input.LeftReleaseIsEnter = true;
  input.BreakRequested = input.PrintScreenRequested = true;
  input.MacrosEnabled = false;
  input.PlaybackDelay = 9;
  input.CursorRepeat = 200;
  input.MotionX = 5;
  player.Play("abc");
  player.capturing = true;

  ui::ResetInput();
  EXPECT_FALSE(input.MacroBreakMode || input.TimedWait || input.LeftReleaseIsEnter ||
               input.BreakRequested || input.PrintScreenRequested);
  EXPECT_TRUE(input.MacrosEnabled);
  EXPECT_EQ(input.PlaybackDelay, 0);
  EXPECT_EQ(input.CursorRepeat, 40);
  EXPECT_EQ(input.MotionX, 0);
  EXPECT_EQ(input.MotionThreshold, 2);
  EXPECT_FALSE(ui::MacroPlaying());
  EXPECT_FALSE(ui::MacroCapturing());
  EXPECT_EQ(driver.Count(DriverFunction::kSetNormalMode), 1u);
  EXPECT_EQ(snaps, 1);
  EXPECT_EQ(prompt_lines, 1);

  // The library editor does not snap its cursor on a reset.
  ui::Ui().profile = shell::kParsmithProfile.interaction;
  ui::ResetInput();
  EXPECT_EQ(snaps, 1);
  EXPECT_EQ(prompt_lines, 2);
}

TEST_F(KeyReader, WaitKeyOrButtonTellsWhatCame) {
  Script("q{F3}{!CLICK R}");
  EXPECT_EQ(ui::WaitKeyOrButton(), 'q');
  EXPECT_EQ(ui::WaitKeyOrButton(), 0x3D);  // the scan code of F3
  const ui::KeyOrButton button = ui::WaitForKeyOrButton();
  EXPECT_EQ(button.kind, ui::KeyOrButton::Kind::kButton);
  EXPECT_EQ(button.value, 2);  // the right button's slot
}

TEST_F(KeyReader, ErrorMessagesRingAndPauseByTheOption) {
  struct Case {
    bool bell_option;
    std::uint64_t bells;
    std::uint64_t ticks;
  };
  for (const Case& c : {Case{true, 1, 18}, Case{false, 0, 20}}) {
    ui::Ui().options.ErrorBell = c.bell_option;
    const std::uint64_t bells = Bells(), ticks = Ticks();
    ui::ShowError("<<<ERROR>>> Tag does not exist");
    EXPECT_EQ(Bells() - bells, c.bells);
    EXPECT_EQ(Ticks() - ticks, c.ticks);
    EXPECT_EQ(driver.Texts().back(), "<<<ERROR>>> Tag does not exist");
  }
  // The error bell keeps quiet while a macro plays.
  ui::Ui().options.ErrorBell = true;
  player.Play("x");
  const std::uint64_t bells = Bells();
  ui::ErrorBell(ui::BellPause::kNone);
  EXPECT_EQ(Bells(), bells);
}

TEST_F(KeyReader, NoticesPauseAndLookForBreak) {
  const std::uint64_t ticks = Ticks();
  ui::ShowNotice("<<<New Worksheet>>>");
  EXPECT_EQ(Ticks() - ticks, 25u);
  ui::Input().BreakRequested = true;
  EXPECT_THROW(ui::InfoPause(), ui::CommandAbort);
}

}  // namespace
