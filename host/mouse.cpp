/*
 * Keeps the mouse driver's state in one shared record. AddMouseMotion adds motion to the counters.
 * ReadMouseMotion returns those counters, clamped to 16 bits, and resets them, so each read
 * reports the motion since the previous read or reset.
 */
#include "host/mouse.h"

#include <algorithm>

namespace host {
namespace {

struct MouseState {
  bool present = true;
  // Kept wider than 16 bits so that motion can pile up between reads without wrapping.
  long dx = 0;
  long dy = 0;
  std::uint8_t buttons = 0;
};

MouseState& State() {
  static MouseState state;
  return state;
}

std::int16_t Clamp16(long value) {
  // Example: an accumulated 40000 is reported as 32767.
  return static_cast<std::int16_t>(std::clamp<long>(value, -32768, 32767));
}

}  // namespace

void SetMouseDriverPresent(bool present) { State().present = present; }
bool MouseDriverPresent() { return State().present; }

bool ResetMouse() {
  MouseState& state = State();
  state.dx = state.dy = 0;
  state.buttons = 0;
  // The counters and buttons are cleared whether or not a driver is present.
  return state.present;
}

void AddMouseMotion(int dx, int dy) {
  State().dx += dx;
  State().dy += dy;
}

// Only the left, right and middle bits are kept.
void SetMouseButtons(std::uint8_t mask) { State().buttons = static_cast<std::uint8_t>(mask & 7); }
std::uint8_t MouseButtons() { return State().buttons; }

void ReadMouseMotion(std::int16_t& dx, std::int16_t& dy) {
  dx = Clamp16(State().dx);
  dy = Clamp16(State().dy);
  State().dx = State().dy = 0;
}

}  // namespace host
