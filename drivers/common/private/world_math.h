// Small arithmetic helpers of the drawing layer.
#pragma once

#include <cstdint>

namespace drivers {

// World coordinates are 16-bit words: pen arithmetic wraps around as the
// words do.
constexpr std::int16_t Wrap16(std::int64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// Divisions rounding toward minus and plus infinity (denominator > 0).
constexpr std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
  return numerator >= 0 ? numerator / denominator : -((-numerator + denominator - 1) / denominator);
}
constexpr std::int64_t CeilDivide(std::int64_t numerator, std::int64_t denominator) {
  return numerator >= 0 ? (numerator + denominator - 1) / denominator
                        : -((-numerator) / denominator);
}

}  // namespace drivers
