// A loaded display driver: its DrawState and the state beside it, and the
// functions that keep that state (opening and closing, scale, window,
// colours and modes, saved state, cursor, saved region, screen rows, timer).
// The drawing functions are in drawing.h; the adapter's part is behind the
// AdapterLayer table.
#pragma once

#include <atomic>
#include <cstdint>

#include "drivers/common/adapter_layer.h"
#include "drivers/common/draw_state.h"
#include "drivers/common/driver_interface.h"
#include "drivers/common/host_services.h"

namespace drivers {

inline constexpr std::uint16_t kWorkBufferParagraphs = 1024;
inline constexpr std::size_t kWorkBufferBytes = std::size_t{kWorkBufferParagraphs} * 16;
// The lower half takes turned bitmaps and screen rows, the upper half
// flipped bitmaps.
inline constexpr std::size_t kWorkBufferHalf = kWorkBufferBytes / 2;

struct DisplayDriver {
  const AdapterLayer* adapter = nullptr;
  void* adapter_context = nullptr;  // the adapter layer's own state
  HostServices services;

  DrawState state;
  DrawState saved_state;  // SaveDrawState / RestoreDrawState, one level
  ColorMap color_map{};
  WriteFunction write_function = WriteFunction::kOr;
  ScaleTable scale_table;

  std::uint16_t work_buffer_segment = 0;  // 0 until the first OpenGraphics
  std::uint8_t* work_buffer = nullptr;

  bool open = false;
  bool cursor_shown = false;
  bool region_saved = false;

  // Counted down by the tick handler, read and set by the programs.
  std::atomic<std::uint16_t> countdown{0};
  host::TickVector previous_tick_vector;
};

// The state right after the entry has run: DrawState as after load, ColorMap
// the adapter's default, closed, nothing allocated.
void LoadDriver(DisplayDriver& driver, const AdapterLayer& adapter, void* adapter_context,
                const HostServices& services);
// Paragraphs a driver keeps of the block it was loaded into: its resident
// data and fonts, and two spare.
std::uint16_t ResidentParagraphs(std::size_t adapter_state_bytes);

void OpenGraphics(DisplayDriver& driver, std::uint16_t* buffer_segment_out, std::uint16_t max_scale,
                  std::uint8_t* error_out);
void CloseGraphics(DisplayDriver& driver);
// For the adapter's open: allocates the WorkBuffer unless it exists and
// reports 0 and its segment, or the DOS error.
void AllocateWorkBuffer(DisplayDriver& driver, std::uint16_t* buffer_segment_out,
                        std::uint8_t* error_out);

void GetScreenExtent(const DisplayDriver& driver, std::uint16_t* max_x_out,
                     std::uint16_t* max_y_out);
void SetViewportOrigin(DisplayDriver& driver, std::int16_t view_x, std::int16_t view_y);
void SetWindow(DisplayDriver& driver, std::int16_t x_min, std::int16_t y_min, std::int16_t x_max,
               std::int16_t y_max);
void SetScale(DisplayDriver& driver, std::uint16_t scale);
void MoveTo(DisplayDriver& driver, std::int16_t x, std::int16_t y);
void MoveRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy);
void SetColor(DisplayDriver& driver, std::uint8_t color);
void SetNormalMode(DisplayDriver& driver);
void SetXorMode(DisplayDriver& driver);
void SetHighlightMode(DisplayDriver& driver);
void SaveDrawState(DisplayDriver& driver);
void RestoreDrawState(DisplayDriver& driver);

void ShowDriverBanner(DisplayDriver& driver);
void ShowCursor(DisplayDriver& driver, std::uint8_t visible, std::int16_t x, std::int16_t y);
void SaveScreenRegion(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2);
void RestoreScreenRegion(DisplayDriver& driver);
void ReadScreenRows(DisplayDriver& driver, std::uint16_t first_row, std::uint16_t row_count,
                    RowImageRecord* record_out);

void SetTimer(DisplayDriver& driver, std::uint16_t ticks);
std::uint16_t GetTimer(const DisplayDriver& driver);

// World to pixel: M(d) = ⌊d / scale⌋ (through the ScaleTable where it holds
// the current scale), M(d) = -M(-d) for a negative offset.
int MapOffset(const DisplayDriver& driver, std::int32_t offset);
inline int PixelX(const DisplayDriver& driver, std::int32_t x) {
  return MapOffset(driver, x - driver.state.winXmin) + driver.state.viewX;
}
inline int PixelY(const DisplayDriver& driver, std::int32_t y) {
  return MapOffset(driver, y - driver.state.winYmin) + driver.state.viewY;
}

}  // namespace drivers
