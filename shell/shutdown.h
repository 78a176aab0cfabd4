// Ending the program: from anywhere, with a DOS exit code.
#pragma once

#include <cstdint>

namespace shell {

// Prints the "MSDOS Error #" line when the code is not 0, then ends the
// program with the code.
[[noreturn]] void ExitProgram(std::uint8_t code);

// CloseGraphics on the current driver (the do-nothing routine while none is
// bound), the program's interrupt handlers removed, the bell when the code
// is not 0, then ExitProgram.
[[noreturn]] void ShutdownAndExit(std::uint8_t code);

}  // namespace shell
