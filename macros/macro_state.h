// The keystroke macros' state: the one macro buffer with its bindings, the
// capture in progress, the playing levels and the playback settings that
// live beside the key reader's (ui::InputState holds the delay in force,
// whether it follows cursor moves, and ShowDuringMacro).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/key_names.h"

namespace macros {

inline constexpr std::uint32_t kUnbound = 0xFFFFFFFF;
inline constexpr std::size_t kBindingCount = 128;
inline constexpr std::uint8_t kStartDelayValue = 6;

// How the two programs' macros differ.
struct MacroProfile {
  // "{~}" redraws the screen after a silent stretch; without it "{~}" is
  // read as the one-character key name "~", which no key has.
  bool screen_redraw_command = true;
};

using Bindings = std::array<std::uint32_t, kBindingCount>;
constexpr Bindings NoBindings() {
  Bindings bindings{};
  bindings.fill(kUnbound);
  return bindings;
}

// The definitions one after another, each "{" NAME "}=" BODY "{}", and the
// offset of the definition bound to every key index (kUnbound for none).
// A buffer not given any bytes yet holds nothing and binds nothing.
struct MacroBuffer {
  std::span<std::uint8_t> bytes;  // MacroCapacity bytes
  std::uint32_t MacroFill = 0;
  Bindings MacroBinding = NoBindings();
  bool BufferFull = false;  // the last append found no room

  std::uint32_t Capacity() const { return static_cast<std::uint32_t>(bytes.size()); }
  std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), MacroFill}; }
};

struct MacroState {
  MacroProfile profile;
  MacroBuffer buffer;
  // Capture: a definition being recorded for the key index CaptureSlot,
  // starting at CaptureStart (also the start of the definition being read).
  bool Capturing = false;
  std::uint32_t CaptureStart = 0;
  std::uint8_t CaptureSlot = 0;
  // The read offset of every playing level, outermost first; the size is
  // MacroDepth.
  std::vector<std::uint32_t> MacroPosition;
  std::uint8_t DelayValue = kStartDelayValue;  // what "{+}" switches on
  std::uint8_t SavedDelay = 0;                 // kept by "{|}" for "{=}"
};

MacroState& Macros();
// Forgets everything and takes `buffer` as the macro buffer, emptied.
void ResetMacroState(std::span<std::uint8_t> buffer, const MacroProfile& profile);

// --- The buffer ------------------------------------------------------------

// Keys that can be bound: the extended keys 100h to 179h that have a name.
bool Bindable(ui::KeyCode key);
std::size_t BindingIndex(ui::KeyCode key);
// "{" NAME "}=" of a key index.
std::string DefinitionHead(std::size_t index);

// Appends while there is room; a byte that finds none is dropped and
// BufferFull set.
void Append(MacroBuffer& buffer, std::uint8_t byte);
void Append(MacroBuffer& buffer, std::string_view text);

// The offset just after the "{}" that ends the definition starting at
// `start` (MacroFill when none does).
std::uint32_t DefinitionEnd(const MacroBuffer& buffer, std::uint32_t start);

// Zeroed, empty, nothing bound, no capture, no playback.
void ClearMacros(MacroState& state);

// Removes the key's definition (nothing when it has none): the rest of the
// buffer moves down over it, and MacroFill, every binding, the capture's
// start and every playing position beyond it move with it. A level playing
// inside the removed text ends, and the levels it called with it.
void DeleteBinding(MacroState& state, std::size_t index);

}  // namespace macros
