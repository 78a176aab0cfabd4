#include "host/keyboard.h"

#include <array>
#include <deque>

#include "host/machine.h"
#include "host/mouse.h"

namespace host {
namespace {

struct KeyboardState {
  std::deque<BiosKey> buffer;
  bool scan_pending = false;
  std::uint8_t pending_scan = 0;
  std::array<InterruptVector, 3> vectors{};
  bool break_checking = false;
  std::deque<ScriptStep> script;
  bool script_was_used = false;
  void (*script_end)() = nullptr;
  void (*screenshot)(const std::string&) = nullptr;
  void (*wait)(std::uint32_t) = nullptr;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

// Takes one script step when the buffer is empty. A step that is not a key
// counts as this poll's work, so the program sees its effect before the next.
void FeedFromScript() {
  KeyboardState& state = State();
  if (!state.buffer.empty() || state.scan_pending) return;
  if (state.script.empty()) {
    if (state.script_was_used && state.script_end != nullptr) state.script_end();
    return;
  }
  ScriptStep step = std::move(state.script.front());
  state.script.pop_front();
  if (const auto* key = std::get_if<BiosKey>(&step)) {
    state.buffer.push_back(*key);
  } else if (const auto* move = std::get_if<ScriptMouseMove>(&step)) {
    AddMouseMotion(move->dx, move->dy);
  } else if (const auto* buttons = std::get_if<ScriptButtons>(&step)) {
    SetMouseButtons(buttons->mask);
  } else if (std::holds_alternative<ScriptBreak>(step)) {
    RaiseInterrupt(Interrupt::kControlBreak);
  } else if (std::holds_alternative<ScriptPrintScreen>(step)) {
    RaiseInterrupt(Interrupt::kPrintScreen);
  } else if (const auto* shot = std::get_if<ScriptScreenshot>(&step)) {
    if (state.screenshot != nullptr) state.screenshot(shot->path);
  } else if (const auto* wait = std::get_if<ScriptWait>(&step)) {
    if (state.wait != nullptr) state.wait(wait->ticks);
  }
}

}  // namespace

void PushKey(BiosKey key) {
  KeyboardState& state = State();
  if (state.buffer.size() >= kKeyboardBufferSize) {
    RingBell();
    return;
  }
  state.buffer.push_back(key);
}

bool KeyWaiting() {
  FeedFromScript();
  return State().scan_pending || !State().buffer.empty();
}

bool DirectConsoleInput(std::uint8_t& character) {
  KeyboardState& state = State();
  if (state.scan_pending) {
    state.scan_pending = false;
    character = state.pending_scan;
    return true;
  }
  FeedFromScript();
  if (state.buffer.empty()) return false;
  const BiosKey key = state.buffer.front();
  state.buffer.pop_front();
  character = key.character;
  if (key.character == 0) {
    state.scan_pending = true;
    state.pending_scan = key.scan;
  }
  return true;
}

void ClearKeyboard() {
  State().buffer.clear();
  State().scan_pending = false;
}

InterruptVector GetInterruptVector(Interrupt which) {
  return State().vectors[static_cast<std::size_t>(which)];
}

void SetInterruptVector(Interrupt which, InterruptVector vector) {
  State().vectors[static_cast<std::size_t>(which)] = vector;
}

void RaiseInterrupt(Interrupt which) {
  const InterruptVector vector = GetInterruptVector(which);
  if (vector.handler != nullptr) vector.handler(vector.context);
}

void SetBreakChecking(bool on) { State().break_checking = on; }
bool BreakChecking() { return State().break_checking; }

void QueueScriptStep(ScriptStep step) {
  State().script.push_back(std::move(step));
  State().script_was_used = true;
}

std::size_t ScriptStepsLeft() { return State().script.size(); }
void SetScriptEndHandler(void (*handler)()) { State().script_end = handler; }
void SetScreenshotHandler(void (*handler)(const std::string& path)) {
  State().screenshot = handler;
}
void SetWaitHandler(void (*handler)(std::uint32_t ticks)) { State().wait = handler; }

}  // namespace host
