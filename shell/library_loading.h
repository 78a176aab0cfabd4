// The schematic editor's start-up step that loads the configured part
// libraries, with what the user sees of it on the console.
#pragma once

#include <string_view>

#include "dos/dos_services.h"
#include "partlib/loaded_libraries.h"

namespace shell {

// Writes Loading "path" on the console, loads the library and ends the
// line. A skipped library gets its lines, the bell and the pause instead
// (ReportSkippedLibrary), and start-up goes on: the result is 0. A
// non-zero result is the DOS error with which the program ends; its
// "MSDOS Error #" line starts on a line of its own.
dos::DosStatus AnnounceAndLoadLibrary(std::string_view directory, std::string_view file_name);

// The console lines for a library that is left out ("Library ... for ->"
// with the quoted path, then "This library will be ignored."), the bell,
// and a pause of 55 ticks of the host clock so the lines can be read.
void ReportSkippedLibrary(partlib::LoadOutcome outcome, std::string_view path);

}  // namespace shell
