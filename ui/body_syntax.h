// The words of the keystroke macros' body syntax, read in one place for
// both of their readers: the playback of a macro body (macros/) and the
// host's key scripts (ui/key_script.h). A word is one of
//
//   a character other than "{"      that character
//   "{" X "}"                       a three-character command: "{U}" "{D}"
//                                   "{L}" "{R}" are cursor steps, ". , - + |
//                                   = # & ~" the playback commands of macros;
//                                   any other X is the one-letter key name X
//   "{" NAME "}"                    the key with that name ("{ENTER}", "{F3}")
//   "{!" WORDS "}"                  a host word (key scripts only)
//   "{" without a closing "}"       an unfinished name, up to the text's end
//
// Names are compared upper-cased with KeyNameTable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/key_names.h"

namespace ui {

enum class BodyWordKind : std::uint8_t {
  kCharacter,  // `character`
  kCommand,    // "{X}": `command` holds X as written
  kName,       // "{NAME}": `text` holds NAME as written
  kHostWord,   // "{!...}": `text` holds what follows the "!"
  kUnclosed,   // "{" and no "}": `text` holds the rest of the text
};

struct BodyWord {
  BodyWordKind kind = BodyWordKind::kCharacter;
  std::size_t length = 1;  // characters the word takes in the text
  std::uint8_t character = 0;
  char command = 0;
  std::string_view text;
};

// The word starting at `at` (which must lie inside `text`).
BodyWord ReadBodyWord(std::string_view text, std::size_t at);

// The cursor code of a command letter "U", "D", "L", "R" (either case).
std::optional<KeyCode> CursorCommandKey(char command);
// Whether X of "{X}" is one of the playback commands . , - + | = # & ~.
bool IsPlaybackCommand(char command);
// A name as it is looked up: upper-cased.
std::string UpperName(std::string_view name);
// The key of a name (upper-cased first), or nothing when no key has it.
std::optional<KeyCode> KeyOfName(std::string_view name);

}  // namespace ui
