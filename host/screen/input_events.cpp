/*
 * Holds host input between the window's pump and the code that reads it, all in one shared state.
 * That state is a bounded queue of key events, the mouse motion added since it was last taken, and
 * the current button mask.
 */
#include "host/screen/input_events.h"

#include <deque>

namespace host {
namespace {

struct InputState {
  std::deque<HostKeyEvent> keys;
  HostMouseMotion motion;
  std::uint8_t buttons = 0;
};

InputState& State() {
  static InputState state;
  return state;
}

}  // namespace

void PushHostKeyEvent(const HostKeyEvent& event) {
  std::deque<HostKeyEvent>& keys = State().keys;
  // When the queue is full, the oldest event is dropped so that the newest keys are kept.
  if (keys.size() >= kHostKeyQueueCapacity) keys.pop_front();
  keys.push_back(event);
}

std::optional<HostKeyEvent> PopHostKeyEvent() {
  std::deque<HostKeyEvent>& keys = State().keys;
  if (keys.empty()) return std::nullopt;
  const HostKeyEvent event = keys.front();
  keys.pop_front();
  return event;
}

bool HostKeyEventWaiting() { return !State().keys.empty(); }

void AddHostMouseMotion(std::int32_t dx, std::int32_t dy) {
  State().motion.dx += dx;
  State().motion.dy += dy;
}

// Motion is read and cleared together, so each movement is handed out once.
HostMouseMotion TakeHostMouseMotion() {
  const HostMouseMotion motion = State().motion;
  State().motion = {};
  return motion;
}

void SetHostMouseButton(HostMouseButton button, bool down) {
  if (down) {
    State().buttons = static_cast<std::uint8_t>(State().buttons | button);
  } else {
    State().buttons = static_cast<std::uint8_t>(State().buttons & ~button);
  }
}

std::uint8_t HostMouseButtons() { return State().buttons; }

void ClearHostInput() { State() = InputState{}; }

}  // namespace host
