// The program's handlers for Control-Break, Print Screen and critical disk
// errors. The first two only set a request that the key reader acts on; a
// critical error abandons the failed operation back to the command loop.
#pragma once

namespace ui {

inline constexpr const char* kCriticalErrorMessage = "<<<Critical Error>>> can not recover";

// Saves the three vectors and puts the program's handlers in their place,
// then switches DOS's break checking on. Does nothing while installed.
void InstallHandlers();
// Puts the saved vectors back (only when installed); break checking stays on.
void RemoveHandlers();

}  // namespace ui
