/*
 * Joins the shell to the ui framework in two phases around Initialise. ConnectInteraction installs
 * the profile's interaction settings, the /M and /Y switches, the services, the host handlers and
 * the macro command, all before any drawing. EnterCommandLoop hands ui the screen extent and
 * colours, turns the configuration block into the macro buffer and runs the loop.
 */
#include "shell/interaction_setup.h"

#include <memory>

#include "host/memory_arena.h"
#include "macros/macro_command.h"
#include "macros/macro_services.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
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
  // Both command tables get 'M', whichever program runs.
  SetTreskCommand('M', macros::MacroCommand);
  SetParsmithCommand('M', macros::MacroCommand);
  PrepareCommandLoop(*shell.profile->loop);
}

void EnterCommandLoop() {
  const ShellState& shell = Shell();
  ui::Interaction& ui = ui::Ui();
  ui.ScreenMaxX = shell.ScreenMaxX;
  ui.ScreenMaxY = shell.ScreenMaxY;
  ui.ColourTable = shell.config.ColourTable;
  // The configuration block, now the macro buffer.
  const std::span<std::uint8_t> block = host::ArenaBlock(shell.macro_segment);
  macros::ResetMacroState(
      block.first(std::min<std::size_t>(block.size(), shell.macro_capacity_bytes)),
      shell.profile->macros);
  LoopStart start;
  start.run = [profile = shell.profile] {
    macros::LoadMacrosAtStart(profile->macro_file, macros::kStartMacroKey);
    if (profile->redraws_at_start) ui::Services().RedrawScreen();
    if (profile->editor_begin != nullptr) profile->editor_begin();
  };
  // Interrupted before the first key: the handlers the input start would
  // have installed, then the loop's restart point resets the input and
  // redraws.
  start.recover = [] { ui::InstallHandlers(); };
  RunCommandLoop(start);
}

}  // namespace shell
