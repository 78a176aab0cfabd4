// Key scripts: what a person would type and do, written in the body syntax
// of keystroke macros, fed to the keyboard before any real key.
//
//   plain characters      typed as they are ("{" cannot be typed this way)
//   {ENTER} {ESC} {F3}    a key by its name; {U} {D} {L} {R} are the arrows
//   {!MOVE dx dy}         mouse motion in mouse counts (dy positive downwards)
//   {!PRESS L|M|R}        a mouse button goes down; {!RELEASE L|M|R} up;
//   {!CLICK L|M|R}        down then up
//   {!BREAK} {!PRTSC}     Ctrl+Break, Print Screen
//   {!KEY cc ss}          the raw (character, scan code) pair, in hex
//   {!WAIT ticks}         let that many timer ticks pass
//   {!SHOT file.png}      write a screenshot at that moment
//
// Characters below 20h (line ends, tabs) are skipped, so a script may span
// lines. Names and words are read in any letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/keyboard.h"

namespace ui {

struct KeyScriptResult {
  std::vector<host::ScriptStep> steps;
  bool ok = true;
  std::size_t error_offset = 0;  // where the fault starts in the text
  std::string error;
};

KeyScriptResult ParseKeyScript(std::string_view text);

// The key a name of KeyNameTable is typed with; nothing for names that are
// not keys of the keyboard.
std::optional<host::BiosKey> BiosKeyForName(std::string_view name);

}  // namespace ui
