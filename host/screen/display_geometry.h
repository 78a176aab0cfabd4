// How a picture of the adapter becomes the picture in the window.
//
// The monitors of the time showed every mode on the same 4:3 glass, so a
// 640 x 350 or 720 x 348 picture was stretched vertically. The window does
// the same with whole lines: the picture is first made 4:3 by repeating
// lines (width stays, height becomes width * 3 / 4), then every pixel is
// repeated `scale` times across and down. No filtering: each window pixel is
// exactly one adapter pixel.
#pragma once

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

// The picture as the window shows it at `scale`. An empty frame stays empty.
Frame ScaleToDisplay(const Frame& frame, int scale);

}  // namespace host
