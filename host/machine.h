// The rest of the machine the programs see: the DOS version, the environment,
// the bell and program termination.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct DosVersion {
  std::uint8_t major = 3;
  std::uint8_t minor = 30;
};

DosVersion GetDosVersion();
// Lets tests play an older machine.
void SetDosVersion(DosVersion version);

// Looks a variable up in the environment the program was started with.
std::optional<std::string> GetEnvironment(std::string_view name);

// The bell: the screen plays a short tone when there is a window; a console
// on a terminal gets the BEL character on its error stream. Every ring is
// counted, so tests can tell whether a path rang.
using BellHandler = void (*)();
void SetBellHandler(BellHandler handler);
void RingBell();
std::uint64_t BellCount();

// Ends the program with a DOS exit code. Hooks registered here run first
// (the screen closes its window, files are closed); tests replace the final
// step to stay alive.
using ExitHandler = void (*)(std::uint8_t code);
void AddShutdownHook(void (*hook)());
void SetExitHandler(ExitHandler handler);
[[noreturn]] void TerminateProgram(std::uint8_t code);

}  // namespace host
