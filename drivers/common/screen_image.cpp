// The functions that show or read back the screen beside drawing: the
// banner, the cursor, the saved region and the screen rows for printing.
#include <algorithm>
#include <cstring>

#include "drivers/common/arrow_cursor.h"
#include "drivers/common/display_driver.h"

namespace drivers {
namespace {

constexpr int kBannerBaselineRow = 28;
constexpr int kCellWidth = 8;

// Writes one banner text from `column` on; returns the column after it.
int BannerText(DisplayDriver& driver, std::string_view text, int column) {
  for (const char c : text) {
    if (c == '\0') break;
    const auto code = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) & 0x7F);
    if (code >= 0x20) driver.adapter->glyph(driver, column, kBannerBaselineRow, code);
    column += kCellWidth;
  }
  return column;
}

}  // namespace

void ShowDriverBanner(DisplayDriver& driver) {
  if (!driver.open) return;
  const AdapterConstants& constants = driver.adapter->constants;
  const int column = BannerText(driver, constants.name_text, 0);
  BannerText(driver, constants.version_text, column);
}

void ShowCursor(DisplayDriver& driver, std::uint8_t visible, std::int16_t x, std::int16_t y) {
  if (!driver.open) return;
  if (driver.cursor_shown) {
    driver.adapter->hide_cursor(driver);
    driver.cursor_shown = false;
  }
  if (visible == 0) return;
  const DrawState& state = driver.state;
  if (x < state.winXmin || y < state.winYmin) return;
  const int px = PixelX(driver, x);
  const int py = PixelY(driver, y);
  const AdapterConstants& constants = driver.adapter->constants;
  // The cursor is not clipped to the window, only kept whole on the screen:
  // its eight columns inside the last one, its tip above the last row.
  if (px < 0 || py < 0 || px + 7 > constants.max_x || py >= constants.max_y) return;
  const int rows = std::min(kArrowCursorRows, constants.max_y - py);
  driver.adapter->show_cursor(driver, px, py, rows);
  driver.cursor_shown = true;
}

void SaveScreenRegion(DisplayDriver& driver, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2) {
  if (!driver.open) return;
  driver.region_saved = false;  // a new save replaces the old one
  const AdapterConstants& constants = driver.adapter->constants;
  // Only what is on the screen is saved, so the region always fits the save
  // area and never takes the save area itself.
  const int left = std::max<int>(x1, 0) & ~7;
  const int top = std::max<int>(y1, 0);
  const int right = std::min<int>(x2, constants.max_x);
  const int bottom = std::min<int>(y2, constants.max_y);
  if (left > right || top > bottom) return;
  driver.adapter->save_region(driver, left, top, right, bottom);
  driver.region_saved = true;
}

void RestoreScreenRegion(DisplayDriver& driver) {
  if (!driver.open || !driver.region_saved) return;
  driver.adapter->restore_region(driver);
  driver.region_saved = false;
}

void ReadScreenRows(DisplayDriver& driver, std::uint16_t first_row, std::uint16_t row_count,
                    RowImageRecord* record_out) {
  if (!driver.open || driver.work_buffer == nullptr) return;
  const AdapterConstants& constants = driver.adapter->constants;
  const int bytes_per_row = constants.bytes_per_row;
  // The image never runs past the WorkBuffer: at most as many rows as it
  // holds are cleared and read.
  const int rows = std::min<int>(row_count, static_cast<int>(kWorkBufferBytes) / bytes_per_row);
  std::memset(driver.work_buffer, 0, static_cast<std::size_t>(rows) * bytes_per_row);
  const int last_row = std::min(first_row + rows - 1, constants.max_y);
  if (rows > 0 && first_row <= last_row) {
    driver.adapter->read_screen_rows(driver, first_row, last_row - first_row + 1,
                                     driver.work_buffer);
  }
  if (record_out != nullptr) {
    record_out->offset = 0;
    record_out->segment = driver.work_buffer_segment;
    record_out->bytes_per_row = static_cast<std::uint16_t>(bytes_per_row);
  }
}

}  // namespace drivers
