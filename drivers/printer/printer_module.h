// The printer module's state and entries: the band format and buffer, the
// print settings the programs write, the open print job, and the drawing
// interface whose pages go to that job.
//
// Entry 3 opens a print job (mode 4: a screen print, whose bands become
// pages; mode 1: a hardcopy, whose pages are drawn through the drawing
// interface between its OpenGraphics and CloseGraphics); entry 4 writes the
// job out. A second open drops a job that was never closed.
#pragma once

#include "drivers/printer/printer_interface.h"

namespace printer {

// The band format this module asks for: 8 rows a band, rows of 90 bytes
// (720 pixels, the widest screen), no page break within a screen.
inline constexpr std::uint16_t kRowsPerBand = 8;
inline constexpr std::uint16_t kBandRowBytes = 90;

// Sets the module up afresh with the host's services and fills the record.
void EnterPrinterModule(PrinterEntryRecord& record, const PrinterHostServices& services);

}  // namespace printer
