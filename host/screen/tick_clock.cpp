/*
 * Drives host::DeliverTicks from one shared ClockState. The virtual clock hands out one tick per
 * AwaitTick. The real clock turns steady-clock time since UseClock into a count of timer ticks and
 * delivers the difference from the ticks already counted. The count is recomputed from the start
 * time each time, so rounding never accumulates.
 */
#include "host/screen/tick_clock.h"

#include <chrono>
#include <thread>

#include "host/timer.h"

namespace host {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The PIT's input clock and the BIOS's divisor: 1193182 / 65536 ticks a second.
constexpr std::uint64_t kPitHertz = 1193182;
// The 65536 cap is an hour's worth only by this divisor.
constexpr std::uint64_t kPitDivisor = 65536;
constexpr std::uint64_t kMostTicksAtOnce = 65536;  // one hour

struct ClockState {
  ClockKind kind = ClockKind::kVirtual;
  SteadyClock::time_point start = SteadyClock::now();
  std::uint64_t delivered = 0;  // by the real clock since `start`
};

ClockState& State() {
  static ClockState state;
  return state;
}

// One second gives 1193182e9 / 65536e9, about 18.2, so 18 ticks. The 128-bit product is needed
// because nanoseconds times 1193182 passes 64 bits after about four hours.
std::uint64_t TicksDueAt(SteadyClock::time_point now) {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now - State().start).count();
  if (elapsed <= 0) return 0;
  const unsigned __int128 scaled = static_cast<unsigned __int128>(elapsed) * kPitHertz;
  return static_cast<std::uint64_t>(scaled / (kPitDivisor * 1'000'000'000ull));
}

// The moment tick number `tick` (counted from 1) falls due.
SteadyClock::time_point DueTimeOf(std::uint64_t tick) {
  const unsigned __int128 nanoseconds =
      (static_cast<unsigned __int128>(tick) * kPitDivisor * 1'000'000'000ull + kPitHertz - 1) /
      kPitHertz;
  return State().start + std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
}

}  // namespace

// Resetting the start and the count means time before the switch never turns into ticks.
void UseClock(ClockKind kind) {
  State().kind = kind;
  State().start = SteadyClock::now();
  State().delivered = 0;
}

ClockKind CurrentClock() { return State().kind; }

// The count is set to all ticks due even when delivery is capped. A gap of 70000 ticks delivers
// 65536, and the other 4464 are never delivered.
void CatchUpTicks() {
  ClockState& state = State();
  if (state.kind != ClockKind::kReal) return;
  const std::uint64_t due = TicksDueAt(SteadyClock::now());
  if (due <= state.delivered) return;
  std::uint64_t count = due - state.delivered;
  if (count > kMostTicksAtOnce) count = kMostTicksAtOnce;
  state.delivered = due;
  DeliverTicks(static_cast<std::uint32_t>(count));
}

// With the real clock, it sleeps until the next tick or for 10 ms, whichever comes first, and does
// not sleep when the tick is already due. Waking at the 10 ms limit before a tick is due delivers
// nothing.
void AwaitTick() {
  ClockState& state = State();
  if (state.kind == ClockKind::kVirtual) {
    DeliverTicks(1);
    return;
  }
  const SteadyClock::time_point now = SteadyClock::now();
  const SteadyClock::time_point next = DueTimeOf(state.delivered + 1);
  const SteadyClock::time_point latest = now + std::chrono::milliseconds(kLongestIdleSleepMs);
  if (next > now) std::this_thread::sleep_until(next < latest ? next : latest);
  CatchUpTicks();
}

}  // namespace host
