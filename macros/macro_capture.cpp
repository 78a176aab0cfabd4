/*
 * Records keys typed at the keyboard into the macro buffer as a new definition. BeginCapture
 * removes the key's old binding, remembers where the definition starts and appends its head.
 * CaptureKey appends each key while Capturing is set. FinishCaptureByCommand or EndCaptureByKey
 * closes the body with "{}" and binds the slot to the start. A full buffer or ResetMacroInput
 * rolls the fill back to that start.
 */
#include "macros/macro_capture.h"

#include "ui/messages.h"
#include "ui/prompt_line.h"

namespace macros {
namespace {

void Discard(MacroState& state) {
  // Rolling MacroFill back to CaptureStart drops the head and everything recorded after it.
  state.buffer.MacroFill = state.CaptureStart;
  state.Capturing = false;
}

// "{}" appended and, when it all fitted, the key bound; otherwise the
// error message and the partial definition gone. True when bound.
bool CloseDefinition(MacroState& state) {
  Append(state.buffer, "{}");
  if (state.buffer.BufferFull) {
    Discard(state);
    ui::ShowError(kBufferFullMessage);
    return false;
  }
  state.Capturing = false;
  // The binding points at the definition's head, not at its body.
  state.buffer.MacroBinding[state.CaptureSlot] = state.CaptureStart;
  return true;
}

}  // namespace

bool BeginCapture(MacroState& state, ui::KeyCode key) {
  const std::size_t index = BindingIndex(key);
  DeleteBinding(state, index);
  state.CaptureSlot = static_cast<std::uint8_t>(index);
  state.CaptureStart = state.buffer.MacroFill;
  // The flag is cleared first, so the check below reflects only this head.
  state.buffer.BufferFull = false;
  Append(state.buffer, DefinitionHead(index));
  if (state.buffer.BufferFull) {
    state.buffer.MacroFill = state.CaptureStart;
    ui::ShowError(kBufferFullMessage);
    return false;
  }
  state.Capturing = true;
  return true;
}

void CaptureKey(MacroState& state, ui::KeyCode key) {
  if (!state.Capturing) return;
  // Printable ASCII is stored as one byte.
  if (key >= 0x20 && key <= 0x7E) {
    Append(state.buffer, static_cast<std::uint8_t>(key));
    return;
  }
  std::string_view name;
  if (key < 0x20) {
    name = ui::KeyName(key);
  } else if (key > ui::kKeyExtended && BindingIndex(key) < kBindingCount) {
    name = ui::KeyName(key - ui::kKeyExtended);
  }
  Append(state.buffer, "{");
  Append(state.buffer, name.empty() ? std::string_view("?") : name);
  Append(state.buffer, "}");
}

void FinishCaptureByCommand(MacroState& state) {
  MacroBuffer& buffer = state.buffer;
  if (!buffer.BufferFull) {
    const std::uint32_t body_start =
        state.CaptureStart + static_cast<std::uint32_t>(DefinitionHead(state.CaptureSlot).size());
    const bool typed_m =
        buffer.MacroFill > body_start &&
        (buffer.bytes[buffer.MacroFill - 1] == 'M' || buffer.bytes[buffer.MacroFill - 1] == 'm');
    if (typed_m) {
      --buffer.MacroFill;
    } else {
      Append(buffer, "{esc}");
    }
  }
  if (CloseDefinition(state)) ui::ClearPrompt();
}

bool EndCaptureByKey(MacroState& state) {
  if (!state.Capturing) return false;
  if (CloseDefinition(state)) ui::ShowError("<<<MACRO END>>>");
  return true;
}

void ResetMacroInput(MacroState& state) {
  state.MacroPosition.clear();
  if (state.Capturing) Discard(state);
}

}  // namespace macros
