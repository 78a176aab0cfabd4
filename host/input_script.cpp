#include "host/input_script.h"

#include <cstdio>
#include <deque>

#include "host/mouse.h"
#include "host/screen/screen.h"
#include "host/screen/tick_clock.h"
#include "host/timer.h"

namespace host {
namespace {

struct ScriptState {
  std::deque<ScriptStep> steps;
  bool scripted = false;
  void (*end_handler)() = nullptr;
};

ScriptState& State() {
  static ScriptState state;
  return state;
}

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The ticks pass as they do in any wait: the window keeps being pumped and
// the clock delivers them. The window's close button ends the wait early, so
// the program can answer it at its next poll.
void LetTicksPass(std::uint32_t ticks) {
  const std::uint64_t until = TicksDelivered() + ticks;
  while (TicksDelivered() < until && !StopRequested()) {
    PumpScreen();
    AwaitTick();
  }
}

void WriteScriptScreenshot(const std::string& path) {
  if (!WriteScreenshot(path)) {
    std::fprintf(stderr, "racod: the key script's screenshot %s could not be written\n",
                 path.c_str());
  }
}

void Perform(const ScriptStep& step) {
  std::visit(Overloaded{
                 [](const BiosKey& key) { PushKey(key); },
                 [](const ScriptMouseMove& move) { AddMouseMotion(move.dx, move.dy); },
                 [](const ScriptButtons& buttons) { SetMouseButtons(buttons.mask); },
                 [](const ScriptBreak&) { RaiseControlBreak(); },
                 [](const ScriptPrintScreen&) { RaiseInterrupt(Interrupt::kPrintScreen); },
                 [](const ScriptScreenshot& shot) { WriteScriptScreenshot(shot.path); },
                 [](const ScriptWait& wait) { LetTicksPass(wait.ticks); },
             },
             step);
}

}  // namespace

void QueueScriptStep(ScriptStep step) {
  State().steps.push_back(std::move(step));
  State().scripted = true;
}

std::size_t ScriptStepsLeft() { return State().steps.size(); }

void DiscardScriptSteps() { State().steps.clear(); }

void TakeScriptStep() {
  ScriptState& state = State();
  if (KeyWaiting()) return;
  if (state.steps.empty()) {
    if (state.scripted && state.end_handler != nullptr) state.end_handler();
    return;
  }
  const ScriptStep step = std::move(state.steps.front());
  state.steps.pop_front();
  Perform(step);
}

void SetScriptEndHandler(void (*handler)()) { State().end_handler = handler; }

}  // namespace host
