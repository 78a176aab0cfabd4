/*
 * Ends the program: ShutdownAndExit closes graphics, removes the handlers and rings the bell on a
 * nonzero code, then ExitProgram reports the code and terminates.
 */
#include "shell/shutdown.h"

#include "dos/dos_error_text.h"
#include "host/machine.h"
#include "shell/program.h"
#include "ui/painter.h"
#include "ui/program_services.h"

namespace shell {
void ExitProgram(std::uint8_t code) {
  dos::PrintDosError(code);
  host::TerminateProgram(code);
}

void ShutdownAndExit(std::uint8_t code) {
  ui::CurrentPainter().CloseGraphics();
  ui::Services().RemoveHandlers();
  if (code != 0) host::RingBell();
  ExitProgram(code);
}

}  // namespace shell
