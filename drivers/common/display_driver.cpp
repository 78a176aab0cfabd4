/*
 * Runs the driver's lifecycle and keeps its drawing state. LoadDriver resets a DisplayDriver.
 * OpenGraphics may place a ScaleTable in host memory, chains a tick handler in front of the
 * host's, and opens the adapter; CloseGraphics undoes these. MapOffset turns world offsets into
 * screen pixels, either by reading the ScaleTable built for the current scale or by dividing. Host
 * memory is counted in 16-byte paragraphs.
 */
#include "drivers/common/display_driver.h"

#include <algorithm>
#include <cstring>

#include "drivers/common/bitmap_font.h"

namespace drivers {
namespace {

// A request that cannot succeed: it reports the largest free block.
constexpr std::uint16_t kLargestBlockProbe = 0xFF00;
constexpr std::uint8_t kNoMemory = 8;

void Report(std::uint8_t* error_out, std::uint8_t value) {
  if (error_out != nullptr) *error_out = value;
}

// Words are stored low byte first: 0x1234 at index 3 puts 0x34 in byte 6 and 0x12 in byte 7.
void StoreWord(std::uint8_t* bytes, std::size_t index, std::uint16_t value) {
  bytes[2 * index] = static_cast<std::uint8_t>(value);
  bytes[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t LoadWord(const std::uint8_t* bytes, std::size_t index) {
  return static_cast<std::uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

// Runs on every timer tick: counts the countdown down and passes the tick on.
void TickHandler(void* context) {
  auto& driver = *static_cast<DisplayDriver*>(context);
  // Only a nonzero count is decremented, so it stops at 0. A failed compare-exchange reloads ticks
  // and retries, so a concurrent SetTimer value is what gets decremented.
  std::uint16_t ticks = driver.countdown.load();
  while (ticks != 0 &&
         !driver.countdown.compare_exchange_weak(ticks, static_cast<std::uint16_t>(ticks - 1))) {
  }
  const host::TickVector previous = driver.previous_tick_vector;
  if (previous.handler != nullptr) previous.handler(previous.context);
}

// Places the ScaleTable block at the top of free memory so that it does not
// split the host's free memory: a spacer fills the largest free block up to
// the table's size, the table goes above it, the spacer is freed. Any step
// that does not go so leaves nothing allocated and fails.
bool PlaceScaleTable(DisplayDriver& driver, std::uint16_t max_scale) {
  const HostServices& host = driver.services;
  // max_scale 4 with table_width 640 gives 2560 words, which is 2560 / 8 + 1 = 321 paragraphs of 8
  // words each.
  std::uint32_t words = std::uint32_t{max_scale} * driver.adapter->constants.table_width;
  if (words == 0 || words > 0xFFFF) words = 32768;
  const auto paragraphs = static_cast<std::uint16_t>(words / 8 + 1);

  host::DosError error;
  const std::uint16_t largest = host.allocate(kLargestBlockProbe, error);
  // The probe is expected to fail and report the largest free block; if it succeeds instead, that
  // block is handed back and placement fails.
  if (error == host::DosError::kNone) {
    host.release(largest, error);
    return false;
  }
  if (largest < paragraphs + 2) return false;
  // The spacer leaves room for the table plus 2 paragraphs, so the table's request fits in what
  // remains of that block.
  const std::uint16_t spacer =
      host.allocate(static_cast<std::uint16_t>(largest - 2 - paragraphs), error);
  if (error != host::DosError::kNone) return false;
  const std::uint16_t table = host.allocate(paragraphs, error);
  // This is captured before release overwrites error, so the spacer is freed whether or not the
  // table was placed.
  const bool table_placed = error == host::DosError::kNone;
  host.release(spacer, error);
  if (!table_placed) return false;
  if (error != host::DosError::kNone) {
    host.release(table, error);
    return false;
  }

  ScaleTable& scale_table = driver.scale_table;
  scale_table = ScaleTable{};
  scale_table.segment = table;
  scale_table.block_words = std::uint32_t{paragraphs} * 8;
  scale_table.words = host.segment_address(table);
  // Fills all block_words with word i = i, the scale-1 mapping, until SetScale builds a table for
  // another scale.
  for (std::uint32_t i = 0; i < scale_table.block_words; ++i) {
    StoreWord(scale_table.words, i, static_cast<std::uint16_t>(i));  // the identity table
  }
  return true;
}

void ReleaseScaleTable(DisplayDriver& driver) {
  if (driver.scale_table.segment != 0) {
    host::DosError error;
    driver.services.release(driver.scale_table.segment, error);
  }
  driver.scale_table = ScaleTable{};
}

// Each v from 0 is written `scale` times from the start of the table, for
// tableWidth values (fewer when that would pass 32767 words), never beyond
// the block.
void BuildScaleTable(DisplayDriver& driver, std::uint16_t scale) {
  ScaleTable& table = driver.scale_table;
  const std::uint32_t width = driver.adapter->constants.table_width;
  // Limits the entries so that values * scale stays below 32768. Scale 3 with width 640 writes
  // 1920 words, each i / 3, so offset 7 maps to 2. Scale 100 writes at most 327 values, or 32700
  // words.
  const std::uint32_t values = scale * width < 32768 ? width : 32767u / scale;
  const std::uint32_t words = std::min(values * scale, table.block_words);
  for (std::uint32_t i = 0; i < words; ++i) {
    StoreWord(table.words, i, static_cast<std::uint16_t>(i / scale));
  }
  table.built_for = scale;
  table.built_words = words;
}

}  // namespace

void LoadDriver(DisplayDriver& driver, const AdapterLayer& adapter, void* adapter_context,
                const HostServices& services) {
  // Only the pointer is stored, so the adapter must outlive the driver, which starts closed.
  driver.adapter = &adapter;
  driver.adapter_context = adapter_context;
  driver.services = services;
  driver.state = DrawState{};
  driver.saved_state = DrawState{};
  driver.color_map = adapter.constants.default_color_map;
  driver.write_function = WriteFunction::kOr;
  driver.scale_table = ScaleTable{};
  driver.work_buffer_segment = 0;
  driver.work_buffer = nullptr;
  driver.open = false;
  driver.cursor_shown = false;
  driver.region_saved = false;
  driver.countdown.store(0);
  driver.previous_tick_vector = host::TickVector{};
}

std::uint16_t ResidentParagraphs(std::size_t adapter_state_bytes) {
  // 1000 bytes round up to 63 paragraphs, plus 2, giving 65.
  const std::size_t bytes = sizeof(DisplayDriver) + adapter_state_bytes + sizeof(kBitmapFont);
  return static_cast<std::uint16_t>((bytes + 15) / 16 + 2);
}

void OpenGraphics(DisplayDriver& driver, std::uint16_t* buffer_segment_out, std::uint16_t max_scale,
                  std::uint8_t* error_out) {
  // A second open only reports 0 and returns to normal mode, leaving the table, the timer hook and
  // the adapter as they are.
  if (driver.open) {
    Report(error_out, 0);
    SetNormalMode(driver);
    return;
  }
  // The driver stays closed when the table cannot be placed, so that the
  // host's CloseGraphics has nothing to undo.
  if (max_scale != 1 && !PlaceScaleTable(driver, max_scale)) {
    Report(error_out, kNoMemory);
    return;
  }
  // The previous vector is read before the new one is set, so TickHandler can chain to it and
  // CloseGraphics can put it back.
  driver.open = true;
  driver.previous_tick_vector = driver.services.get_tick_vector();
  driver.services.set_tick_vector(host::TickVector{TickHandler, &driver});
  driver.adapter->open(driver, buffer_segment_out, error_out);
  SetNormalMode(driver);
}

void AllocateWorkBuffer(DisplayDriver& driver, std::uint16_t* buffer_segment_out,
                        std::uint8_t* error_out) {
  // The block is allocated once, and later calls report 0 with the same segment. A failed
  // allocation reports the host's status and leaves the out-segment as it was.
  if (driver.work_buffer_segment == 0) {
    host::DosError error;
    const std::uint16_t segment = driver.services.allocate(kWorkBufferParagraphs, error);
    if (error != host::DosError::kNone) {
      Report(error_out, host::ToStatus(error));
      return;
    }
    driver.work_buffer_segment = segment;
    driver.work_buffer = driver.services.segment_address(segment);
  }
  Report(error_out, 0);
  if (buffer_segment_out != nullptr) *buffer_segment_out = driver.work_buffer_segment;
}

void CloseGraphics(DisplayDriver& driver) {
  if (!driver.open) return;
  driver.open = false;
  driver.services.set_tick_vector(driver.previous_tick_vector);
  driver.adapter->close(driver);
  ReleaseScaleTable(driver);
}

void GetScreenExtent(const DisplayDriver& driver, std::uint16_t* max_x_out,
                     std::uint16_t* max_y_out) {
  if (max_x_out != nullptr)
    *max_x_out = static_cast<std::uint16_t>(driver.adapter->constants.max_x);
  if (max_y_out != nullptr)
    *max_y_out = static_cast<std::uint16_t>(driver.adapter->constants.max_y);
}

void SetViewportOrigin(DisplayDriver& driver, std::int16_t view_x, std::int16_t view_y) {
  driver.state.viewX = view_x;
  driver.state.viewY = view_y;
}

void SetWindow(DisplayDriver& driver, std::int16_t x_min, std::int16_t y_min, std::int16_t x_max,
               std::int16_t y_max) {
  driver.state.winXmin = x_min;
  driver.state.winYmin = y_min;
  driver.state.winXmax = x_max;
  driver.state.winYmax = y_max;
}

void SetScale(DisplayDriver& driver, std::uint16_t scale) {
  if (scale == 0) return;  // no mapping divides by nothing
  // Rebuilds only when a table block exists and holds another scale; otherwise MapOffset falls
  // back to the identity or to division.
  if (scale != 1 && driver.scale_table.segment != 0 && driver.scale_table.built_for != scale) {
    BuildScaleTable(driver, scale);
  }
  driver.state.scale = scale;
}

int MapOffset(const DisplayDriver& driver, std::int32_t offset) {
  // Negative offsets map to the negation of their magnitude, so at scale 3, 5 gives 1 and -5 gives
  // -1.
  if (offset < 0) return -MapOffset(driver, -offset);
  const std::uint16_t scale = driver.state.scale;
  if (scale <= 1) return offset;
  const ScaleTable& table = driver.scale_table;
  // The table is used where it holds this scale's values; anywhere else
  // (another scale restored by RestoreDrawState, a table not yet rebuilt
  // after reopening, an offset beyond it) the driver divides, which gives
  // the same values.
  if (table.built_for == scale && static_cast<std::uint32_t>(offset) < table.built_words) {
    return LoadWord(table.words, static_cast<std::size_t>(offset));
  }
  return offset / scale;
}

void MoveTo(DisplayDriver& driver, std::int16_t x, std::int16_t y) {
  driver.state.penX = x;
  driver.state.penY = y;
}

void MoveRel(DisplayDriver& driver, std::int16_t dx, std::int16_t dy) {
  driver.state.penX = static_cast<std::int16_t>(driver.state.penX + dx);
  driver.state.penY = static_cast<std::int16_t>(driver.state.penY + dy);
}

void SetColor(DisplayDriver& driver, std::uint8_t color) {
  // Only logical colors 0-15 are accepted; the mapped value, not the logical one, is what
  // state.color stores.
  if (color > 15) return;
  driver.state.color = driver.color_map[color];
  driver.adapter->select_pen(driver, static_cast<std::uint8_t>(driver.state.color));
}

void SetNormalMode(DisplayDriver& driver) {
  // Neither this nor SetXorMode selects a pen, so the adapter keeps the last pen until the next
  // SetColor.
  driver.color_map = driver.adapter->constants.default_color_map;
  driver.write_function = WriteFunction::kOr;
}

void SetXorMode(DisplayDriver& driver) {
  driver.color_map = driver.adapter->constants.default_color_map;
  driver.write_function = WriteFunction::kXor;
}

void SetHighlightMode(DisplayDriver& driver) {
  const std::uint8_t highlight = driver.adapter->constants.default_color_map[15];
  // Every logical color except 0 maps to entry 15 of the default map, and that pen is selected at
  // once; entry 0 keeps its current mapping.
  std::fill(driver.color_map.begin() + 1, driver.color_map.end(), highlight);
  driver.adapter->select_pen(driver, highlight);
  driver.write_function = WriteFunction::kXor;
}

void SaveDrawState(DisplayDriver& driver) { driver.saved_state = driver.state; }

void RestoreDrawState(DisplayDriver& driver) {
  driver.state = driver.saved_state;
  // The saved value goes through SetColor again, which maps it through the current color map; a
  // value above 15 keeps the copied color and the current pen.
  SetColor(driver, static_cast<std::uint8_t>(driver.saved_state.color));
}

void SetTimer(DisplayDriver& driver, std::uint16_t ticks) { driver.countdown.store(ticks); }

std::uint16_t GetTimer(const DisplayDriver& driver) { return driver.countdown.load(); }

}  // namespace drivers
