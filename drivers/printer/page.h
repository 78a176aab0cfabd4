// The pages of a print job before they are written: a worksheet drawing in
// world units with the window it shows, or the rows of a screen print.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace printer {

struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;

// World rectangle, inclusive on all four sides.
struct WorldWindow {
  std::int32_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  double Width() const { return double(x_max - x_min + 1); }
  double Height() const { return double(y_max - y_min + 1); }
};

// A recording in world units (one unit per screen pixel at scale 1).
struct DrawingPage {
  SurfaceHandle recording;
  WorldWindow window;
};

// Rows of a screen print: 1 bit per pixel, bit 7 leftmost, a set bit black.
struct BandPage {
  std::uint16_t bytes_per_row = 0;
  std::vector<std::uint8_t> rows;  // rows.size() / bytes_per_row rows
  std::size_t RowCount() const { return bytes_per_row == 0 ? 0 : rows.size() / bytes_per_row; }
};

}  // namespace printer
