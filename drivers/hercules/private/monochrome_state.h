// The state a monochrome adapter layer keeps beside the DisplayDriver.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/common/arrow_cursor.h"
#include "drivers/hercules/banked_layout.h"
#include "host/ega/adapter_bus.h"

namespace drivers::hercules {

struct MonochromeState {
  const BankedLayout* layout = nullptr;   // the screen's geometry
  const host::AdapterBus* bus = nullptr;  // the card
  std::uint8_t saved_mode = 3;            // video mode and page found at OpenGraphics
  std::uint8_t saved_page = 0;
  // The cursor background: its start offset, bytes per row (1 or 2), rows,
  // and the bytes row after row.
  std::uint16_t cursor_offset = 0;
  int cursor_bytes = 0;
  int cursor_rows = 0;
  std::array<std::uint8_t, 2 * kArrowCursorRows> cursor_background{};
  // The saved region, kept at the start of the WorkBuffer: its start
  // offset, width in bytes and rows.
  std::uint16_t region_offset = 0;
  int region_bytes = 0;
  int region_rows = 0;
};

}  // namespace drivers::hercules
