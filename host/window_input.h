// What the window reported, delivered as a PC would have delivered it: key
// presses become (character, scan code) pairs in the BIOS keyboard buffer
// (Ctrl+Break and Print Screen run their interrupts), mouse motion and
// button changes go to the mouse driver.
#pragma once

namespace host {

// Takes everything the window queued since last time (host/screen/
// input_events.h). The screen calls it after each pump of window events once
// a program has made it the host input handler (host/screen/screen.h).
void TakeWindowInput();

}  // namespace host
