// The Macro command (key M) of both programs, and the key-choosing prompt
// of its Capture and Delete.
#pragma once

#include <optional>
#include <string_view>

#include "ui/key_names.h"

namespace macros {

inline constexpr std::string_view kNoMacros = "There are no defined Macros";
inline constexpr std::string_view kCannotDefine = "Key can not be defined as macro";
inline constexpr std::uint16_t kCannotDefinePauseTicks = 20;

// While a capture runs: the capture ends here. Otherwise the list "Macro":
// Capture, Delete, Initialize, List, Read, Write.
void MacroCommand();

// Asks for the key to define or delete, with macros switched off meanwhile:
// the extended key chosen and confirmed with Enter, or nothing (Esc, or
// Enter before a key).
std::optional<ui::KeyCode> AskMacroKey(std::string_view prompt);

// The names of every bound key on the text screen, in columns of 12.
void ListMacros();

}  // namespace macros
