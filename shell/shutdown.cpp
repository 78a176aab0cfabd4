#include "shell/shutdown.h"

#include "dos/dos_error_text.h"
#include "host/machine.h"
#include "shell/program.h"
#include "ui/painter.h"

namespace shell {
namespace {

void (*g_remove_handlers)() = nullptr;

}  // namespace

void SetRemoveHandlers(void (*remove_handlers)()) { g_remove_handlers = remove_handlers; }

void ExitProgram(std::uint8_t code) {
  dos::PrintDosError(code);
  host::TerminateProgram(code);
}

void ShutdownAndExit(std::uint8_t code) {
  ui::CurrentPainter().CloseGraphics();
  if (g_remove_handlers != nullptr) g_remove_handlers();
  if (code != 0) host::RingBell();
  ExitProgram(code);
}

}  // namespace shell
