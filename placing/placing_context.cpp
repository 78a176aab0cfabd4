/*
 * Holds the one PlacingContext that every Place sub-command shares; ResetPlacingContext replaces
 * it with a fresh default.
 */
#include "placing/placing_context.h"

namespace placing {
namespace {
PlacingContext g_placing;
}

PlacingContext& Placing() { return g_placing; }
void ResetPlacingContext() { g_placing = PlacingContext{}; }

}  // namespace placing
