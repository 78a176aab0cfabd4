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
//
// The reader knows the key names of the programs and produces the host's
// script steps (host/input_script.h), which the host then feeds to the
// keyboard and the mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/input_script.h"

namespace ui {

struct KeyScriptResult {
  std::vector<host::ScriptStep> steps;
  bool ok = true;
  std::size_t error_offset = 0;  // where the fault starts in the text
  std::string error;
};

// The one entry of the reader: the whole text to its steps, or the first
// fault and where it starts.
KeyScriptResult ParseKeyScript(std::string_view text);

// The key a name of KeyNameTable is typed with; nothing for names that are
// not keys of the keyboard.
std::optional<host::BiosKey> BiosKeyForName(std::string_view name);

inline constexpr std::uint8_t kBadScriptExitCode = 1;

struct KeyScriptLoad {
  bool ok = false;
  std::vector<host::ScriptStep> steps;
  // What is wrong and where ("line 2, column 7: ..."), when not ok.
  std::string fault;
};

// Reads a RACOD_KEYS value: the script itself, or "@path" naming a file
// that holds it.
KeyScriptLoad ReadKeyScript(std::string_view setting);

// Reads RACOD_KEYS and queues its steps before any real key. Without a
// script the session is still scripted, by an empty one: headless, where
// nobody can type, the program then ends at its first look at the keyboard
// instead of waiting for ever. A script that cannot be read or understood
// ends the program (status 1) with a message on the error stream that names
// the place.
void LoadKeyScriptFromEnvironment();

}  // namespace ui
