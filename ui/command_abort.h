// The one way out of a command from any depth: back to the command loop's
// restart point.
#pragma once

namespace ui {

// Thrown by AbortToCommandLoop and caught only by the command loop.
struct CommandAbort {};

// Closes the hardcopy slot (function 1 with it selected), selects the screen
// driver again, and resumes the command loop at its restart point; the
// command in progress is dropped.
[[noreturn]] void AbortToCommandLoop();

}  // namespace ui
