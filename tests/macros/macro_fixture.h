// The stage for keystroke macro tests: the worksheet editor's stage (a
// recording driver, key scripts through the real keyboard and key reader,
// the schematic editor's services, which hold the real macros), a macro
// buffer of a chosen size, the schematic editor's command loop with Macro
// on M, and a folder where DOS names resolve.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/input_script.h"
#include "macros/macro_capture.h"
#include "macros/macro_command.h"
#include "macros/macro_file.h"
#include "macros/macro_state.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "shell/worksheet_editor.h"
#include "tests/support/temporary_folder.h"
#include "tests/worksheet/support/stage.h"
#include "ui/command_abort.h"
#include "ui/key_input.h"

namespace macros_test {

using worksheet_test::DriverFunction;
using worksheet_test::ScriptEnded;

inline constexpr ui::KeyCode kF1 = 0x146;
inline constexpr ui::KeyCode kF2 = 0x147;
inline constexpr ui::KeyCode kF3 = 0x148;
inline constexpr std::size_t kIndexF1 = 0x46;
inline constexpr std::size_t kIndexF2 = 0x47;
inline constexpr std::size_t kIndexF3 = 0x48;

class MacroTest : public worksheet_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // A scripted session: a poll of an empty keyboard ends the test.
    host::QueueScriptStep(host::ScriptWait{0});
    StartNewWorksheet();
    UseBuffer(8192);
    shell::RegisterWorksheetCommands();
    shell::SetTreskCommand('M', macros::MacroCommand);
    shell::PrepareCommandLoop(shell::TreskLoopProgram());
  }

  void UseBuffer(std::size_t capacity, macros::MacroProfile profile = {}) {
    buffer_.assign(capacity, 0);
    macros::ResetMacroState(buffer_, profile);
  }

  static macros::MacroState& State() { return macros::Macros(); }
  static std::string Text() { return std::string(State().buffer.Text()); }

  // Reads a macro file's text into the buffer.
  static macros::MacroReadResult ReadText(std::string_view file) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    return macros::ReadMacroDefinitions(State(), std::span(bytes, file.size()));
  }

  // The command loop until the script runs out.
  static void RunLoop() { EXPECT_THROW(shell::RunCommandLoop(), ScriptEnded); }

  // The keys the reader returns until the script runs out or an abort.
  static std::vector<ui::KeyCode> ReadKeys(bool* aborted = nullptr) {
    std::vector<ui::KeyCode> keys;
    try {
      for (;;) keys.push_back(ui::GetKeyRaw());
    } catch (const ScriptEnded&) {
    } catch (const ui::CommandAbort&) {
      if (aborted != nullptr) *aborted = true;
    }
    return keys;
  }

  bool Shown(std::string_view text) const {
    const auto texts = driver.PromptTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::size_t TimerSetTo(std::int16_t ticks) const {
    const auto calls = driver.Of(DriverFunction::kSetTimer);
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) {
      return c.words == std::vector<std::int16_t>{ticks};
    }));
  }

  testing_support::TestFolder folder_;

 private:
  std::vector<std::uint8_t> buffer_;
};

}  // namespace macros_test
