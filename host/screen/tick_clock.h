// When timer ticks happen: the clock behind host::DeliverTicks.
//
// The real clock delivers 18.2065 ticks a second of wall time, caught up
// whenever the host gets control (a wait loop idling, events pumped). The
// virtual clock delivers a tick each time a program idles and never
// otherwise, so a pause takes no time at all yet every event keeps its place
// in the order of things.
#pragma once

#include <cstdint>

namespace host {

enum class ClockKind : std::uint8_t { kReal, kVirtual };

// Chooses the clock; the real clock counts from this moment.
void UseClock(ClockKind kind);
ClockKind CurrentClock();

// Real clock: delivers the ticks that fell due since the last delivery (at
// most an hour's worth at once; a longer gap, as after the machine slept, is
// dropped). Virtual clock: nothing.
void CatchUpTicks();

// Real clock: sleeps until the next tick is due, but no longer than
// `kLongestIdleSleepMs` so the window stays responsive, then catches up.
// Virtual clock: delivers one tick at once.
inline constexpr int kLongestIdleSleepMs = 10;
void AwaitTick();

}  // namespace host
