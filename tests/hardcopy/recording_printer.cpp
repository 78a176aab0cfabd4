/*
 * Stands in for a printer module, with one shared instance reached through Get. Install resets
 * that instance, fills its band parameters and a buffer padded with canary bytes, and binds seven
 * entry functions plus a drawing function through hardcopy::BindPrinter. Each entry function
 * appends its name to calls and returns the result a test set beforehand. Band snapshots the
 * buffer, and Drawing logs each driver function with its word arguments. Tests then read these
 * logs directly or through Count and CanaryIntact.
 */
#include "tests/hardcopy/recording_printer.h"

#include <algorithm>

#include "hardcopy/printer_binding.h"

namespace hardcopy_test {
namespace {

using printer::PrinterResult;

RecordingPrinter& P() { return RecordingPrinter::Get(); }

PrinterResult Reserved(std::uint16_t) {
  P().calls.push_back("reserved");
  return {};
}
PrinterResult Parameters(std::uint16_t) {
  P().calls.push_back("parameters");
  // Hands out the address of the shared parameters, so the caller reads whatever Install stored
  // there.
  return {0, &P().parameters};
}
PrinterResult Buffer(std::uint16_t) {
  P().calls.push_back("buffer");
  return {0, P().buffer.data()};
}
PrinterResult Open(std::uint16_t mode) {
  P().calls.push_back("open " + std::to_string(mode));
  // Snapshots the settings at open, so a test can tell them apart from changes made afterwards.
  P().settings_at_open = P().settings;
  return {P().open_result, nullptr};
}
PrinterResult Close(std::uint16_t) {
  P().calls.push_back("close");
  return {P().close_result, nullptr};
}
PrinterResult Page(std::uint16_t) {
  P().calls.push_back("page");
  return {P().page_result, nullptr};
}
PrinterResult Band(std::uint16_t) {
  RecordingPrinter& p = P();
  p.calls.push_back("band");
  // Copies only the first buffer_bytes bytes, leaving the canary tail out of each snapshot.
  p.bands.emplace_back(p.buffer.begin(), p.buffer.begin() + p.parameters.buffer_bytes);
  // Compares the zero-based index of this band with failing_band; with -1 no band can match, and
  // with 2 the third band returns band_result.
  const bool fails = static_cast<int>(p.bands.size()) - 1 == p.failing_band;
  return {fails ? p.band_result : std::uint8_t{0}, nullptr};
}

drivers::DriverResult Drawing(std::uint16_t function, const drivers::DriverArg* args,
                              std::size_t count) {
  RecordingPrinter& p = P();
  const auto f = static_cast<drivers::DriverFunction>(function);
  p.drawing_calls.push_back(f);
  std::vector<std::int16_t> words;
  // For these functions the arguments are not read as words, but an empty vector is still pushed
  // so drawing_words stays index-aligned with drawing_calls.
  const bool has_text =
      f == drivers::DriverFunction::kDrawText || f == drivers::DriverFunction::kDrawTextRel ||
      f == drivers::DriverFunction::kDrawStrokeText ||
      f == drivers::DriverFunction::kDrawStrokeTextRel ||
      f == drivers::DriverFunction::kOpenGraphics ||
      f == drivers::DriverFunction::kGetScreenExtent || f == drivers::DriverFunction::kDrawBitmap;
  if (!has_text) {
    for (std::size_t i = 0; i < count; ++i)
      words.push_back(static_cast<std::int16_t>(args[i].word));
  }
  p.drawing_words.push_back(words);
  // Writes the preset status through the third argument, so callers of this function must pass at
  // least three.
  if (f == drivers::DriverFunction::kOpenGraphics) {
    *static_cast<std::uint8_t*>(args[2].pointer) = p.open_graphics_status;
  }
  const bool draws =
      f == drivers::DriverFunction::kDrawLine || f == drivers::DriverFunction::kDrawLineRel ||
      f == drivers::DriverFunction::kDrawText || f == drivers::DriverFunction::kDrawStrokeText;
  if (draws && p.on_first_drawing) {
    // Moving the action out and clearing the member before running it makes it run once, even if
    // the action itself draws again.
    auto action = std::move(p.on_first_drawing);
    p.on_first_drawing = nullptr;
    action();
  }
  return {};
}

}  // namespace

RecordingPrinter& RecordingPrinter::Get() {
  static RecordingPrinter printer;
  return printer;
}

void RecordingPrinter::Install(std::uint16_t rows_per_band, std::uint16_t bands_per_page,
                               std::uint16_t buffer_bytes, std::uint16_t row_stride) {
  *this = RecordingPrinter{};
  parameters.module_words = {0xDEAD, 0xBEEF, 0xDEAD, 0xBEEF};
  parameters.rows_per_band = rows_per_band;
  parameters.bands_per_page = bands_per_page;
  parameters.buffer_bytes = buffer_bytes;
  parameters.row_stride = row_stride;
  // Allocates buffer_bytes plus kCanaryBytes bytes, all set to kCanary; for 100 buffer bytes that
  // is 132.
  buffer.assign(std::size_t{buffer_bytes} + kCanaryBytes, kCanary);
  printer::PrinterEntryRecord record;
  record.entries = {Reserved, Parameters, Buffer, Open, Close, Page, Band};
  record.settings = &settings;
  record.drawing = Drawing;
  hardcopy::BindPrinter(record);
}

std::size_t RecordingPrinter::Count(std::string_view call) const {
  // Counts exact matches only, so an open must be asked for with its mode, as in "open 4".
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

bool RecordingPrinter::CanaryIntact() const {
  return std::all_of(buffer.end() - kCanaryBytes, buffer.end(),
                     [](std::uint8_t b) { return b == kCanary; });
}

}  // namespace hardcopy_test
