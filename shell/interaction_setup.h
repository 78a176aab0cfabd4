// Joining the shell to the interaction framework: which program runs, its
// switches and the shell's services before initialisation; the screen's
// extent and colours, the input and the command loop after it.
#pragma once

#include "shell/program.h"

namespace shell {

// Before Initialise: the program's interaction profile, "/M" and "/Y", and
// the shell's services (ReinitialiseDisplay, the close button, handler
// removal at exit) given to ui; the program's command loop prepared.
void ConnectInteraction();

// After Initialise: the screen extent and ColourTable handed to the
// dialogues, then the command loop of the running program, which starts with
// the input reset and handlers of start-up. A command abandoned during these
// steps is caught by the loop and lands at its restart point.
[[noreturn]] void EnterCommandLoop();

}  // namespace shell
