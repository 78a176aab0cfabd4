/*
 * Hooks the three interrupts through the host. The previous vectors are saved in the shared
 * context so RemoveHandlers can put them back, and the installed flag in the input state stops a
 * second install or remove from doing anything.
 */
#include "ui/interrupt_handlers.h"

#include <array>

#include "host/keyboard.h"
#include "ui/command_abort.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/messages.h"

namespace ui {
namespace {

constexpr std::array<host::Interrupt, 3> kHooked = {
    host::Interrupt::kCriticalError, host::Interrupt::kControlBreak, host::Interrupt::kPrintScreen};

// A reference into the ui context, bound at static initialisation; the saved vectors live there.
std::array<host::InterruptVector, 3>& g_saved = UiState().SavedVectors;

void OnControlBreak(void*) { Input().BreakRequested = true; }
void OnPrintScreen(void*) { Input().PrintScreenRequested = true; }
// Unlike the other two handlers, this one does not defer to the key reader: it reports and unwinds
// at once.
void OnCriticalError(void*) {
  ShowError(kCriticalErrorMessage);
  AbortToCommandLoop();
}

}  // namespace

void InstallHandlers() {
  if (Input().HandlersInstalled) return;
  // All vectors are saved in kHooked order before any is replaced; RemoveHandlers restores them by
  // the same index.
  for (std::size_t i = 0; i < kHooked.size(); ++i)
    g_saved[i] = host::GetInterruptVector(kHooked[i]);
  host::SetInterruptVector(host::Interrupt::kCriticalError, {OnCriticalError, nullptr});
  host::SetInterruptVector(host::Interrupt::kControlBreak, {OnControlBreak, nullptr});
  host::SetInterruptVector(host::Interrupt::kPrintScreen, {OnPrintScreen, nullptr});
  host::SetBreakChecking(true);
  Input().HandlersInstalled = true;
}

void RemoveHandlers() {
  if (!Input().HandlersInstalled) return;
  for (std::size_t i = 0; i < kHooked.size(); ++i) host::SetInterruptVector(kHooked[i], g_saved[i]);
  Input().HandlersInstalled = false;
}

}  // namespace ui
