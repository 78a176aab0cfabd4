// The single key reader: a playing keystroke macro, the keyboard, the mouse
// buttons and the mouse motion merged into one stream of key codes, with the
// Control-Break and Print Screen requests, timed waits and the input reset.
//
// Keystroke macros plug in through the program's services
// (ui/program_services.h): the reader asks them for the next item of a
// playing macro, hands them every keyboard key for capture, and asks them
// whether a key has a macro bound to it. A program without macros never
// plays one and captures nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/key_names.h"

namespace ui {

inline constexpr std::uint8_t kMaxMacroDepth = 127;
inline constexpr std::uint16_t kListMotionThreshold = 10;  // while a pop-up list is open

struct InputState {
  // "/M": the mouse is never looked for. "/Y": vertical motion inverted.
  bool NoMouseSwitch = false;
  bool InvertYSwitch = false;
  bool MousePresent = false;

  // Button slots in the order they are examined: middle, left, right.
  std::array<bool, 3> ButtonDown{};
  // Mouse motion not yet turned into cursor steps; Y grows upward.
  std::int16_t MotionX = 0;
  std::int16_t MotionY = 0;
  std::uint16_t MotionThreshold = 8;
  // Cursor steps one cursor key may take from pending motion.
  std::uint16_t CursorRepeat = 40;

  bool MacroBreakMode = false;  // the keyboard feeds a playing macro until Enter
  bool MacrosEnabled = true;    // keys bound to macros start them
  bool TimedWait = false;       // no key and the countdown at 0: FFFFh
  bool LeftReleaseIsEnter = false;
  bool BreakRequested = false;
  bool PrintScreenRequested = false;
  bool HandlersInstalled = false;

  // Playback settings of keystroke macros that the reader applies.
  std::uint8_t PlaybackDelay = 0;  // ticks after every key while not 0
  bool DelayCursorKeys = true;     // the delay follows cursor moves too
  bool ShowDuringMacro = false;    // prompts and menus shown while a macro plays
  // The key last returned came from a playing macro's text (possibly its
  // last key, which ends the macro): the command loop's caption, pause and
  // view reset follow such keys.
  bool KeyFromMacro = false;
};

InputState& Input();

// What a playing macro yields for one step of its text.
enum class MacroItemKind : std::uint8_t {
  kNothing,    // a control command: no key
  kKey,        // a character or a cursor code
  kNameStart,  // "{" that starts a key name; the name follows as keys
};
struct MacroItem {
  MacroItemKind kind = MacroItemKind::kNothing;
  KeyCode key = 0;
};

bool MacroPlaying();
// A playing macro named a key that does not exist: "<<<Macro not found
// ERROR>>> " and the name, then back to the command loop.
[[noreturn]] void MacroNameNotFound(std::string_view name);
bool MacroCapturing();

// The next key exactly as read.
KeyCode GetKeyRaw();
// GetKeyRaw with a to z turned into A to Z.
KeyCode GetKey();

// One cursor code from pending mouse motion, or 0 for none.
KeyCode MotionStep();
void ClearMotion();

// Waits for a keyboard key or a mouse button press and returns it: the
// character, the scan code of an extended key, or a button's slot number.
std::uint16_t WaitKeyOrButton();
// The same, telling which of the three it was.
struct KeyOrButton {
  enum class Kind : std::uint8_t { kCharacter, kScanCode, kButton };
  Kind kind = Kind::kCharacter;
  std::uint8_t value = 0;
};
KeyOrButton WaitForKeyOrButton();

// Control-Break pending: "<<<Control Break>>>" and back to the command loop.
void CheckBreak();

enum class BreakCheck : std::uint8_t { kOff, kOn };
// Waits `ticks` timer ticks on the driver's countdown (SetTimer, GetTimer).
void Delay(std::uint16_t ticks, BreakCheck check);

// The input reset of error messages, aborts and start-up.
void ResetInput();
// Start-up, just before the macro file is read: the input reset and the
// interrupt handlers installed.
void StartInput();

// The key code of a KeyNameTable index.
KeyCode KeyOfNameIndex(std::size_t index);

}  // namespace ui
