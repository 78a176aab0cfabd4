// Scripted input: what a person would type and do, fed to the PC keyboard
// and the mouse driver as if it came from them.
//
// The steps wait in a queue behind the keyboard buffer. Each time the
// program polls its keyboard, TakeScriptStep runs: while the buffer holds a
// key nothing happens; otherwise one step is taken, so the program sees the
// effect of each step before the next. A key goes into the buffer, motion and
// buttons into the mouse driver, Ctrl+Break and Print Screen into their
// interrupts; a screenshot step writes the picture at that moment, and a wait
// step lets that many timer ticks pass before the program goes on.
//
// When the queue has run out and the keyboard is empty, the script-end
// handler (the program's) is called at every poll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "host/keyboard.h"

namespace host {

struct ScriptMouseMove {
  int dx = 0;
  int dy = 0;  // mouse-driver counts, positive downwards
};
struct ScriptButtons {
  std::uint8_t mask = 0;  // 1 left, 2 right, 4 middle
};
struct ScriptBreak {};
struct ScriptPrintScreen {};
struct ScriptScreenshot {
  std::string path;
};
struct ScriptWait {
  std::uint32_t ticks = 0;
};
using ScriptStep = std::variant<BiosKey, ScriptMouseMove, ScriptButtons, ScriptBreak,
                                ScriptPrintScreen, ScriptScreenshot, ScriptWait>;

// Appends a step. From then on the session counts as scripted: once the
// steps run out, the script-end handler is called.
void QueueScriptStep(ScriptStep step);
std::size_t ScriptStepsLeft();
// Drops the steps not yet taken, doing nothing of what they would do; the
// session stays scripted.
void DiscardScriptSteps();

// One poll's worth of the script (see above).
void TakeScriptStep();

// Called when a program polls an empty keyboard and the script has run out;
// the program decides what that means (headless: the session is over).
void SetScriptEndHandler(void (*handler)());

}  // namespace host
