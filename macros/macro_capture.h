// Capture: the keys typed at the keyboard recorded as the body of a new
// definition, from the Macro command's Capture until M (the Macro command
// again) or the MACROEND key (Ctrl+End).
#pragma once

#include "macros/macro_state.h"
#include "ui/key_names.h"

namespace macros {

inline constexpr std::string_view kBufferFullMessage = "<<<Macro ERROR>>> Buffer is full...";

// Starts recording a definition for the key: its old definition removed,
// "{" NAME "}=" appended. False (after the error message) when the buffer
// has no room for it.
bool BeginCapture(MacroState& state, ui::KeyCode key);

// One keyboard key appended to the definition being recorded: characters
// 20h to 7Eh as they are, every other key as "{" NAME "}" ("{?}" for a key
// without a name).
void CaptureKey(MacroState& state, ui::KeyCode key);

// The Macro command during a capture: the M that chose it is taken off
// again (chosen from the main menu, "{esc}" closes that menu on playback
// instead), "{}" ends the body and the key is bound.
void FinishCaptureByCommand(MacroState& state);

// The MACROEND key: false when no capture runs; otherwise the capture ends
// ("<<<MACRO END>>>") and the caller abandons the command.
bool EndCaptureByKey(MacroState& state);

// The input reset's part: every playing level ended, a half-recorded
// definition taken off again.
void ResetMacroInput(MacroState& state);

}  // namespace macros
