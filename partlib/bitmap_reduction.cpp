/*
 * Builds the half- and fifth-scale body bitmaps in one pass over the scale-1 rows, OR-ing pixels
 * across each row into the reduced row that the row counters point at.
 */
#include "partlib/bitmap_reduction.h"

#include <algorithm>
#include <vector>

#include "partlib/library_format.h"

namespace partlib {
namespace {

void SetPixel(std::span<std::uint8_t> bitmap, std::uint32_t bytes_per_row, std::uint32_t row,
              std::uint32_t x) {
  // Pixel 0 is the most significant bit of the row's first byte.
  bitmap[std::size_t{row} * bytes_per_row + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
}

}  // namespace

void ReduceBitmaps(std::uint16_t x_extent, std::uint16_t y_extent,
                   std::span<const std::uint8_t> full, std::span<std::uint8_t> half,
                   std::span<std::uint8_t> fifth) {
  const BodyBitmapShapes shapes = BodyBitmapSizes(x_extent, y_extent);
  std::fill(half.begin(), half.end(), std::uint8_t{0});
  std::fill(fifth.begin(), fifth.end(), std::uint8_t{0});

  const std::uint32_t width = x_extent + 1u;  // pixels 0 to xe; the rest count as clear
  const std::uint32_t middle = shapes.Full.Rows / 2;
  std::vector<std::uint8_t> row_pixels(width);
  std::uint32_t half_row = 0;
  std::uint32_t fifth_row = 0;
  std::uint32_t pair = 0;
  std::uint32_t group = 0;

  for (std::uint32_t r = 0; r < shapes.Full.Rows; ++r) {
    const std::span<const std::uint8_t> row =
        full.subspan(std::size_t{r} * shapes.Full.BytesPerRow, shapes.Full.BytesPerRow);
    for (std::uint32_t x = 0; x < width; ++x) {
      // Only pixels 0 to x_extent are read; padding bits in the last byte are ignored.
      row_pixels[x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    // Extents that are not multiples of 10 can give one reduced row more
    // than the bitmap holds; such a row is dropped rather than written past
    // the bitmap.
    if (half_row < shapes.Half.Rows) {
      // A row of 21 pixels puts pixel 20 alone into half pixel 10, and alone into fifth pixel 4.
      for (std::uint32_t x = 0; x < width; x += 2) {
        const bool set = row_pixels[x] != 0 || (x + 1 < width && row_pixels[x + 1] != 0);
        if (set) SetPixel(half, shapes.Half.BytesPerRow, half_row, x / 2);
      }
    }
    if (fifth_row < shapes.Fifth.Rows) {
      for (std::uint32_t x = 0; x < width; x += 5) {
        bool set = false;
        for (std::uint32_t k = x; k < x + 5 && k < width; ++k) set = set || row_pixels[k] != 0;
        if (set) SetPixel(fifth, shapes.Fifth.BytesPerRow, fifth_row, x / 5);
      }
    }
    // With 41 full rows the middle is row 20: rows 0-19 fill half rows 0-9 in pairs, row 20 closes
    // half row 10 alone, and rows 21-40 pair into half rows 11-20; for fifths, rows 0-19 go into
    // rows 0-3, row 20 alone into 4, and rows 21-40 into 5-8.
    if (pair == 1 || r == middle) ++half_row;
    if (group == 4 || r == middle) ++fifth_row;
    if (r == middle) {
      pair = 0;
      group = 0;
    } else {
      pair = (pair + 1) % 2;
      group = (group + 1) % 5;
    }
  }
}

}  // namespace partlib
