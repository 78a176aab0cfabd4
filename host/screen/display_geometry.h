// How a picture of the adapter becomes the picture in the window.
//
// The monitors of the time showed every mode on the same 4:3 glass, so a
// 640 x 350 or 720 x 348 picture was stretched vertically. The window does
// the same with whole lines: the picture is first made 4:3 by repeating
// lines (width stays, height becomes width * 3 / 4), then every pixel is
// repeated `scale` times across and down. No filtering: each window pixel is
// exactly one adapter pixel.
#pragma once

#include <cstdint>

#include "host/video_output.h"

namespace host {

struct DisplaySize {
  int width = 0;
  int height = 0;

  friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

// The 4:3 size of a picture of `width` pixels across, at a whole scale.
DisplaySize ScaledDisplaySize(int width, int scale);

// The largest whole scale at which a picture `width` across fits in `room`;
// at least 1, even when the room is smaller.
int LargestScaleThatFits(int width, DisplaySize room);

// The adapter row shown on row `display_row` of the unscaled 4:3 picture.
int SourceRowOf(int display_row, int source_height, int display_height);

// Pointer motion over the window, counted in adapter pixels of a picture
// `width` x `height` shown at `scale`: across, `scale` window pixels are one
// adapter pixel; down, the picture's 4:3 height times `scale` window rows
// are `height` adapter rows, so the counts follow the hand over the picture
// as shown. What is not yet a whole adapter pixel stays in the remainder for
// the next motion, so slow movements add up; the remainder is kept between 0
// and one adapter pixel, so moving a given distance always counts the same
// whatever came before.
struct PointerMotion {
  int dx = 0;
  int dy = 0;

  friend bool operator==(const PointerMotion&, const PointerMotion&) = default;
};
struct PointerRemainder {
  std::int64_t x = 0;  // in window pixels
  std::int64_t y = 0;  // in window rows times `height`
};
PointerMotion AdapterMotionOf(int window_dx, int window_dy, int width, int height, int scale,
                              PointerRemainder& remainder);

// The picture as the window shows it at `scale`. An empty frame stays empty.
Frame ScaleToDisplay(const Frame& frame, int scale);

}  // namespace host
