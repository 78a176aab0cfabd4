// The host's side of a session: the key script of RACOD_KEYS, what its
// screenshot and wait steps do, the end of the script in headless mode, and
// the window's close button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/keyboard.h"

namespace shell {

inline constexpr std::uint8_t kScriptEndExitCode = 100;
inline constexpr std::uint8_t kBadScriptExitCode = 1;

struct KeyScriptLoad {
  bool ok = false;
  std::vector<host::ScriptStep> steps;
  // What is wrong and where ("line 2, column 7: ..."), when not ok.
  std::string fault;
};

// Reads a RACOD_KEYS value: the script itself, or "@path" naming a file
// that holds it. Ctrl+Break steps are followed by the 0000h key the BIOS
// puts in the keyboard buffer for it, as a real Ctrl+Break does.
KeyScriptLoad ReadKeyScript(std::string_view setting);

// Reads RACOD_KEYS and queues its steps before any real key. A script that
// cannot be read or understood ends the program (status 1) with a message
// on the error stream that names the place.
void LoadKeyScriptFromEnvironment();

// Screenshot steps write the picture, wait steps let the ticks pass, the
// end of the script in headless mode writes the RACOD_SCREENSHOT picture
// and ends the program with status 100, and the window's close button ends
// the program.
void InstallHostSessionHandlers();

}  // namespace shell
