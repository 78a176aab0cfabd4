// Joining the shell to the interaction framework: which program runs, its
// switches and the shell's services before initialisation; the screen's
// extent and colours, the input and the command loop after it.
#pragma once

#include "shell/program.h"

namespace shell {

// Before Initialise: the program kind, "/M" and "/Y", and the shell's
// services (ReinitialiseDisplay, handler removal at exit) given to ui.
void ConnectInteraction();

// After Initialise: the screen extent and ColourTable handed to the
// dialogues, the input reset and handlers of start-up, then the command loop
// of the running program. A command abandoned during these steps lands in
// the loop's restart point.
[[noreturn]] void EnterCommandLoop();

}  // namespace shell
