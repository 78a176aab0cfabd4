// The library editor joined to the shell: its memory, services and
// commands at the start of initialisation, and the library named on the
// command line read once the input runs.
#pragma once

#include <string_view>

namespace parsmith {

// The library tables and the two working bitmap areas from DOS (the
// program ends with the DOS error when one cannot be had), the empty
// library, the editor's services and its commands in the command table.
void SetUpLibraryEditor();

// Reads the library named on the command line, or asks "Read Library?"
// when none was named.
void BeginLibraryEditor();

// Reads a library file into the editor (Escape at the question: only the
// screen is redrawn). An empty name leaves an empty, unnamed library.
void ReadLibraryCommand(std::string_view name);

}  // namespace parsmith
