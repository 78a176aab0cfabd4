#include "host/screen/display_geometry.h"

#include <algorithm>
#include <cstddef>

namespace host {

DisplaySize ScaledDisplaySize(int width, int scale) {
  return {width * scale, width * 3 / 4 * scale};
}

int LargestScaleThatFits(int width, DisplaySize room) {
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
