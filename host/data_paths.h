// Where the suite's own data is found.
//
// The home directory "Racod\" is the Racod folder of the working directory:
// worksheets and macro files are written there. Drivers, the starter library
// and default macros are looked for there first and otherwise in the
// installed data directory: a "Racod" folder beside the executables (as the
// build lays it out) or share/racod/Racod below the install prefix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The folder holding the running executable.
std::string ExecutableDirectory();

// The host path of a data file named the DOS way ("Racod\EGADRV.DRV"), or
// nothing when neither the home directory nor the installed data holds it.
std::optional<std::string> FindDataFile(std::string_view dos_name);

}  // namespace host
