// Playback of macro bodies, level inside level, for the key reader: one
// word of the innermost body at a time (ui/body_syntax.h), the playback
// commands acted on as they are read.
#pragma once

#include <cstdint>

#include "macros/macro_state.h"
#include "ui/key_input.h"

namespace macros {

inline constexpr std::uint8_t kMaxMacroDepth = ui::kMaxMacroDepth;

// Plays the definition at `offset` one level deeper: its body starts after
// the "="; an empty body ends the level at once.
void StartPlayback(MacroState& state, std::uint32_t offset);

// The next item of the innermost level: a key (a character, a cursor step
// or a key by its name) or nothing (a playback command, or the end of a
// level reached). A level ends as soon as its last key is read, so that the
// command that key starts runs with the macro over; a key that starts a
// macro of its own keeps its level until the called macro ends, so a macro
// that calls itself nests until the reader's limit. A name that no key has:
// "<<<Macro not found ERROR>>> " and the name, back to the command loop.
ui::MacroItem NextMacroItem(MacroState& state);

}  // namespace macros
