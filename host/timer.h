// The timer interrupt: 18.2 ticks a second delivered to whoever hooked it.
//
// A display driver hooks the tick to count its countdown down, keeping the
// handler it replaced, as a program hooks an interrupt vector. The screen
// layer decides when ticks happen: with the real clock, as time passes; with
// the virtual clock (headless), whenever a program waits, so a pause costs
// nothing but keeps its place among events.
#pragma once

#include <cstdint>

namespace host {

inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // 18.2065

using TickHandler = void (*)(void* context);

struct TickVector {
  TickHandler handler = nullptr;
  void* context = nullptr;
};

TickVector GetTickVector();
void SetTickVector(TickVector vector);

// Runs the installed handler `count` times, as that many timer interrupts
// would, and counts them.
void DeliverTicks(std::uint32_t count);
std::uint64_t TicksDelivered();

}  // namespace host
