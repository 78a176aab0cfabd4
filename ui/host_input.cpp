#include "ui/host_input.h"

#include "host/keyboard.h"
#include "host/mouse.h"
#include "host/pc_keyboard.h"
#include "host/screen/input_events.h"
#include "host/screen/screen.h"
#include "host/timer.h"
#include "ui/program_services.h"

namespace ui {
namespace {

// The buttons the window reported last; the mouse driver follows changes
// only, so a script that presses buttons itself is not overruled.
std::uint8_t g_window_buttons = 0;

host::KeyModifiers ModifiersOf(std::uint8_t bits) {
  host::KeyModifiers modifiers;
  modifiers.shift = (bits & host::kHostShift) != 0;
  modifiers.ctrl = (bits & host::kHostCtrl) != 0;
  modifiers.alt = (bits & host::kHostAlt) != 0;
  modifiers.caps_lock = (bits & host::kHostCapsLock) != 0;
  modifiers.num_lock = (bits & host::kHostNumLock) != 0;
  return modifiers;
}

void TakeKeyEvent(const host::HostKeyEvent& event) {
  if (event.transition != host::KeyTransition::kPress) return;
  const host::TranslatedKey translated =
      host::TranslateHidKey(event.usage, ModifiersOf(event.modifiers));
  switch (translated.action) {
    case host::KeyAction::kKey:
      host::PushKey(translated.key);
      break;
    case host::KeyAction::kControlBreak:
      // As the BIOS does: the buffer is emptied and holds a 0000h key, so a
      // program waiting for a key wakes up; then the break interrupt runs.
      host::ClearKeyboard();
      host::PushKey(host::BiosKey{0, 0});
      host::RaiseInterrupt(host::Interrupt::kControlBreak);
      break;
    case host::KeyAction::kPrintScreen:
      host::RaiseInterrupt(host::Interrupt::kPrintScreen);
      break;
    case host::KeyAction::kNone:
      break;
  }
}

}  // namespace

void TakeHostInput() {
  while (const auto event = host::PopHostKeyEvent()) TakeKeyEvent(*event);
  const host::HostMouseMotion motion = host::TakeHostMouseMotion();
  if (motion.dx != 0 || motion.dy != 0) host::AddMouseMotion(motion.dx, motion.dy);
  const std::uint8_t buttons = host::HostMouseButtons();
  if (buttons != g_window_buttons) {
    g_window_buttons = buttons;
    host::SetMouseButtons(buttons);
  }
}

void PollHostInput() {
  host::PumpScreen();
  TakeHostInput();
  if (host::StopRequested()) {
    host::ClearStopRequest();
    Services().CloseRequested();
  }
}

void IdleTurn() {
  PollHostInput();
  host::Idle();
}

void WaitForTick() {
  const std::uint64_t start = host::TicksDelivered();
  do {
    IdleTurn();
  } while (host::TicksDelivered() == start);
}

}  // namespace ui
