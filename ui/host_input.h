// The program's side of the host's input and idling: what the window
// reported (key presses, mouse motion and buttons) becomes what a PC would
// have delivered, and wait loops give the host its turn.
#pragma once

namespace ui {

// What the window queued since last time: key presses into the BIOS
// keyboard buffer (Ctrl+Break and Print Screen into their interrupts), mouse
// motion and button changes into the mouse driver. The screen calls it after
// every pump of window events.
void TakeHostInput();

// The window's events pumped and taken in; a close request from the window
// goes to the program's services.
void PollHostInput();

// One turn of a wait loop that found nothing: host input taken in, then the
// host idles (the virtual clock delivers one tick).
void IdleTurn();

// Returns once at least one timer tick has passed, taking host input in
// meanwhile.
void WaitForTick();

}  // namespace ui
