// What the program makes of the host's session: the end of a headless key
// script and the window's close button. The key script itself is read by
// ui/key_script.h and played by host/input_script.h.
#pragma once

#include <cstdint>

namespace shell {

inline constexpr std::uint8_t kScriptEndExitCode = 100;

// Window input goes into the keyboard and mouse at every pump; the end of
// the script in headless mode writes the RACOD_SCREENSHOT picture, closes
// the graphics and ends the program with status 100; the window's close
// button ends the program.
void InstallHostSessionHandlers();

}  // namespace shell
