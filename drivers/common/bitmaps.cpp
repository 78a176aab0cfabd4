// DrawBitmap: a bitmap drawn one screen pixel per bit at every scale, cut
// to the window in whole rows and whole bytes.
#include <cstdint>

#include "drivers/common/bitmap_transform.h"
#include "drivers/common/drawing.h"
#include "drivers/common/private/world_math.h"

namespace drivers {

// Moves the pen by (dx, dy) first, even when nothing is then drawn. It then treats the pen as the
// bitmap's top-left corner in world units, with each bit covering scale units across and down.
void DrawBitmap(DisplayDriver& driver, const std::uint8_t* bits, std::uint16_t rows,
                std::uint16_t bytes_per_row, std::int16_t dx, std::int16_t dy,
                std::uint16_t last_column, std::uint16_t last_row, std::uint16_t orientation) {
  MoveRel(driver, dx, dy);
  if (!driver.open || bits == nullptr) return;
  const DrawState& state = driver.state;
  const std::int64_t x = state.penX;  // the top-left corner
  const std::int64_t y = state.penY;
  const std::int64_t scale = state.scale;
  const std::int64_t width = 8 * std::int64_t{bytes_per_row} * scale;
  const std::int64_t height = std::int64_t{rows} * scale;
  // Returns when the bitmap lies wholly beyond one edge of the window.
  if (x > state.winXmax || y > state.winYmax || x + width < state.winXmin ||
      y + height < state.winYmin) {
    return;
  }
  const auto positive = [](std::int64_t value) { return value > 0 ? value : 0; };
  // A row that lies even partly outside the window is dropped whole: with scale 2, y 0, 10 rows
  // and winYmax 14, the last unit is 19, so ceil(5 / 2) = 3 rows go and rows 0-6 remain.
  const std::int64_t rows_cut_bottom = positive(CeilDivide(y + height - 1 - state.winYmax, scale));
  const std::int64_t rows_cut_top = positive(CeilDivide(state.winYmin - y, scale));
  const std::int64_t pixels_cut_right = positive(CeilDivide(x + width - 1 - state.winXmax, scale));
  const std::int64_t pixels_cut_left = positive(CeilDivide(state.winXmin - x, scale));
  // Cut pixels become whole bytes, so 3 pixels beyond the left edge drop the first byte and all 8
  // of its pixels.
  const std::int64_t bytes_cut_right = CeilDivide(pixels_cut_right, 8);
  const std::int64_t bytes_cut_left = CeilDivide(pixels_cut_left, 8);
  const std::int64_t visible_rows = rows - rows_cut_top - rows_cut_bottom;
  const std::int64_t visible_bytes = bytes_per_row - bytes_cut_left - bytes_cut_right;
  if (visible_rows <= 0 || visible_bytes <= 0) return;

  const std::uint8_t* image = bits;
  if ((orientation & 7) != 0) {
    // The turned image must come from, and lie within, the WorkBuffer.
    if (driver.work_buffer == nullptr || std::size_t{rows} * bytes_per_row > kWorkBufferHalf) {
      return;
    }
    // Only the low three bits select the orientation; the cuts found above are applied to the
    // transformed image with the same bytes_per_row stride.
    image = TransformBitmap(driver.work_buffer, bits, last_column, last_row, orientation & 7);
    if (image == nullptr) return;
  }

  // The screen column is the window-relative world offset mapped through the scale, plus the
  // viewport origin, plus one screen pixel per bit of each dropped byte.
  const int column = MapOffset(driver, static_cast<std::int32_t>(x - state.winXmin)) + state.viewX +
                     static_cast<int>(8 * bytes_cut_left);
  const int row = MapOffset(driver, static_cast<std::int32_t>(y - state.winYmin)) + state.viewY +
                  static_cast<int>(rows_cut_top);
  driver.adapter->bitmap(driver, column, row, image + rows_cut_top * bytes_per_row + bytes_cut_left,
                         static_cast<int>(visible_rows), static_cast<int>(visible_bytes),
                         bytes_per_row);
}

}  // namespace drivers
