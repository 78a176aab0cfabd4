// The printer: DOS handle 4 and the printer device names reach the host's
// printer, which is the file named by RACOD_PRINTER (appended to), or, when
// that value starts with "|", the standard input of the command after it
// (for example "|lp", the system's print spooler); without the variable the
// file PRINTER.PRN in the working directory. Nothing goes to a real printer
// unless the user asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dos_error.h"

namespace host {

inline constexpr std::uint16_t kPrinterHandle = 4;
inline constexpr std::string_view kPrinterVariable = "RACOD_PRINTER";
inline constexpr std::string_view kDefaultPrinterFile = "PRINTER.PRN";

// Whether a DOS file name names the printer device: "PRN", "LPT1" to
// "LPT3", or "LPT", each with or without a trailing ":", in any case.
bool IsPrinterDevice(std::string_view dos_name);

// A new descriptor onto the printer; -1 with `error` set when the printer
// file cannot be opened or the command cannot be started.
int OpenPrinter(DosError& error);
// Closes a descriptor from OpenPrinter; a command's input is closed and the
// command waited for, so that a spooler job is complete. False when the
// close failed or the command did not end with status 0.
bool ClosePrinter(int fd);

// Delivers one whole piece of output (a hardcopy file) to the printer on
// a descriptor of its own; false when not every byte reached it or the
// command failed.
bool WriteToPrinter(const std::uint8_t* bytes, std::size_t count);
// Whether a descriptor is a printer command's input (which ClosePrinter
// must close).
bool IsPrinterDescriptor(int fd);

// The descriptor behind DOS handle 4, opened on its first use and kept
// until ReleaseStandardPrinter (or the end of the program).
int StandardPrinter(DosError& error);
// Ends the printer output of handle 4 (a listing is complete): the file is
// closed, a command's input closed and the command waited for.
void ReleaseStandardPrinter();

}  // namespace host
