// The library editor's Quit command: the library written under its name or
// a new one, a new library read, a suspension to the command interpreter,
// or the end of the program without writing.
#pragma once

#include <string>

namespace parsmith {

// Writes the library under `name`, asking "Write to?" when it is empty (an
// empty answer writes nothing). The writer's messages are shown; returns
// the name written on success, an empty string otherwise.
std::string WriteLibraryFile(std::string name);

void LibraryQuitCommand();

}  // namespace parsmith
