/*
 * Splits a macro body into words one at a time. ReadBodyWord classifies the word at a given
 * position, and the helpers below map a command letter or a key name to a key code through the
 * key-name table.
 */
#include "ui/body_syntax.h"

#include "ui/key_input.h"

namespace ui {

BodyWord ReadBodyWord(std::string_view text, std::size_t at) {
  BodyWord word;
  const auto c = static_cast<std::uint8_t>(text[at]);
  if (c != '{') {
    word.character = c;
    return word;
  }
  // A "{" whose third character is "}" is always a command: "{}}" reads as command '}', and "{F}"
  // never reaches the name lookup.
  if (at + 2 < text.size() && text[at + 2] == '}') {
    word.kind = BodyWordKind::kCommand;
    word.command = text[at + 1];
    word.length = 3;
    return word;
  }
  // Otherwise the first later "}" closes the name. For "{ENTER}" at 0, close is 6, which gives
  // length 7 and text "ENTER".
  const std::size_t close = text.find('}', at + 1);
  // Without a "}" the word runs to the text's end: "{F3" at 0 gives length 3 and text "F3".
  if (close == std::string_view::npos) {
    word.kind = BodyWordKind::kUnclosed;
    word.text = text.substr(at + 1);
    word.length = text.size() - at;
    return word;
  }
  word.length = close - at + 1;
  word.text = text.substr(at + 1, close - at - 1);
  word.kind = BodyWordKind::kName;
  // "{}" stays a kName with empty text; only a leading "!" makes a host word.
  if (!word.text.empty() && word.text[0] == '!') {
    word.kind = BodyWordKind::kHostWord;
    word.text.remove_prefix(1);
  }
  return word;
}

std::optional<KeyCode> CursorCommandKey(char command) {
  switch (command) {
    case 'U':
    case 'u':
      return kKeyCursorUp;
    case 'D':
    case 'd':
      return kKeyCursorDown;
    case 'L':
    case 'l':
      return kKeyCursorLeft;
    case 'R':
    case 'r':
      return kKeyCursorRight;
    default:
      return std::nullopt;
  }
}

bool IsPlaybackCommand(char command) {
  return std::string_view(".,-+|=#&~").find(command) != std::string_view::npos;
}

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::optional<KeyCode> KeyOfName(std::string_view name) {
  const auto index = LookupKeyName(UpperName(name));
  if (!index) return std::nullopt;
  return KeyOfNameIndex(*index);
}

}  // namespace ui
