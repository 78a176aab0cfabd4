// Tresk, the schematic editor.
#include "shell/startup.h"

int main(int argc, char** argv) { shell::RunProgram(shell::kTreskProfile, argc, argv); }
