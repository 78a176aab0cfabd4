#include "shell/interaction_setup.h"

#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "shell/host_session.h"
#include "shell/initialise.h"
#include "shell/shutdown.h"
#include "ui/command_abort.h"
#include "ui/interaction.h"
#include "ui/interrupt_handlers.h"
#include "ui/key_input.h"

namespace shell {

void ConnectInteraction() {
  const ShellState& shell = Shell();
  const bool parsmith = shell.profile->kind == ProgramKind::kParsmith;
  ui::ResetInteraction(parsmith ? ui::Program::kParsmith : ui::Program::kTresk);
  ui::Input().NoMouseSwitch = shell.command_line.Switch('M');
  ui::Input().InvertYSwitch = shell.command_line.Switch('Y');
  ui::Ui().hooks.reinitialise_display = ReinitialiseDisplay;
  SetRemoveHandlers(ui::RemoveHandlers);
  InstallHostSessionHandlers();
  PrepareCommandLoop(parsmith ? ParsmithLoopProgram() : TreskLoopProgram());
}

void EnterCommandLoop() {
  const ShellState& shell = Shell();
  ui::Interaction& ui = ui::Ui();
  ui.ScreenMaxX = shell.ScreenMaxX;
  ui.ScreenMaxY = shell.ScreenMaxY;
  ui.ColourTable = shell.config.ColourTable;
  try {
    ui::StartInput();
    if (shell.profile->kind == ProgramKind::kParsmith && ui.hooks.redraw_screen != nullptr) {
      ui.hooks.redraw_screen();
    }
  } catch (const ui::CommandAbort&) {
    // Interrupted before the loop began: the loop starts at its restart
    // point, which resets the input and redraws.
    Loop().FirstPass = false;
    ui::InstallHandlers();
  }
  RunCommandLoop();
}

}  // namespace shell
