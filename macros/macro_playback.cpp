#include "macros/macro_playback.h"

#include <string>

#include "ui/body_syntax.h"
#include "ui/program_services.h"

namespace macros {
namespace {

bool AtDefinitionEnd(std::string_view text, std::uint32_t position) {
  return text.substr(position, 2) == "{}";
}

// The body of the level from `position` to the "{}" that ends it.
std::string_view RestOfBody(std::string_view text, std::uint32_t position) {
  const std::size_t end = text.find("{}", position);
  return text.substr(position, (end == std::string_view::npos ? text.size() : end) - position);
}

// "{#}" and "{&}": digits up to and including ".", other characters
// skipped, read no further than the end of the body. The value wraps as
// its 16 bits would.
std::uint16_t ReadNumber(std::string_view body, std::size_t& taken) {
  std::uint16_t value = 0;
  while (taken < body.size()) {
    const char c = body[taken++];
    if (c == '.') break;
    if (c >= '0' && c <= '9') value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
  }
  return value;
}

// Acts on a playback command; false when X is none of them (for this
// program), and the word is then a one-character name.
bool PlaybackCommand(MacroState& state, char command, std::string_view after, std::size_t& taken) {
  ui::InputState& input = ui::Input();
  switch (command) {
    case '.':
      input.DelayCursorKeys = true;
      return true;
    case ',':
      input.DelayCursorKeys = false;
      return true;
    case '-':
      input.PlaybackDelay = 0;
      input.ShowDuringMacro = false;
      return true;
    case '+':
      input.PlaybackDelay = state.DelayValue;
      input.ShowDuringMacro = true;
      return true;
    case '|':
      state.SavedDelay = input.PlaybackDelay;
      input.PlaybackDelay = 0;
      return true;
    case '=':
      input.PlaybackDelay = state.SavedDelay;
      return true;
    case '#':
      state.DelayValue = static_cast<std::uint8_t>(ReadNumber(after, taken) & 0xFF);
      return true;
    case '&': {
      const std::uint16_t ticks = ReadNumber(after, taken);
      ui::Services().CursorOff();
      ui::Delay(ticks, ui::BreakCheck::kOn);
      ui::Services().CursorOn();
      return true;
    }
    case '~':
      if (!state.profile.screen_redraw_command) return false;
      if (!input.ShowDuringMacro) {
        // The redraw is seen although the macro goes on silently.
        input.ShowDuringMacro = true;
        ui::Services().RedrawScreen();
        input.ShowDuringMacro = false;
      }
      return true;
    default:
      return false;
  }
}

ui::KeyCode KeyOfNameOrAbort(std::string_view name) {
  const auto key = ui::KeyOfName(name);
  if (!key) ui::MacroNameNotFound(ui::UpperName(name));
  return *key;
}

}  // namespace

void StartPlayback(MacroState& state, std::uint32_t offset) {
  const std::string_view text = state.buffer.Text();
  std::uint32_t position = offset;
  while (position < text.size() && text[position] != '=') ++position;
  if (position < text.size()) ++position;
  while (position < text.size() && static_cast<std::uint8_t>(text[position]) < 0x20) ++position;
  if (position >= text.size() || AtDefinitionEnd(text, position)) return;
  state.MacroPosition.push_back(position);
}

ui::MacroItem NextMacroItem(MacroState& state) {
  ui::MacroItem item;
  if (state.MacroPosition.empty()) return item;
  const std::string_view text = state.buffer.Text();
  const std::uint32_t start = state.MacroPosition.back();
  // A level that called a macro with its last key ends once that returns.
  if (start >= text.size() || AtDefinitionEnd(text, start)) {
    state.MacroPosition.pop_back();
    return item;
  }
  const std::string_view body = RestOfBody(text, start);
  const ui::BodyWord word = ui::ReadBodyWord(body, 0);
  std::size_t taken = word.length;
  switch (word.kind) {
    case ui::BodyWordKind::kCharacter:
      item = {ui::MacroItemKind::kKey, word.character};
      break;
    case ui::BodyWordKind::kCommand:
      if (const auto cursor = ui::CursorCommandKey(word.command)) {
        item = {ui::MacroItemKind::kKey, *cursor};
      } else if (!PlaybackCommand(state, word.command, body, taken)) {
        item = {ui::MacroItemKind::kKey, KeyOfNameOrAbort(body.substr(1, 1))};
      }
      break;
    case ui::BodyWordKind::kName:
    case ui::BodyWordKind::kHostWord:
      item = {ui::MacroItemKind::kKey, KeyOfNameOrAbort(body.substr(1, word.length - 2))};
      break;
    case ui::BodyWordKind::kUnclosed:
      // The name runs to where the macro ends: "}" can never follow from
      // the keyboard.
      item = {ui::MacroItemKind::kKey, KeyOfNameOrAbort(word.text)};
      break;
  }
  // "{&}" waited and "{~}" redrew meanwhile; an abort during either does
  // not come back here, so the levels are as they were.
  std::uint32_t& position = state.MacroPosition.back();
  position = start + static_cast<std::uint32_t>(taken);
  const bool calls_macro = item.kind == ui::MacroItemKind::kKey && ui::Input().MacrosEnabled &&
                           Bindable(item.key) &&
                           state.buffer.MacroBinding[BindingIndex(item.key)] != kUnbound;
  if (!calls_macro && (position >= text.size() || AtDefinitionEnd(text, position))) {
    state.MacroPosition.pop_back();
  }
  return item;
}

}  // namespace macros
