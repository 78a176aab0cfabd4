// The host printer: where output for the printer ("LPT:", DOS handle 4)
// goes. RACOD_PRINTER names a file, to which the output is appended, or,
// when it starts with "|", a command whose standard input receives it
// ("|lp"); without it, the file PRINTER.PRN in the working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

inline constexpr const char* kDefaultPrinterFile = "PRINTER.PRN";

// Where printer output goes now, as RACOD_PRINTER says.
std::string HostPrinterTarget();

// Delivers the bytes to the host printer; false when they could not be
// written (or the command failed).
bool WriteToHostPrinter(const std::uint8_t* bytes, std::size_t count);

}  // namespace host
