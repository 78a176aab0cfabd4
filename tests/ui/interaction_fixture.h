// A stage for the interaction framework: a display driver that records what
// it is asked to do (and keeps a real countdown on the timer tick), key
// scripts fed through the real keyboard and reader, and a macro player that
// plays texts, so tests see exactly what a user would have caused.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/input_script.h"
#include "host/keyboard.h"
#include "host/machine.h"
#include "host/mouse.h"
#include "host/timer.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/key_script.h"
#include "ui/painter.h"
#include "ui/program_services.h"

namespace testing_support {

using drivers::DriverFunction;

// What one driver call carried: the words, and the text for the text
// functions.
struct DriverCall {
  DriverFunction function;
  std::vector<std::uint16_t> words;
  std::string text;
};

class RecordingDriver {
 public:
  static RecordingDriver& Get();

  void Install();
  void Uninstall();
  void Clear() { calls.clear(); }

  std::vector<DriverCall> calls;
  std::uint16_t countdown = 0;
  std::uint16_t max_x = 639;
  std::uint16_t max_y = 349;

  std::size_t Count(DriverFunction function) const;
  // The texts of DrawText / DrawTextRel calls, in order.
  std::vector<std::string> Texts() const;
  // Calls that put pixels on the screen.
  std::size_t DrawingCalls() const;
  const DriverCall* Last(DriverFunction function) const;
};

// Thrown when the program polls the keyboard after the script ran out.
struct ScriptEnded {};

// The macro player of the tests: each text is played item by item, "{"
// starting a key name; keys bound with Bind start their text one level
// deeper. Keys given to capture are recorded. It is the program's services
// during a test; everything besides the macros goes to `others` (a test's
// own services), do-nothing while that is empty.
class TextMacroPlayer : public ui::ProgramServices {
 public:
  static TextMacroPlayer& Get();
  void Install();
  void Play(const std::string& text);
  void Bind(ui::KeyCode key, const std::string& text) { bindings[key] = text; }

  struct Level {
    std::string text;
    std::size_t position = 0;
  };
  std::vector<Level> levels;
  std::map<ui::KeyCode, std::string> bindings;
  std::vector<ui::KeyCode> captured;
  bool capturing = false;
  int end_captures = 0;
  int resets = 0;
  ui::ProgramServices* others = nullptr;

  std::uint8_t MacroDepth() override;
  ui::MacroItem NextMacroItem() override;
  bool MacroBound(ui::KeyCode key) override;
  void StartMacro(ui::KeyCode key) override;
  bool MacroCapturing() override;
  void CaptureKey(ui::KeyCode key) override;
  bool EndCapture() override;
  void ResetMacros() override;

  std::uint16_t MotionThreshold() override { return Others().MotionThreshold(); }
  void SetCursorStep() override { Others().SetCursorStep(); }
  void RefreshMacroPromptsLine() override { Others().RefreshMacroPromptsLine(); }
  void PrintScreen() override { Others().PrintScreen(); }
  void CloseRequested() override { Others().CloseRequested(); }
  void ReinitialiseDisplay() override { Others().ReinitialiseDisplay(); }
  void RedrawScreen() override { Others().RedrawScreen(); }
  bool DrawObjects() override { return Others().DrawObjects(); }
  void RefreshCoordinates() override { Others().RefreshCoordinates(); }
  bool CommandCursorKey(ui::KeyCode key) override { return Others().CommandCursorKey(key); }
  bool CommonCommand(ui::KeyCode key) override { return Others().CommonCommand(key); }
  bool CursorAndViewKey(ui::KeyCode key) override { return Others().CursorAndViewKey(key); }
  bool WorksheetModified() override { return Others().WorksheetModified(); }
  void RefreshTitleDate() override { Others().RefreshTitleDate(); }
  void CloseOpenWorksheetFile() override { Others().CloseOpenWorksheetFile(); }
  void RedrawAfterAbort() override { Others().RedrawAfterAbort(); }
  void CursorOff() override { Others().CursorOff(); }
  void CursorOn() override { Others().CursorOn(); }
  ui::CaptionPlace CaptionStart() override { return Others().CaptionStart(); }
  void PlaceCursor(std::int16_t x, std::int16_t y) override { Others().PlaceCursor(x, y); }
  void ResetView() override { Others().ResetView(); }
  void RemoveHandlers() override { Others().RemoveHandlers(); }
  std::uint32_t MacroBufferFill() override { return Others().MacroBufferFill(); }

 private:
  ui::ProgramServices& Others();
  ui::ProgramServices nothing_;
};

class InteractionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues a key script (the syntax of RACOD_KEYS).
  static void Script(std::string_view text);
  // Bells rung since SetUp.
  std::uint64_t Bells() const { return host::BellCount() - bells_at_start_; }
  std::uint64_t Ticks() const { return host::TicksDelivered() - ticks_at_start_; }

  RecordingDriver& driver = RecordingDriver::Get();
  TextMacroPlayer& player = TextMacroPlayer::Get();

 private:
  std::uint64_t bells_at_start_ = 0;
  std::uint64_t ticks_at_start_ = 0;
};

// The next key, or the end of the script as a marker value.
inline constexpr ui::KeyCode kScriptEndMarker = 0xFFFE;
ui::KeyCode NextKeyRaw();

}  // namespace testing_support
