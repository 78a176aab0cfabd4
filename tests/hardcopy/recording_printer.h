// A printer module for the tests: its entries record every call, take the
// band buffer's contents at each band, and fail where a test says; its
// drawing interface records the driver functions called on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drivers/common/driver_interface.h"
#include "drivers/printer/printer_interface.h"

namespace hardcopy_test {

inline constexpr std::uint8_t kCanary = 0xA5;
inline constexpr std::size_t kCanaryBytes = 32;

struct RecordingPrinter {
  static RecordingPrinter& Get();

  // Fresh state with these band parameters; binds the module through
  // hardcopy::BindPrinter.
  void Install(std::uint16_t rows_per_band, std::uint16_t bands_per_page,
               std::uint16_t buffer_bytes, std::uint16_t row_stride);

  printer::PrinterParameters parameters;
  printer::PrintSettings settings;
  // The band buffer, followed by canary bytes that must stay untouched.
  std::vector<std::uint8_t> buffer;

  // Entry calls in order: "open 4", "parameters", "buffer", "band",
  // "page", "close"; and the drawing functions called, by number.
  std::vector<std::string> calls;
  std::vector<std::vector<std::uint8_t>> bands;  // the buffer at each band
  std::vector<drivers::DriverFunction> drawing_calls;
  std::vector<std::vector<std::int16_t>> drawing_words;
  // The settings as they were when the print path was opened.
  printer::PrintSettings settings_at_open;

  // Results: AL of the open, of the band with this index (counted from 0;
  // -1 for none), of page breaks and of the close.
  std::uint8_t open_result = 0;
  int failing_band = -1;
  std::uint8_t band_result = 1;
  std::uint8_t page_result = 0;
  std::uint8_t close_result = 0;
  std::uint8_t open_graphics_status = 0;
  // Runs at the first drawing call of a hardcopy, when set.
  std::function<void()> on_first_drawing;

  std::size_t Count(std::string_view call) const;
  bool CanaryIntact() const;
};

}  // namespace hardcopy_test
