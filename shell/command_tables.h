// The two programs' command tables and main menus.
#pragma once

#include "shell/command_loop.h"

namespace shell {

// The schematic editor: Again, Block, Conditions, Delete, Edit, Find, Get,
// Hardcopy, Jump, Library, Macro, Place, Quit, Repeat, Set, Tag, Zoom.
const LoopProgram& TreskLoopProgram();
// The library editor: Again, Body, Conditions, Export, Get Part, Import,
// Jump, Library, Macro, Name, Origin, Pin, Quit, Reference, Set, Tag, Zoom.
const LoopProgram& ParsmithLoopProgram();

// Puts a command into a program's table (each subsystem registers its
// commands when the program starts).
void SetTreskCommand(char letter, CommandRoutine routine);
void SetParsmithCommand(char letter, CommandRoutine routine);

}  // namespace shell
