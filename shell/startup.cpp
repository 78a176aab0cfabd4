#include "shell/startup.h"

#include "host/machine.h"
#include "host/memory_arena.h"
#include "shell/interaction_setup.h"
#include "shell/initialise.h"
#include "shell/machine_boot.h"
#include "shell/shutdown.h"
#include "dos/console_channels.h"
#include "ui/key_script.h"

namespace shell {
namespace {

bool g_started = false;

}  // namespace

void ForgetStartupForTesting() { g_started = false; }

void StartProgram(const ProgramProfile& profile, std::string_view command_tail,
                  std::uint16_t program_segment) {
  // Entered a second time in the same run: straight to program exit.
  if (g_started) host::TerminateProgram(0);
  g_started = true;

  ResetShell(profile);
  ShellState& shell = Shell();
  shell.program_segment = program_segment;
  shell.command_line = ScanCommandTail(command_tail);

  if (host::GetDosVersion().major == 0) {
    dos::WriteText(dos::kConsoleChannel, kOldDosMessage);
    dos::WriteLine(dos::kConsoleChannel);
    host::TerminateProgram(0);
  }

  dos::DosStatus status = 0;
  dos::MemResize(shell.program_segment, profile.load_size_paragraphs, status);
  if (status != 0) ExitProgram(status);
}

void RunProgram(const ProgramProfile& profile, int argc, char** argv) {
  const std::uint16_t program = BootMachine();
  // The key script before any real key.
  ui::LoadKeyScriptFromEnvironment();
  StartProgram(profile, CommandTailFromArguments(argc, argv), program);
  ConnectInteraction();
  Initialise();
  // The input reset and the interrupt handlers belong just before the macro
  // file is read (the last step of Initialise that comes with macros); the
  // command loop follows. Only ExitProgram ends the program from here on.
  EnterCommandLoop();
}

}  // namespace shell
