/*
 * Holds the BIOS keyboard buffer, the hooked interrupt vectors and DOS's break flag in one shared
 * record. PushKey fills the buffer. DirectConsoleInput empties it a byte at a time, keeping an
 * extended key's scan code pending between its two reads. RaiseControlBreak uses ClearKeyboard and
 * PushKey to leave a single 0000h key before it calls the break handler, and DiscardBreakKey takes
 * that key back off.
 */
#include "host/keyboard.h"

#include <array>
#include <deque>

#include "host/machine.h"

namespace host {
namespace {

struct KeyboardState {
  std::deque<BiosKey> buffer;
  bool scan_pending = false;
  // Valid only while scan_pending is set.
  std::uint8_t pending_scan = 0;
  // Indexed by the Interrupt value, one slot for each of its three members.
  std::array<InterruptVector, 3> vectors{};
  bool break_checking = false;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

}  // namespace

void PushKey(BiosKey key) {
  KeyboardState& state = State();
  // The sixteenth key is dropped and only the bell answers it.
  if (state.buffer.size() >= kKeyboardBufferSize) {
    RingBell();
    return;
  }
  state.buffer.push_back(key);
}

bool KeyWaiting() { return State().scan_pending || !State().buffer.empty(); }

bool DirectConsoleInput(std::uint8_t& character) {
  KeyboardState& state = State();
  if (state.scan_pending) {
    state.scan_pending = false;
    character = state.pending_scan;
    return true;
  }
  if (state.buffer.empty()) return false;
  const BiosKey key = state.buffer.front();
  state.buffer.pop_front();
  character = key.character;
  // A zero character means an extended key, so the next call returns its scan code before touching
  // the buffer.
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

void RaiseControlBreak() {
  ClearKeyboard();
  // This key goes into a buffer that was just emptied, so it is never dropped for a full buffer.
  PushKey(BiosKey{0, 0});
  RaiseInterrupt(Interrupt::kControlBreak);
}

void DiscardBreakKey() {
  KeyboardState& state = State();
  // While a scan code is pending, the buffer's front is not the next thing a read would return, so
  // it is left alone.
  if (state.scan_pending || state.buffer.empty()) return;
  if (state.buffer.front() == BiosKey{0, 0}) state.buffer.pop_front();
}

void SetBreakChecking(bool on) { State().break_checking = on; }
bool BreakChecking() { return State().break_checking; }

}  // namespace host
