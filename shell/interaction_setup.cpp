#include "shell/interaction_setup.h"

#include <memory>

#include "shell/command_loop.h"
#include "shell/host_session.h"
#include "shell/program_services.h"
#include "ui/interaction.h"
#include "ui/interrupt_handlers.h"
#include "ui/key_input.h"

namespace shell {

void ConnectInteraction() {
  const ShellState& shell = Shell();
  ui::ResetInteraction(shell.profile->interaction);
  ui::Input().NoMouseSwitch = shell.command_line.Switch('M');
  ui::Input().InvertYSwitch = shell.command_line.Switch('Y');
  InstallServices(std::make_unique<ShellServices>());
  InstallHostSessionHandlers();
  PrepareCommandLoop(*shell.profile->loop);
}

void EnterCommandLoop() {
  const ShellState& shell = Shell();
  ui::Interaction& ui = ui::Ui();
  ui.ScreenMaxX = shell.ScreenMaxX;
  ui.ScreenMaxY = shell.ScreenMaxY;
  ui.ColourTable = shell.config.ColourTable;
  LoopStart start;
  start.run = [redraw = shell.profile->redraws_at_start, begin = shell.profile->editor_begin] {
    ui::StartInput();
    if (redraw) ui::Services().RedrawScreen();
    if (begin != nullptr) begin();
  };
  // Interrupted before the first key: the handlers the input start would
  // have installed, then the loop's restart point resets the input and
  // redraws.
  start.recover = [] { ui::InstallHandlers(); };
  RunCommandLoop(start);
}

}  // namespace shell
