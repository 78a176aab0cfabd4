/*
 * Holds the one MacroState as a function-local static, along with the buffer operations shared by
 * reading, capture and playback. Append never grows past the given span and sets BufferFull
 * instead. DeleteBinding compacts the buffer and shifts every offset that lies beyond the removed
 * text.
 */
#include "macros/macro_state.h"

#include <algorithm>
#include <cstring>

#include "ui/key_input.h"

namespace macros {

MacroState& Macros() {
  static MacroState state;
  return state;
}

void ResetMacroState(std::span<std::uint8_t> buffer, const MacroProfile& profile) {
  MacroState& state = Macros();
  // The state is reset before the new span is attached. ClearMacros then zeroes those bytes.
  state = MacroState{};
  state.profile = profile;
  state.buffer.bytes = buffer;
  ClearMacros(state);
}

bool Bindable(ui::KeyCode key) { return key > ui::kKeyExtended && key < ui::kKeyMacroEnd; }

std::size_t BindingIndex(ui::KeyCode key) {
  // The index is the key's offset from kKeyExtended. A bindable key, being strictly above it, gets
  // index 1 or more.
  return static_cast<std::size_t>(key - ui::kKeyExtended);
}

std::string DefinitionHead(std::size_t index) {
  return "{" + std::string(ui::KeyName(index)) + "}=";
}

void Append(MacroBuffer& buffer, std::uint8_t byte) {
  // Once the buffer is full, every later byte is dropped as well, and BufferFull stays set until a
  // caller clears it.
  if (buffer.MacroFill >= buffer.Capacity()) {
    buffer.BufferFull = true;
    return;
  }
  buffer.bytes[buffer.MacroFill++] = byte;
}

void Append(MacroBuffer& buffer, std::string_view text) {
  for (const char c : text) Append(buffer, static_cast<std::uint8_t>(c));
}

std::uint32_t DefinitionEnd(const MacroBuffer& buffer, std::uint32_t start) {
  const std::string_view text = buffer.Text();
  const std::size_t end = text.find("{}", start);
  // The result includes the two bytes of "{}". A definition still being captured has no
  // terminator, so it runs to MacroFill.
  return end == std::string_view::npos ? buffer.MacroFill : static_cast<std::uint32_t>(end + 2);
}

void ClearMacros(MacroState& state) {
  MacroBuffer& buffer = state.buffer;
  std::fill(buffer.bytes.begin(), buffer.bytes.end(), std::uint8_t{0});
  buffer.MacroFill = 0;
  buffer.MacroBinding.fill(kUnbound);
  buffer.BufferFull = false;
  state.Capturing = false;
  state.CaptureStart = 0;
  state.MacroPosition.clear();
}

void DeleteBinding(MacroState& state, std::size_t index) {
  MacroBuffer& buffer = state.buffer;
  if (index >= kBindingCount || buffer.MacroBinding[index] == kUnbound) return;
  const std::uint32_t start = buffer.MacroBinding[index];
  const std::uint32_t end = DefinitionEnd(buffer, start);
  const std::uint32_t length = end - start;
  // The regions overlap, hence memmove. For a definition at 10 to 30 with a fill of 50, bytes 30
  // to 50 move to 10, the fill becomes 30, and bytes 30 to 50 are zeroed.
  std::memmove(buffer.bytes.data() + start, buffer.bytes.data() + end, buffer.MacroFill - end);
  buffer.MacroFill -= length;
  std::fill(buffer.bytes.begin() + buffer.MacroFill,
            buffer.bytes.begin() + buffer.MacroFill + length, std::uint8_t{0});
  for (std::uint32_t& binding : buffer.MacroBinding) {
    if (binding != kUnbound && binding >= end) binding -= length;
  }
  if (state.CaptureStart >= end) state.CaptureStart -= length;
  for (std::size_t level = 0; level < state.MacroPosition.size(); ++level) {
    std::uint32_t& position = state.MacroPosition[level];
    if (position >= end) {
      position -= length;
    } else if (position >= start) {
      // Dropping this level also drops every deeper level, since those were called from it.
      state.MacroPosition.resize(level);
      break;
    }
  }
  buffer.MacroBinding[index] = kUnbound;
}

}  // namespace macros
