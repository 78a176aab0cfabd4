// The eight orientations of a bitmap, built in the WorkBuffer.
//
// The source has last_column + 1 columns and last_row + 1 rows of
// ⌊last_column / 8⌋ + 1 bytes, bit 7 leftmost. A source pixel at column c,
// row r goes, for orientation
//   1 (a quarter turn counter-clockwise) to column r, row last_column - c;
//   2 (a half turn) to column last_column - c, row last_row - r;
//   3 (a quarter turn clockwise) to column last_row - r, row c.
// Adding 4 first flips the rows top to bottom into the upper half of the
// WorkBuffer and then applies (orientation XOR 2) AND 3 to the flipped
// image: 4 mirrors left to right, 6 top to bottom, 5 and 7 mirror and turn.
// Turned images are built in the lower half.
#pragma once

#include <cstdint>

namespace drivers {

// The transformed image, or null when the source or the result does not fit
// its half of the WorkBuffer (nothing is then written).
const std::uint8_t* TransformBitmap(std::uint8_t* work_buffer, const std::uint8_t* source,
                                    std::uint16_t last_column, std::uint16_t last_row,
                                    unsigned orientation);

}  // namespace drivers
