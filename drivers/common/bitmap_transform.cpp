/*
 * Builds a reoriented copy of a packed 1-bit bitmap in a buffer split into two halves of
 * kWorkBufferHalf bytes. With bit 4 set, the rows are first copied bottom-up into the upper half.
 * Any turn then reads that copy, or the source, pixel by pixel and sets bits in the zeroed lower
 * half. PixelSet and SetPixel find a pixel at row * bytes_per_row + column / 8, with bit 7 first.
 */
#include "drivers/common/bitmap_transform.h"

#include <algorithm>
#include <cstring>

#include "drivers/common/display_driver.h"

namespace drivers {
namespace {

bool PixelSet(const std::uint8_t* image, std::size_t bytes_per_row, std::size_t column,
              std::size_t row) {
  return (image[row * bytes_per_row + column / 8] & (0x80 >> (column % 8))) != 0;
}

void SetPixel(std::uint8_t* image, std::size_t bytes_per_row, std::size_t column, std::size_t row) {
  image[row * bytes_per_row + column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
}

}  // namespace

const std::uint8_t* TransformBitmap(std::uint8_t* work_buffer, const std::uint8_t* source,
                                    std::uint16_t last_column, std::uint16_t last_row,
                                    unsigned orientation) {
  const std::size_t columns = std::size_t{last_column} + 1;
  const std::size_t rows = std::size_t{last_row} + 1;
  const std::size_t source_bytes_per_row = last_column / 8 + 1;
  // A quarter-turned image has one row per source column, each holding last_row + 1 pixels:
  // last_row = 9 gives 2 bytes per row.
  const std::size_t turned_bytes_per_row = last_row / 8 + 1;
  std::uint8_t* const lower = work_buffer;
  std::uint8_t* const upper = work_buffer + kWorkBufferHalf;

  unsigned turn = orientation & 3;
  const std::uint8_t* image = source;
  if (orientation & 4) {
    if (source_bytes_per_row * rows > kWorkBufferHalf) return nullptr;
    for (std::size_t row = 0; row < rows; ++row) {
      std::memcpy(upper + row * source_bytes_per_row,
                  source + (rows - 1 - row) * source_bytes_per_row, source_bytes_per_row);
    }
    image = upper;
    // Orientation 6 gives turn 0, so the flipped copy is already the result; 4 gives turn 2, 5
    // gives 3 and 7 gives 1.
    turn = (orientation ^ 2) & 3;
    if (turn == 0) return upper;
  }

  const bool quarter_turn = turn != 2;
  const std::size_t result_bytes =
      quarter_turn ? columns * turned_bytes_per_row : rows * source_bytes_per_row;
  if (result_bytes > kWorkBufferHalf) return nullptr;
  // The cleared area of ((last_column + 9)(last_row + 9) / 8 + 1) / 2 + 1 words always covers
  // result_bytes: last_column 15 and last_row 7 clear 25 words for a 16-byte result. The loop
  // below only sets bits, so every other bit depends on this clear.
  const std::size_t clear_words = std::min<std::size_t>(
      ((std::size_t{last_column} + 9) * (std::size_t{last_row} + 9) / 8 + 1) / 2 + 1,
      kWorkBufferHalf / 2);
  std::memset(lower, 0, clear_words * 2);

  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; ++column) {
      if (!PixelSet(image, source_bytes_per_row, column, row)) continue;
      switch (turn) {
        case 1:
          SetPixel(lower, turned_bytes_per_row, row, last_column - column);
          break;
        case 2:
          SetPixel(lower, source_bytes_per_row, last_column - column, last_row - row);
          break;
        default:
          SetPixel(lower, turned_bytes_per_row, last_row - row, column);
          break;
      }
    }
  }
  return lower;
}

}  // namespace drivers
