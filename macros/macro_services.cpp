/*
 * Connects the key reader's ProgramServices interface to the single MacroState returned by
 * Macros(). Each override forwards to the playback, capture or buffer functions. LoadMacrosAtStart
 * runs once at start-up: it empties the buffer, resets input, reads the macro file with a missing
 * file allowed, and then starts the start key's macro through ui::Services().
 */
#include "macros/macro_services.h"

#include "macros/macro_capture.h"
#include "macros/macro_file.h"
#include "macros/macro_playback.h"
#include "ui/body_syntax.h"
#include "ui/key_input.h"

namespace macros {

std::uint8_t MacroServices::MacroDepth() {
  // The depth is the number of playing levels, narrowed to 8 bits.
  return static_cast<std::uint8_t>(Macros().MacroPosition.size());
}

ui::MacroItem MacroServices::NextMacroItem() { return macros::NextMacroItem(Macros()); }

bool MacroServices::MacroBound(ui::KeyCode key) {
  return Bindable(key) && Macros().buffer.MacroBinding[BindingIndex(key)] != kUnbound;
}

void MacroServices::StartMacro(ui::KeyCode key) {
  // Unbound or unbindable keys are ignored, so callers need not check first.
  if (!MacroBound(key)) return;
  StartPlayback(Macros(), Macros().buffer.MacroBinding[BindingIndex(key)]);
}

bool MacroServices::MacroCapturing() { return Macros().Capturing; }
void MacroServices::CaptureKey(ui::KeyCode key) { macros::CaptureKey(Macros(), key); }
bool MacroServices::EndCapture() { return EndCaptureByKey(Macros()); }
void MacroServices::ResetMacros() { ResetMacroInput(Macros()); }
std::uint32_t MacroServices::MacroBufferFill() { return Macros().buffer.MacroFill; }

void LoadMacrosAtStart(std::string_view file_name, std::string_view start_key) {
  MacroState& state = Macros();
  ClearMacros(state);
  ui::StartInput();
  if (!file_name.empty()) ReadMacroFile(state, file_name, MissingFile::kFine);
  if (start_key.empty()) return;
  const auto key = ui::KeyOfName(start_key);
  // An unknown or unbound start key does nothing and shows no message.
  if (key && Bindable(*key) && state.buffer.MacroBinding[BindingIndex(*key)] != kUnbound) {
    ui::Services().StartMacro(*key);
  }
}

}  // namespace macros
