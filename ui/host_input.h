// The program's side of the host's input and idling: the window's events
// pumped once per poll, the window's close button answered, the key script
// consulted when the program looks at its keyboard, and wait loops giving
// the host its turn.
#pragma once

namespace ui {

// The window's events pumped (and taken into the keyboard buffer and the
// mouse driver by the host input handler); a close request from the window
// goes to the program's services.
void PollHostInput();

// A look at the keyboard: PollHostInput, then one step of the key script
// when the keyboard buffer is empty (host/input_script.h).
void PollKeyboard();

// One turn of a wait loop that found nothing: host input taken in, then the
// host idles (the virtual clock delivers one tick).
void IdleTurn();

// Returns once at least one timer tick has passed, taking host input in
// meanwhile.
void WaitForTick();

}  // namespace ui
