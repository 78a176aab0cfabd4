/*
 * Drains the window's queued input into the emulated PC. Key presses are translated with their
 * modifier bits and are either pushed to the keyboard buffer or raised as Ctrl+Break or Print
 * Screen. Mouse motion is added only when it is nonzero. Buttons are passed on only when they
 * differ from the window's previous report.
 */
#include "host/window_input.h"

#include "host/keyboard.h"
#include "host/mouse.h"
#include "host/pc_keyboard.h"
#include "host/screen/input_events.h"

namespace host {
namespace {

// The buttons the window reported last; the mouse driver follows changes
// only, so a script that presses buttons itself is not overruled.
std::uint8_t g_window_buttons = 0;

KeyModifiers ModifiersOf(std::uint8_t bits) {
  KeyModifiers modifiers;
  modifiers.shift = (bits & kHostShift) != 0;
  modifiers.ctrl = (bits & kHostCtrl) != 0;
  modifiers.alt = (bits & kHostAlt) != 0;
  modifiers.caps_lock = (bits & kHostCapsLock) != 0;
  modifiers.num_lock = (bits & kHostNumLock) != 0;
  return modifiers;
}

void TakeKeyEvent(const HostKeyEvent& event) {
  // Anything but a press is dropped, so releases never reach the keyboard buffer.
  if (event.transition != KeyTransition::kPress) return;
  const TranslatedKey translated = TranslateHidKey(event.usage, ModifiersOf(event.modifiers));
  switch (translated.action) {
    case KeyAction::kKey:
      PushKey(translated.key);
      break;
    case KeyAction::kControlBreak:
      RaiseControlBreak();
      break;
    case KeyAction::kPrintScreen:
      RaiseInterrupt(Interrupt::kPrintScreen);
      break;
    case KeyAction::kNone:
      break;
  }
}

}  // namespace

void TakeWindowInput() {
  while (const auto event = PopHostKeyEvent()) TakeKeyEvent(*event);
  const HostMouseMotion motion = TakeHostMouseMotion();
  // A report with no movement is not forwarded at all.
  if (motion.dx != 0 || motion.dy != 0) AddMouseMotion(motion.dx, motion.dy);
  const std::uint8_t buttons = HostMouseButtons();
  // Example: if the window reports buttons 1 on two calls in a row, only the first reaches
  // SetMouseButtons, and a script's own button state stands after that.
  if (buttons != g_window_buttons) {
    g_window_buttons = buttons;
    SetMouseButtons(buttons);
  }
}

}  // namespace host
