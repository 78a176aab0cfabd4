// The EGA layer's own state beside the DisplayDriver.
#pragma once

#include <cstdint>

namespace drivers::ega {

struct EgaAdapterState {
  std::uint8_t pen_planes = 0;  // plane mask of the drawn colour (the pen)
  std::uint8_t saved_mode = 3;  // video mode and page found at OpenGraphics
  std::uint8_t saved_page = 0;
  // The cursor background saved at kCursorSaveOffset, row after row.
  std::uint16_t cursor_offset = 0;
  int cursor_bytes = 0;
  int cursor_rows = 0;
  // The saved region at kRegionSaveOffset, row after row.
  std::uint16_t region_offset = 0;
  int region_bytes = 0;
  int region_rows = 0;
};

}  // namespace drivers::ega
