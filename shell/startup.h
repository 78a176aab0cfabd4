// The programs' entry: command line, DOS version, memory shrink, then the
// initialisation and the command loop.
#pragma once

#include <string_view>

#include "shell/program.h"

namespace shell {

inline constexpr std::string_view kOldDosMessage =
    "<<<ERROR>>> This program requires DOS 2.0 or later revision";

// Boots the emulated machine for the program (memory as the configuration
// file asks) and runs StartProgram with the host's arguments.
[[noreturn]] void RunProgram(const ProgramProfile& profile, int argc, char** argv);

// The start of a program on a booted machine: re-entry check, command
// tail, version test and the shrink of the program's block. Returns when the
// program may go on to its initialisation.
void StartProgram(const ProgramProfile& profile, std::string_view command_tail,
                  std::uint16_t program_segment);

// Lets a test run the start-up more than once in one process.
void ForgetStartupForTesting();

}  // namespace shell
