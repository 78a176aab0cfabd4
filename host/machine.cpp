/*
 * Keeps the machine-wide settings in one shared record: the DOS version, the bell handler and ring
 * count, the exit handler and the shutdown hooks. RingBell counts every ring before it routes the
 * sound. TerminateProgram runs the hooks, closes the DOS files, flushes the C streams, and only
 * then hands the code to the exit handler and std::exit.
 */
#include "host/machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/dos_files.h"

namespace host {
namespace {

struct MachineState {
  DosVersion version;
  BellHandler bell = nullptr;
  std::uint64_t bells = 0;
  ExitHandler exit_handler = nullptr;
  std::vector<void (*)()> shutdown_hooks;
};

MachineState& State() {
  static MachineState state;
  return state;
}

}  // namespace

DosVersion GetDosVersion() { return State().version; }
void SetDosVersion(DosVersion version) { State().version = version; }

std::optional<std::string> GetEnvironment(std::string_view name) {
  const std::string key(name);
  if (const char* value = std::getenv(key.c_str())) return std::string(value);
  return std::nullopt;
}

void SetBellHandler(BellHandler handler) { State().bell = handler; }

void RingBell() {
  ++State().bells;
  if (State().bell != nullptr) {
    State().bell();
  } else if (::isatty(2)) {
    const char bel = '\a';
    [[maybe_unused]] const ssize_t n = ::write(2, &bel, 1);
  }
}

std::uint64_t BellCount() { return State().bells; }

void AddShutdownHook(void (*hook)()) { State().shutdown_hooks.push_back(hook); }
void SetExitHandler(ExitHandler handler) { State().exit_handler = handler; }

void TerminateProgram(std::uint8_t code) {
  // Hooks run once, newest first, like handlers installed in turn.
  std::vector<void (*)()> hooks;
  // The swap empties the list before any hook runs, so a second termination runs no hook again.
  hooks.swap(State().shutdown_hooks);
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  CloseAllFiles();
  std::fflush(nullptr);
  if (State().exit_handler != nullptr) State().exit_handler(code);
  // Reached when no exit handler is set, or when the handler returns.
  std::exit(code);
}

}  // namespace host
