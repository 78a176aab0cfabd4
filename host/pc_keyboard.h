// The US PC keyboard: which (character, scan code) pair the BIOS puts in its
// buffer for a key pressed with the given modifiers.
//
// Keys are named by their USB HID usage (the codes the window reports), so
// this table knows nothing of the window library.
#pragma once

#include <cstdint>

#include "host/keyboard.h"

namespace host {

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;
};

enum class KeyAction : std::uint8_t {
  kNone,          // nothing for the programs (modifiers alone, F11, F12, unknown keys)
  kKey,           // a key for the buffer
  kControlBreak,  // Ctrl+Break (Ctrl+Pause, Ctrl+Scroll Lock)
  kPrintScreen,
};

struct TranslatedKey {
  KeyAction action = KeyAction::kNone;
  BiosKey key;
};

TranslatedKey TranslateHidKey(std::uint16_t usage, const KeyModifiers& modifiers);

// The pair a plain ASCII character is typed as (with Shift where needed);
// the character 0 for bytes no key produces.
BiosKey KeyForCharacter(std::uint8_t character);

}  // namespace host
