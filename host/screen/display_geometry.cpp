/*
 * Computes the 4:3 window size of an adapter picture, the largest whole scale that fits, and the
 * adapter row behind each displayed row. It also converts window pointer motion into adapter
 * pixels. ScaleToDisplay and AdapterMotionOf both use width * 3 / 4 as the unscaled display
 * height, so the drawing and the pointer counts agree.
 */
#include "host/screen/display_geometry.h"

#include <algorithm>
#include <cstddef>

namespace host {

DisplaySize ScaledDisplaySize(int width, int scale) {
  // Width 640 at scale 2 gives 1280 x 960; width 720 at scale 2 gives 1440 x 1080.
  return {width * scale, width * 3 / 4 * scale};
}

int LargestScaleThatFits(int width, DisplaySize room) {
  // Without this check, a width of 0 would always fit and the loop would never end. For example,
  // width 640 in a 1920 x 1080 room gives 2, because scale 3 needs 1920 x 1440.
  if (width <= 0) return 1;
  int scale = 1;
  while (true) {
    const DisplaySize next = ScaledDisplaySize(width, scale + 1);
    if (next.width > room.width || next.height > room.height) break;
    ++scale;
  }
  return scale;
}

int SourceRowOf(int display_row, int source_height, int display_height) {
  // Row y of the display shows the source row whose span covers y's start:
  // every source row is shown once or more, and in order.
  return static_cast<int>(static_cast<long long>(display_row) * source_height / display_height);
}

namespace {

// Whole units of `per_unit` in `amount`, rounded down; the rest stays.
int TakeWhole(std::int64_t& amount, std::int64_t per_unit) {
  std::int64_t whole = amount / per_unit;
  // C++ division truncates toward zero, so a negative amount is corrected downward. For example,
  // -5 per 2 gives -3 whole and leaves 1, which keeps the remainder within [0, per_unit).
  if (amount % per_unit < 0) --whole;
  amount -= whole * per_unit;
  return static_cast<int>(whole);
}

}  // namespace

PointerMotion AdapterMotionOf(int window_dx, int window_dy, int width, int height, int scale,
                              PointerRemainder& remainder) {
  const std::int64_t across = std::max(scale, 1);
  const int display_height = width * 3 / 4;
  PointerMotion motion;
  remainder.x += window_dx;
  motion.dx = TakeWhole(remainder.x, across);
  if (width <= 0 || height <= 0 || display_height <= 0) {
    // No picture yet: rows as the window shows them.
    remainder.y += window_dy;
    motion.dy = TakeWhole(remainder.y, across);
    return motion;
  }
  remainder.y += std::int64_t{window_dy} * height;
  // At width 640, height 350 and scale 2, each window row adds 350 against a unit of 960. Three
  // one-row moves add 1050, count one adapter row and leave 90.
  motion.dy = TakeWhole(remainder.y, std::int64_t{display_height} * across);
  return motion;
}

Frame ScaleToDisplay(const Frame& frame, int scale) {
  Frame shown;
  if (frame.width <= 0 || frame.height <= 0 || scale <= 0) return shown;
  const DisplaySize size = ScaledDisplaySize(frame.width, scale);
  const int display_height = size.height / scale;  // the 4:3 height before scaling
  shown.width = size.width;
  shown.height = size.height;
  shown.pixels.resize(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height));
  std::vector<std::uint32_t> row(static_cast<std::size_t>(shown.width));
  for (int y = 0; y < display_height; ++y) {
    const int source_y = SourceRowOf(y, frame.height, display_height);
    const std::uint32_t* source = &frame.pixels[static_cast<std::size_t>(source_y) * frame.width];
    for (int x = 0; x < frame.width; ++x) {
      // One scaled row is built for each display row and then copied scale times into the output.
      std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(x) * scale, scale, source[x]);
    }
    for (int repeat = 0; repeat < scale; ++repeat) {
      std::copy(row.begin(), row.end(),
                shown.pixels.begin() +
                    static_cast<std::ptrdiff_t>(y * scale + repeat) * shown.width);
    }
  }
  return shown;
}

}  // namespace host
