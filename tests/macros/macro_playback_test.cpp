// Playback through the real key reader and command loop: nesting and its
// limit, empty bodies, the playback commands, break mode, the keys only a
// playing macro uses, and definitions removed while they play.
#include "macro_fixture.h"
#include "ui/key_script.h"
#include "view/viewport.h"

namespace macros_test {
namespace {

using ui::KeyCode;
using Keys = std::vector<KeyCode>;

class Playback : public MacroTest {};

TEST_F(Playback, AFileDefinitionOpensZoomAndTakesItsFirstItem) {
  ASSERT_TRUE(ReadText("{F1}=Z{ENTER}{}").success);
  view::View().Scale = 2;
  view::View().CursorX = 800;
  view::View().CursorY = 600;
  Script("{F1}");
  RunLoop();
  // Center at scale 2: the scale kept, the sheet's whole width in view.
  EXPECT_EQ(view::View().Scale, 2);
  EXPECT_EQ(view::View().WindowXMin, 0);
  EXPECT_EQ(view::View().WindowXMax, 1000);
  EXPECT_GT(driver.FullRedraws(), 0u);
}

TEST_F(Playback, AMacroKeyInABodyPlaysOneLevelDeeper) {
  ASSERT_TRUE(ReadText("{F1}=ab{}{F2}={F1}c{}").success);
  Script("{F2}");
  EXPECT_EQ(ui::GetKeyRaw(), 'a');
  EXPECT_EQ(ui::Services().MacroDepth(), 2);
  EXPECT_EQ(ReadKeys(), (Keys{'b', 'c'}));
  EXPECT_EQ(ui::Services().MacroDepth(), 0);
}

TEST_F(Playback, AMacroCallingItselfStopsAtTheLevelLimit) {
  // Calling itself after a key, and as its last key: both nest.
  for (const char* file : {"{F1}=x{F1}{}", "{F1}={F1}{}"}) {
    UseBuffer(8192);
    ASSERT_TRUE(ReadText(file).success);
    Script("{F1}");
    bool aborted = false;
    const Keys keys = ReadKeys(&aborted);
    EXPECT_TRUE(aborted) << file;
    EXPECT_TRUE(Shown("<<<Macro ERROR>>> Stack Overflow")) << file;
    const auto xs = static_cast<std::size_t>(std::count(keys.begin(), keys.end(), KeyCode{'x'}));
    EXPECT_EQ(xs, std::string_view(file) == "{F1}=x{F1}{}" ? 127u : 0u) << file;
    EXPECT_EQ(ui::Services().MacroDepth(), 0) << file;
  }
}

TEST_F(Playback, BlanksOnlyAndEmptyBodies) {
  ASSERT_TRUE(ReadText("{F1}=  {}{F2}={}").success);
  Script("{F1}q{F2}r");
  EXPECT_EQ(ReadKeys(), (Keys{' ', ' ', 'q', 'r'}));
}

TEST_F(Playback, KeyNamesAndCursorStepsInAnyCase) {
  ASSERT_TRUE(ReadText("{F1}={enter}{u}{D}{^a}{BACK TAB}{}").success);
  Script("{F1}");
  EXPECT_EQ(ReadKeys(), (Keys{ui::kKeyEnter, ui::kKeyCursorUp, ui::kKeyCursorDown, 0x101, 0x16E}));
}

TEST_F(Playback, TheDelayFollowsEveryKeyAndCursorStepsOnlyWhenAsked) {
  ASSERT_TRUE(ReadText("{F1}={#}12.{+}ab{,}{U}c{.}{D}{}").success);
  Script("{F1}");
  EXPECT_EQ(ReadKeys(), (Keys{'a', 'b', ui::kKeyCursorUp, 'c', ui::kKeyCursorDown}));
  EXPECT_EQ(TimerSetTo(12), 4u);  // a, b, c and the step down; not the step up
  EXPECT_TRUE(ui::Input().ShowDuringMacro);
  EXPECT_EQ(ui::Input().PlaybackDelay, 12);  // in force after the macro
}

TEST_F(Playback, DelayCommands) {
  struct Case {
    const char* body;
    std::uint8_t delay;
    bool shown;
  };
  const Case cases[] = {
      {"{+}", 6, true},             // the start value of DelayValue
      {"{#}300.{+}", 44, true},     // modulo 256
      {"{#}1x2.{+}", 12, true},     // other characters before "." skipped
      {"{+}{-}", 0, false},         // off again
      {"{#}9.{+}{|}", 0, true},     // kept aside
      {"{#}9.{+}{|}{=}", 9, true},  // and back
      {"{#}9.{+}{|}{-}{=}", 9, false},
  };
  for (const Case& c : cases) {
    UseBuffer(8192);
    ui::ResetInput();
    ui::Input().ShowDuringMacro = false;
    ASSERT_TRUE(ReadText("{F1}=" + std::string(c.body) + "k{}").success);
    Script("{F1}");
    EXPECT_EQ(ReadKeys(), Keys{'k'}) << c.body;
    EXPECT_EQ(ui::Input().PlaybackDelay, c.delay) << c.body;
    EXPECT_EQ(ui::Input().ShowDuringMacro, c.shown) << c.body;
  }
}

TEST_F(Playback, MenusShowWhileAMacroPlaysOnlyWithScreenOutputOn) {
  struct Case {
    const char* file;
    bool shown;
  };
  const Case cases[] = {
      {"{F1}={-}Z{ESC}k{}", false},
      {"{F1}={+}Z{ESC}k{}", true},
      {"{F1}={+}{-}Z{ESC}k{}", false},
  };
  for (const Case& c : cases) {
    UseBuffer(8192);
    driver.Clear();
    ASSERT_TRUE(ReadText(c.file).success);
    Script("{F1}");
    RunLoop();
    EXPECT_EQ(Shown("Center ( 1)"), c.shown) << c.file;
  }
}

TEST_F(Playback, AWaitHidesTheCursorForItsTicks) {
  ASSERT_TRUE(ReadText("{F1}={&}40.k{}").success);
  Script("{F1}");
  EXPECT_EQ(ReadKeys(), Keys{'k'});
  EXPECT_EQ(TimerSetTo(40), 1u);
}

TEST_F(Playback, TheRedrawCommandIsTheSchematicEditorsOnly) {
  ASSERT_TRUE(ReadText("{F1}={~}k{}").success);
  Script("{F1}");
  EXPECT_EQ(ReadKeys(), Keys{'k'});
  EXPECT_EQ(driver.FullRedraws(), 1u);

  UseBuffer(8192, {.screen_redraw_command = false});
  ASSERT_TRUE(ReadText("{F1}={~}k{}").success);
  Script("{F1}");
  bool aborted = false;
  EXPECT_EQ(ReadKeys(&aborted), Keys{});
  EXPECT_TRUE(aborted);
  EXPECT_TRUE(Shown("<<<Macro not found ERROR>>> ~"));
}

TEST_F(Playback, AnUnknownNameEndsPlaybackAndTheCommand) {
  ASSERT_TRUE(ReadText("{F1}=a{NOSUCH}b{}").success);
  Script("{F1}z");
  bool aborted = false;
  EXPECT_EQ(ReadKeys(&aborted), Keys{'a'});
  EXPECT_TRUE(aborted);
  EXPECT_TRUE(Shown("<<<Macro not found ERROR>>> NOSUCH"));
  EXPECT_EQ(ui::Services().MacroDepth(), 0);
}

TEST_F(Playback, ABreakLetsTheUserTypeUntilEnter) {
  ASSERT_TRUE(ReadText("{F1}=a{MACROBREAK}b{}").success);
  Script("{F1}NAME.SCH{ENTER}");
  EXPECT_EQ(ReadKeys(), (Keys{'a', 'N', 'A', 'M', 'E', '.', 'S', 'C', 'H', ui::kKeyEnter, 'b'}));
}

TEST_F(Playback, TheLastKeyOfAMacroStillPausesResetsTheViewOrOpensACaption) {
  ASSERT_TRUE(ReadText("{F1}=?{}{F2}=%{}{F3}='{}").success);
  Script("{F1}x");  // the pause ends with the next key
  RunLoop();
  EXPECT_TRUE(Shown("::: Press any key to continue :::"));

  view::View().Scale = 5;
  view::View().CursorX = 500;
  Script("{F2}");
  RunLoop();
  EXPECT_EQ(view::View().Scale, 1);
  EXPECT_EQ(view::View().CursorX, 10);
  EXPECT_EQ(view::View().CursorY, 20);

  driver.Clear();
  Script("{F3}hi'");  // the caption opened by the macro, typed and closed by the user
  RunLoop();
  EXPECT_TRUE(Shown("hi"));
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(Playback, DeletingADefinitionMovesThePlayingLevels) {
  ASSERT_TRUE(ReadText("{F2}=xyz{}{F1}=ab{}").success);
  Script("{F1}");
  EXPECT_EQ(ui::GetKeyRaw(), 'a');
  macros::DeleteBinding(State(), kIndexF2);  // lies before F1's text
  EXPECT_EQ(Text(), "{F1}=ab{}");
  EXPECT_EQ(State().buffer.MacroBinding[kIndexF1], 0u);
  EXPECT_EQ(ui::GetKeyRaw(), 'b');
  EXPECT_EQ(ui::Services().MacroDepth(), 0);

  // The playing macro itself removed: its playback ends there.
  ASSERT_TRUE(ReadText("{F3}=pqr{}").success);
  Script("{F3}k");
  EXPECT_EQ(ui::GetKeyRaw(), 'p');
  macros::DeleteBinding(State(), kIndexF3);
  EXPECT_EQ(ReadKeys(), Keys{'k'});
  EXPECT_EQ(Text(), "{F1}=ab{}");
}

TEST_F(Playback, AMacroDeletingItsOwnCallerThroughTheMacroCommand) {
  // F1 deletes F2 (stored before it) with the Macro command and goes on.
  ASSERT_TRUE(ReadText("{F2}=xyz{}{F1}=MD{F2}{ENTER}%{}").success);
  view::View().Scale = 5;
  Script("{F1}");
  RunLoop();
  EXPECT_EQ(Text(), "{F1}=MD{F2}{ENTER}%{}");
  EXPECT_EQ(view::View().Scale, 1);  // "%" was read after the deletion
}

TEST_F(Playback, KeyScriptsAndBodiesReadTheSameWordsAsTheSameKeys) {
  for (const char* word : {"x", " ", "{ENTER}", "{enter}", "{ESC}", "{U}", "{d}", "{L}", "{r}",
                           "{F3}", "{^A}", "{BACK TAB}", "{\\Z}", "{SHIFT-F10}", "{^PGDN}"}) {
    UseBuffer(8192);
    Script(word);
    const Keys typed = ReadKeys();
    ASSERT_TRUE(ReadText("{F1}=" + std::string(word) + "{}").success) << word;
    Script("{F1}");
    EXPECT_EQ(ReadKeys(), typed) << word;
    EXPECT_EQ(typed.size(), 1u) << word;
  }
  // The playback commands are no keys a person types.
  for (const char* command : {"{+}", "{-}", "{#}", "{&}", "{~}", "{|}", "{=}", "{.}", "{,}"}) {
    const ui::KeyScriptResult script = ui::ParseKeyScript(command);
    EXPECT_FALSE(script.ok) << command;
    EXPECT_NE(script.error.find("playback command"), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace macros_test

namespace macros_test {
namespace {

TEST(MacroStateAtStart, NothingIsBoundBeforeABufferIsGiven) {
  const macros::MacroState state;
  for (const std::uint32_t binding : state.buffer.MacroBinding)
    EXPECT_EQ(binding, macros::kUnbound);
  EXPECT_EQ(state.buffer.MacroFill, 0u);
}

}  // namespace
}  // namespace macros_test
