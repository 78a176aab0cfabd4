// The reduced body bitmaps: scale 1/2 and 1/5 made from the scale-1 bitmap.
#pragma once

#include <cstdint>
#include <span>

namespace partlib {

// Fills `half` and `fifth` (cleared first) from `full` for a body of the
// given extents; the spans must have the sizes of BodyBitmapSizes. A pixel
// of a reduced bitmap is set when any pixel it stands for is set: two or
// five pixels of a row across, and down the rows in pairs and groups of five
// that restart after the middle row, so that the middle row of the body
// always ends a reduced row.
void ReduceBitmaps(std::uint16_t x_extent, std::uint16_t y_extent,
                   std::span<const std::uint8_t> full, std::span<std::uint8_t> half,
                   std::span<std::uint8_t> fifth);

}  // namespace partlib
