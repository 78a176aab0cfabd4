// Capture through the Macro command and the real key reader: what is
// recorded, how a capture ends, the key-choosing prompt, a full buffer, and
// the other items of the Macro list.
#include "macro_fixture.h"
#include "shell/conditions.h"
#include "shell/program.h"
#include "tests/ui/stdout_capture.h"
#include "ui/interrupt_handlers.h"
#include "view/viewport.h"

namespace macros_test {
namespace {

class Capture : public MacroTest {};

TEST_F(Capture, EndedWithMStoresExactlyTheKeysBetween) {
  // k: no command (the bell); keypad 5 has no name; ^A: a control key.
  Script("MC{F3}{ENTER}{U}{R}k{!KEY 00 4C}{^A}M");
  RunLoop();
  EXPECT_EQ(Text(), "{F3}={U}{R}k{?}{^A}{}");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF3], 0u);
  EXPECT_FALSE(State().Capturing);
  EXPECT_TRUE(Shown("Capture macro?\x7F"));
  EXPECT_TRUE(Shown("Capture macro?F3\x7F"));
  EXPECT_TRUE(Shown("<macro>"));
}

TEST_F(Capture, EndedFromTheMainMenuClosesThatMenuOnPlayback) {
  // Enter, then down the menu to "Macro" (the eleventh item), Enter.
  Script("MC{F3}{ENTER}k{ENTER}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{ENTER}");
  RunLoop();
  EXPECT_EQ(Text(), "{F3}=k{ENTER}{D}{D}{D}{D}{D}{D}{D}{D}{D}{D}{ENTER}{esc}{}");
}

TEST_F(Capture, EndedWithTheMacroEndKey) {
  Script("MC{F3}{ENTER}kx{MACROEND}");
  RunLoop();
  EXPECT_EQ(Text(), "{F3}=kx{}");
  EXPECT_TRUE(Shown("<<<MACRO END>>>"));
  driver.Clear();
  Script("{MACROEND}");
  RunLoop();
  EXPECT_TRUE(Shown("<<<MACRO CAPTURE NOT RUNNING>>>"));
  EXPECT_EQ(Text(), "{F3}=kx{}");
}

TEST_F(Capture, AnErrorDuringCaptureDiscardsThePartialDefinition) {
  ASSERT_TRUE(ReadText("{F1}=a{}").success);
  ui::InstallHandlers();
  Script("MC{F3}{ENTER}k{!BREAK}");
  RunLoop();
  ui::RemoveHandlers();
  EXPECT_EQ(Text(), "{F1}=a{}");
  EXPECT_FALSE(State().Capturing);
}

TEST_F(Capture, TheKeyPromptRefusesKeysThatCannotBeBoundAndGoesBackOnBackspace) {
  Script("MCa{U}{F4}{RUBOUT}{\\Z}{ENTER}xM");
  RunLoop();
  EXPECT_TRUE(Shown("Key can not be defined as macro"));
  EXPECT_TRUE(Shown("Capture macro?F4\x7F"));
  EXPECT_EQ(Text(), "{\\Z}=x{}");
  // Esc at the prompt, and Esc after the name, define nothing.
  Script("MC{ESC}MC{F5}{ESC}");
  RunLoop();
  EXPECT_EQ(Text(), "{\\Z}=x{}");
  EXPECT_FALSE(State().Capturing);
}

TEST_F(Capture, MacroKeysDoNotStartWhileTheKeyIsChosen) {
  ASSERT_TRUE(ReadText("{F3}=Z{}").success);
  Script("MC{F3}{ENTER}kM");
  RunLoop();
  EXPECT_EQ(Text(), "{F3}=k{}");
}

TEST_F(Capture, RedefiningAKeyReplacesItsDefinitionAndFreesItsSpace) {
  ASSERT_TRUE(ReadText("{F1}=aaaa{}{F2}=b{}").success);
  Script("MC{F1}{ENTER}kM");
  RunLoop();
  EXPECT_EQ(Text(), "{F2}=b{}{F1}=k{}");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF2], 0u);
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF1], 8u);
  // The Conditions report's free macro buffer follows.
  shell::Shell().macro_capacity_bytes = 8192;
  EXPECT_EQ(shell::CurrentConditions().free_macro_bytes, 8192u - 16u);
}

TEST_F(Capture, DeletingAKeyWithoutAMacroDoesNothing) {
  ASSERT_TRUE(ReadText("{F1}=a{}").success);
  Script("MD{F9}{ENTER}");
  RunLoop();
  EXPECT_EQ(Text(), "{F1}=a{}");
  EXPECT_EQ(Bells(), 0u);
  Script("MD{F1}{ENTER}");
  RunLoop();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF1], macros::kUnbound);
}

TEST_F(Capture, AFullBufferKeepsTheEarlierDefinitions) {
  UseBuffer(24);
  ASSERT_TRUE(ReadText("{F1}=abc{}").success);  // 10 bytes
  Script("MC{F3}{ENTER}kkkkkkkkkkkkkkkkM");
  RunLoop();
  EXPECT_TRUE(Shown(macros::kBufferFullMessage));
  EXPECT_EQ(Text(), "{F1}=abc{}");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF3], macros::kUnbound);
  EXPECT_FALSE(State().Capturing);
  // No room even for the name: refused at once.
  UseBuffer(4);
  Script("MC{F3}{ENTER}");
  RunLoop();
  EXPECT_FALSE(State().Capturing);
  EXPECT_EQ(Text(), "");
}

TEST_F(Capture, InitializeErasesEverythingOnlyOnYes) {
  ASSERT_TRUE(ReadText("{F1}=a{}").success);
  Script("MI{ENTER}");  // No is highlighted first
  RunLoop();
  EXPECT_EQ(Text(), "{F1}=a{}");
  Script("MIY");
  RunLoop();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF1], macros::kUnbound);
}

TEST_F(Capture, ListNamesTheBoundKeysInColumnsOfTwelve) {
  Script("ML");
  RunLoop();
  EXPECT_TRUE(Shown(macros::kNoMacros));

  ASSERT_TRUE(ReadText("{\\Z}=a{}{F1}=b{}{^PGDN}=c{}").success);
  testing_support::StdoutCapture output;
  Script("ML{ENTER}");
  RunLoop();
  EXPECT_EQ(output.Text(), std::string("\\Z") + std::string(10, ' ') + "F1" + std::string(10, ' ') +
                               "^PGDN" + std::string(7, ' ') + "\r\ntype any key to continue...\r");
}

}  // namespace
}  // namespace macros_test

namespace macros_test {
namespace {

TEST_F(Capture, MouseStepsTakenWithACursorKeyAreRecordedToo) {
  Script("MC{F3}{ENTER}");
  RunLoop();
  ASSERT_TRUE(State().Capturing);
  // A cursor key (recorded by the reader, not here) finds motion for three
  // more steps right pending: the viewport takes them and records them.
  ui::Input().MotionThreshold = 8;
  ui::Input().MotionX = 24;
  ASSERT_TRUE(view::MoveCursorKey(ui::kKeyCursorRight));
  EXPECT_EQ(Text(), "{F3}={R}{R}{R}");
}

}  // namespace
}  // namespace macros_test
