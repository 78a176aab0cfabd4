#include "shell/host_session.h"

#include "host/input_script.h"
#include "host/machine.h"
#include "host/screen/screen.h"
#include "host/window_input.h"
#include "shell/shutdown.h"
#include "ui/interaction.h"
#include "ui/interrupt_handlers.h"
#include "ui/painter.h"

namespace shell {
namespace {

// Headless, nobody else can type: the session is over. The picture asked
// for is taken before the graphics close.
void OnScriptEnd() {
  if (host::ActiveScreen() != host::ScreenKind::kHeadless) return;
  host::WriteRequestedScreenshot();
  ui::CurrentPainter().CloseGraphics();
  ui::RemoveHandlers();
  host::TerminateProgram(kScriptEndExitCode);
}

}  // namespace

void InstallHostSessionHandlers() {
  host::SetScriptEndHandler(OnScriptEnd);
  host::SetHostInputHandler(host::TakeWindowInput);
}

}  // namespace shell
