// A stage for the worksheet editor's tests: emulated memory with an empty
// worksheet list, a display driver that records every call, key scripts fed
// through the real keyboard and key reader, and the sheet sizes of the
// default installation (A: 1000 x 750 world units ... E: 4300 x 3300).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "drivers/common/driver_interface.h"

namespace worksheet_test {

using drivers::DriverFunction;

struct DriverCall {
  DriverFunction function;
  std::vector<std::int16_t> words;  // the word arguments, signed
  std::string text;                 // for the text functions
};

class RecordingDriver {
 public:
  static RecordingDriver& Get();
  void Install();
  void Uninstall();
  void Clear() { calls.clear(); }

  std::size_t Count(DriverFunction function) const;
  std::vector<DriverCall> Of(DriverFunction function) const;
  // Texts of DrawText and DrawTextRel, in order (prompt line and lists).
  std::vector<std::string> PromptTexts() const;
  // The calls that put something on the screen.
  std::size_t DrawingCalls() const;
  // Full redraws of the worksheet: each sets the window to the whole
  // drawing area below the prompt line (0, 0, 639, 339) before clearing it.
  std::size_t FullRedraws() const;

  std::vector<DriverCall> calls;
};

// Thrown when the program waits for a key after the script ran out.
struct ScriptEnded {};

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues keys in the syntax of key scripts ("Z{ENTER}", "{ESC}", "J{D}").
  static void Script(std::string_view text);
  static std::size_t KeysLeft();
  // Bells rung since SetUp.
  std::uint64_t Bells() const;
  // A new worksheet (size A, scale 1) with the driver's record cleared.
  static void StartNewWorksheet();

  RecordingDriver& driver = RecordingDriver::Get();

 private:
  std::uint64_t bells_at_start_ = 0;
};

// The five sizes of the default installation.
void InstallDefaultSizes();

}  // namespace worksheet_test
