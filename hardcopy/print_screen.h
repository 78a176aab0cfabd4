// Print screen, in both programs: the screen read back from the display
// driver and sent to the printer module band by band, to the destination
// of the hardcopy settings.
#pragma once

namespace hardcopy {

// Sends the screen to the printer. Without a printer module, or when the
// module fails, the message is shown and the command in progress is
// abandoned (AbortToCommandLoop); otherwise the program goes on where the
// key was read, the screen as it was.
void PrintScreen();

}  // namespace hardcopy
