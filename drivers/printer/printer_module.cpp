/*
 * Keeps the printer module's one state and hands the host a table of seven entries plus a drawing
 * dispatcher. EnterPrinterModule must run first. It builds the state, sizes the band buffer to
 * rows_per_band × row_stride, and creates the paper driver with FinishDrawingPage as its page
 * callback. OpenPrintPath starts a PrintJob. After that, PrintBand appends the band buffer's rows
 * to the current BandPage, PageBreak hands that page to the job, and ClosePrintPath adds the last
 * page and finishes the job. Pages drawn through the paper driver reach the job only while the
 * open mode is kHardcopyMode.
 */
#include "drivers/printer/printer_module.h"

#include <memory>
#include <vector>

#include "drivers/printer/paper_driver.h"
#include "drivers/printer/print_job.h"

namespace printer {
namespace {

struct ModuleState {
  PrinterHostServices services;
  PrintSettings settings;
  PrinterParameters parameters;
  std::vector<std::uint8_t> band_buffer;
  std::unique_ptr<PrintJob> job;
  std::uint16_t mode = 0;
  BandPage bands;  // the rows of the screen print's current page
  PaperDriver* paper = nullptr;
};

// The module's one state, kept for as long as the module is loaded; a
// second entry replaces it.
ModuleState* g_state = nullptr;

// Packs the status into the result's first field and leaves the pointer null.
PrinterResult Status(PrinterStatus status) { return {static_cast<std::uint8_t>(status), nullptr}; }

void EndBandPage(ModuleState& state) {
  // Does nothing without an open job or with no rows since the last break, so a break straight
  // after another adds no empty page.
  if (state.job == nullptr || state.bands.rows.empty()) return;
  state.job->AddPage(std::move(state.bands));
  // After the move a fresh, empty page starts with the same row width as before, e.g. 90 bytes per
  // row.
  state.bands = BandPage{};
  state.bands.bytes_per_row = state.parameters.row_stride;
}

PrinterResult Reserved(std::uint16_t) { return {}; }
// These pointers point into the current state, so they stay valid only until a later entry
// replaces it.
PrinterResult Parameters(std::uint16_t) { return {0, &g_state->parameters}; }
PrinterResult BandBuffer(std::uint16_t) { return {0, g_state->band_buffer.data()}; }

PrinterResult OpenPrintPath(std::uint16_t mode) {
  ModuleState& state = *g_state;
  state.job = std::make_unique<PrintJob>(state.settings, state.services);
  state.mode = mode;
  state.bands = BandPage{};
  state.bands.bytes_per_row = state.parameters.row_stride;
  const PrinterStatus status = state.job->Begin();
  // A failed Begin leaves no job, so later bands and breaks return kCannotWrite and a close
  // returns kOk.
  if (status != PrinterStatus::kOk) state.job.reset();
  return Status(status);
}

PrinterResult ClosePrintPath(std::uint16_t) {
  ModuleState& state = *g_state;
  if (state.job == nullptr) return Status(PrinterStatus::kOk);
  EndBandPage(state);
  const PrinterStatus status = state.job->Finish();
  state.job.reset();
  return Status(status);
}

PrinterResult PageBreak(std::uint16_t) {
  ModuleState& state = *g_state;
  if (state.job == nullptr) return Status(PrinterStatus::kCannotWrite);
  EndBandPage(state);
  return Status(PrinterStatus::kOk);
}

PrinterResult PrintBand(std::uint16_t) {
  ModuleState& state = *g_state;
  if (state.job == nullptr) return Status(PrinterStatus::kCannotWrite);
  const PrinterParameters& p = state.parameters;
  // Each call appends rows_per_band rows of row_stride bytes from the start of the buffer; with 8
  // and 90 that is 720 bytes per band.
  for (std::size_t row = 0; row < p.rows_per_band; ++row) {
    const std::uint8_t* first = state.band_buffer.data() + row * p.row_stride;
    state.bands.rows.insert(state.bands.rows.end(), first, first + p.row_stride);
  }
  return Status(PrinterStatus::kOk);
}

drivers::DriverResult Drawing(std::uint16_t function, const drivers::DriverArg* args,
                              std::size_t count) {
  // Before any entry, drawing calls return an empty result.
  if (g_state == nullptr) return {};
  return DispatchPaper(*g_state->paper, function, args, count);
}

void FinishDrawingPage(DrawingPage page) {
  ModuleState& state = *g_state;
  // Pages drawn while no job is open, or while the job is in another mode such as the screen
  // print, are dropped.
  if (state.job != nullptr && state.mode == kHardcopyMode) state.job->AddPage(std::move(page));
}

}  // namespace

void EnterPrinterModule(PrinterEntryRecord& record, const PrinterHostServices& services) {
  // A repeat entry destroys the old paper driver and state first, so pointers handed out earlier
  // by Parameters, BandBuffer and record.settings no longer point at live state.
  if (g_state != nullptr) {
    DestroyPaperDriver(g_state->paper);
    delete g_state;
  }
  g_state = new ModuleState;
  g_state->services = services;
  PrinterParameters& p = g_state->parameters;
  p.rows_per_band = kRowsPerBand;
  p.bands_per_page = 0;
  p.row_stride = kBandRowBytes;
  p.buffer_bytes = kRowsPerBand * kBandRowBytes;
  // 8 × 90 = 720 zero bytes.
  g_state->band_buffer.assign(p.buffer_bytes, 0);
  g_state->paper = CreatePaperDriver(FinishDrawingPage);

  // The position in this table is each entry's number: OpenPrintPath is entry 3 and ClosePrintPath
  // is entry 4.
  record.entries = {Reserved,       Parameters, BandBuffer, OpenPrintPath,
                    ClosePrintPath, PageBreak,  PrintBand};
  record.settings = &g_state->settings;
  record.drawing = Drawing;
}

}  // namespace printer
