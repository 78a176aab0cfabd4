// Small arithmetic helpers of the drawing layer.
#pragma once

#include <cstdint>

#include "drivers/common/driver_signatures.h"

namespace drivers {

// Wrap16, the 16-bit wrap-around of pen arithmetic, is shared with the
// programs' side of the interface.

// Divisions rounding toward minus and plus infinity (denominator > 0).
constexpr std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
  return numerator >= 0 ? numerator / denominator : -((-numerator + denominator - 1) / denominator);
}
constexpr std::int64_t CeilDivide(std::int64_t numerator, std::int64_t denominator) {
  return numerator >= 0 ? (numerator + denominator - 1) / denominator
                        : -((-numerator) / denominator);
}

}  // namespace drivers
