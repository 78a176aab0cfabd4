/*
 * Prints the screen by opening the printer module's print path, reading the screen back band by
 * band into the module's band buffer and printing each band, then closing the path. The hardcopy
 * settings are handed over first. Each failure shows one message, and any shown failure abandons
 * the command through AbortToCommandLoop.
 */
#include "hardcopy/print_screen.h"

#include <algorithm>
#include <cstring>

#include "hardcopy/hardcopy_messages.h"
#include "hardcopy/hardcopy_settings.h"
#include "hardcopy/printer_binding.h"
#include "host/memory_arena.h"
#include "ui/command_abort.h"
#include "ui/messages.h"
#include "ui/painter.h"

namespace hardcopy {
namespace {

using printer::PrinterEntryIndex;

// Prints every band; false after an error has been shown.
bool PrintBands() {
  const auto* parameters = static_cast<const printer::PrinterParameters*>(
      CallPrinter(PrinterEntryIndex::kParameters).address);
  const ui::Painter screen(ui::Drivers().ScreenDriver);
  std::uint16_t max_x = 0;
  std::uint16_t max_y = 0;
  screen.GetScreenExtent(&max_x, &max_y);
  if (parameters == nullptr || parameters->rows_per_band == 0) {
    // A band of no rows would never reach the end of the screen.
    ui::ShowError(kCannotPrintScreen);
    return false;
  }
  const printer::PrinterParameters p = *parameters;
  // Bytes per row of the band buffer: 960 buffer bytes over 8 rows gives 120, of which at most the
  // screen's own row width is copied.
  const std::uint16_t printed_row_bytes = p.buffer_bytes / p.rows_per_band;
  std::uint16_t pages_left = p.bands_per_page;
  // Rows step by the band height up to and including max_y, so the last band may reach past the
  // bottom of the screen.
  for (std::uint32_t row = 0; row <= max_y; row += p.rows_per_band) {
    drivers::RowImageRecord image_record;
    screen.ReadScreenRows(static_cast<std::uint16_t>(row), p.rows_per_band, &image_record);
    const std::uint8_t* image = host::ArenaAddress(image_record.segment, image_record.offset);
    auto* buffer = static_cast<std::uint8_t*>(CallPrinter(PrinterEntryIndex::kBandBuffer).address);
    if (buffer != nullptr && image != nullptr) {
      // The clear length is rounded down to an even byte count.
      std::memset(buffer, 0, std::size_t{p.buffer_bytes} / 2 * 2);
      const std::size_t n = std::min(printed_row_bytes, image_record.bytes_per_row);
      for (std::size_t i = 0; i < p.rows_per_band; ++i) {
        // A row that would run past the band buffer is not copied.
        const std::size_t at = i * p.row_stride;
        if (at + n > p.buffer_bytes) break;
        std::memcpy(buffer + at, image + i * image_record.bytes_per_row, n);
      }
    }
    if (CallPrinter(PrinterEntryIndex::kPrintBand).al != 0) {
      ui::ShowError(kCannotPrintScreen);
      return false;
    }
    // With bands_per_page 0 no page break is sent. Otherwise one break follows that many bands,
    // and because pages_left then stays at zero it is the only one.
    if (pages_left != 0 && --pages_left == 0 &&
        CallPrinter(PrinterEntryIndex::kPageBreak).al != 0) {
      ui::ShowError(kCannotPrintScreen);
      return false;
    }
  }
  return true;
}

}  // namespace

void PrintScreen() {
  if (!Printer().PrinterPresent) {
    ui::ShowError(kNotPresent);
    ui::AbortToCommandLoop();
  }
  HandOverSettings();
  bool error_shown = false;
  if (CallPrinter(PrinterEntryIndex::kOpenPrintPath, printer::kScreenPrintMode).al != 0) {
    ui::ShowError(kCannotWritePath);
    error_shown = true;
  } else {
    error_shown = !PrintBands();
  }
  // The path is closed even after a failure, but a failed close is shown only when no message was
  // shown before.
  if (CallPrinter(PrinterEntryIndex::kClosePrintPath).al != 0 && !error_shown) {
    ui::ShowError(kCannotPrintScreen);
    error_shown = true;
  }
  if (error_shown) ui::AbortToCommandLoop();
}

}  // namespace hardcopy
