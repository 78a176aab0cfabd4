// The raster rule for lines between two pixels, shared by every adapter.
//
// Bresenham along the major axis: x-major lines run from the left end,
// y-major lines from the upper end; the error starts at 2|minor| - |major|
// and after each pixel, when it is positive, the minor coordinate steps
// toward the other end. Solid 45° lines are walked from the upper end, one
// pixel per row; dashed lines treat 45° as x-major and write only the
// pixels k with k mod 4 = 0 or 1, k counted from the start of the walk.
//
// Only pixels on the screen are handed to `plot`. The walk starts at the
// first pixel on screen with the error it would have had there, so a line
// that reaches far off the screen costs no more than its visible part and
// every pixel lands exactly where the full walk would put it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "drivers/common/adapter_layer.h"
#include "drivers/common/private/world_math.h"

namespace drivers {

// Calls plot(x, y) for the pixels of the line from (x1, y1) to (x2, y2)
// that lie in [0, max_x] x [0, max_y].
template <typename Plot>
void RasterLine(int x1, int y1, int x2, int y2, LinePattern pattern, int max_x, int max_y,
                Plot&& plot) {
  const int abs_dx = std::abs(x2 - x1);
  const int abs_dy = std::abs(y2 - y1);
  const bool x_major = pattern == LinePattern::kDashed ? abs_dx >= abs_dy : abs_dx > abs_dy;
  // Walk from the left end (x-major) or the upper end (y-major).
  if (x_major ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int major_start = x_major ? x1 : y1;
  const int minor_start = x_major ? y1 : x1;
  const std::int64_t major_length = x_major ? x2 - x1 : y2 - y1;
  const std::int64_t minor_length = x_major ? abs_dy : abs_dx;
  const int minor_step = (x_major ? y2 - y1 : x2 - x1) < 0 ? -1 : 1;
  const int major_max = x_major ? max_x : max_y;
  const int minor_max = x_major ? max_y : max_x;

  std::int64_t first = major_start < 0 ? -std::int64_t{major_start} : 0;
  const std::int64_t last =
      std::min<std::int64_t>(major_length, std::int64_t{major_max} - major_start);
  if (first > last) return;

  // The state after `first` pixels: minor steps taken so far and the error.
  std::int64_t steps = 0;
  if (major_length > 0 && first > 0) {
    steps = CeilDivide(2 * minor_length * first - major_length, 2 * major_length);
    if (steps < 0) steps = 0;
  }
  std::int64_t error =
      2 * minor_length - major_length + 2 * minor_length * first - 2 * major_length * steps;
  std::int64_t minor = minor_start + minor_step * steps;
  const bool dashed = pattern == LinePattern::kDashed;

  for (std::int64_t k = first; k <= last; ++k) {
    if (minor >= 0 && minor <= minor_max) {
      if (!dashed || (k & 3) < 2) {
        const int major = static_cast<int>(major_start + k);
        if (x_major) {
          plot(major, static_cast<int>(minor));
        } else {
          plot(static_cast<int>(minor), major);
        }
      }
    } else if ((minor_step > 0) == (minor > minor_max)) {
      break;  // the line has left the screen for good
    }
    if (error > 0) {
      minor += minor_step;
      error += 2 * minor_length - 2 * major_length;
    } else {
      error += 2 * minor_length;
    }
  }
}

}  // namespace drivers
