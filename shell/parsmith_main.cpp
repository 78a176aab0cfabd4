// Parsmith, the part library editor.
#include "shell/startup.h"

int main(int argc, char** argv) { shell::RunProgram(shell::kParsmithProfile, argc, argv); }
