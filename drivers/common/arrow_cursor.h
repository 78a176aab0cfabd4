// The ArrowCursor every driver shows: 15 rows, one byte each, bit 7 the
// leftmost pixel, the tip at the top-left. A covered pixel becomes
// (screen AND mask) OR image in every plane: mask 0 and image 0 is black,
// image 1 is white, mask 1 lets the screen show through.
#pragma once

#include <array>
#include <cstdint>

namespace drivers {

inline constexpr int kArrowCursorRows = 15;

inline constexpr std::array<std::uint8_t, kArrowCursorRows> kArrowCursorMask = {
    0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00, 0x00, 0x03, 0x03, 0x61, 0xE1, 0xF0, 0xF0, 0xF0};
inline constexpr std::array<std::uint8_t, kArrowCursorRows> kArrowCursorImage = {
    0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xF0, 0xD8, 0x98, 0x0C, 0x0C, 0x06, 0x06, 0x00};

static_assert(
    [] {
      for (int row = 0; row < kArrowCursorRows; ++row) {
        if ((kArrowCursorMask[row] & kArrowCursorImage[row]) != 0) return false;
      }
      return true;
    }(),
    "mask and image never both have a pixel");

}  // namespace drivers
