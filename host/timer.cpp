/*
 * Keeps the single installed tick handler and a running count of delivered ticks as process-wide
 * state.
 */
#include "host/timer.h"

namespace host {
namespace {

TickVector g_vector;
std::uint64_t g_delivered = 0;

}  // namespace

TickVector GetTickVector() { return g_vector; }
void SetTickVector(TickVector vector) { g_vector = vector; }

void DeliverTicks(std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    ++g_delivered;
    // The count rises even when no handler is installed.
    if (g_vector.handler != nullptr) g_vector.handler(g_vector.context);
  }
}

std::uint64_t TicksDelivered() { return g_delivered; }

}  // namespace host
