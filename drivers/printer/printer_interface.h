// The contract between the programs and the printer module: the seven
// entries, the band parameters, the print settings the programs hand over,
// the results, and the load-time record.
//
// The module is loaded like a display driver (a module found as the
// configuration names it). Its entry fills a PrinterEntryRecord: the far
// entries 0 to 6 (a null entry stands for a module that is not loaded, and
// the programs skip it), the address of its PrintSettings record, and the
// dispatcher of its own 46-function drawing interface (the hardcopy slot).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "drivers/common/driver_interface.h"

namespace printer {

// What an entry hands back: AL, or an address (ES:BX) for entries 1 and 2.
struct PrinterResult {
  std::uint8_t al = 0;
  void* address = nullptr;
};

// One far entry, called with BX (the open mode for entry 3, else unused).
using PrinterEntry = PrinterResult (*)(std::uint16_t bx);

enum class PrinterEntryIndex : std::uint8_t {
  kReserved = 0,       // not called by the programs
  kParameters = 1,     // ES:BX = the PrinterParameters
  kBandBuffer = 2,     // ES:BX = the band buffer
  kOpenPrintPath = 3,  // BX = mode; AL = 0 or a PrinterStatus
  kClosePrintPath = 4,
  kPageBreak = 5,
  kPrintBand = 6,
};
inline constexpr std::size_t kPrinterEntryCount = 7;
// Offsets of the entries in the module's code segment (a 3-byte jump each).
inline constexpr std::array<std::uint16_t, kPrinterEntryCount> kPrinterEntryOffsets = {
    0x00, 0x03, 0x06, 0x09, 0x0C, 0x0F, 0x12};

// The open modes of entry 3.
inline constexpr std::uint16_t kScreenPrintMode = 4;  // bands of a screen print
inline constexpr std::uint16_t kHardcopyMode = 1;     // pages drawn through the drawing interface

// The band format, a record of 16-bit words inside the module. The programs
// read only the last four.
struct PrinterParameters {
  std::array<std::uint16_t, 4> module_words{};  // offsets 0-7: the module's own
  std::uint16_t rows_per_band = 0;              // offset 8
  std::uint16_t bands_per_page = 0;             // offset 10: page break after so many; 0 never
  std::uint16_t buffer_bytes = 0;               // offset 12
  std::uint16_t row_stride = 0;                 // offset 14: bytes from one band row to the next
};
static_assert(sizeof(PrinterParameters) == 16);
static_assert(offsetof(PrinterParameters, rows_per_band) == 8);
static_assert(offsetof(PrinterParameters, row_stride) == 14);

// AL of entries 3 to 6: 0, or what went wrong.
enum class PrinterStatus : std::uint8_t {
  kOk = 0,
  kCannotCreate = 1,  // the print file cannot be created
  kCannotWrite = 2,   // the output cannot be written
  kCannotClose = 3,   // the print file cannot be closed
  kMemoryLimit = 4,   // the module ran out of memory
  kDosError = 5,      // any other failure of the host
};

enum class PrintDestination : std::uint8_t { kPrinter = 0, kFile = 1 };
enum class PaperWidth : std::uint8_t { kNarrow = 0, kWide = 1 };
enum class FileMode : std::uint8_t { kReplaced = 0, kAppended = 1 };

inline constexpr std::size_t kPrintFileNameSize = 80;

// What the programs write into the module before opening a print path.
struct PrintSettings {
  PrintDestination destination = PrintDestination::kPrinter;
  FileMode file_mode = FileMode::kReplaced;
  PaperWidth paper = PaperWidth::kNarrow;
  // The DOS name of the print file, zero-terminated.
  std::array<char, kPrintFileNameSize> file_name{};
  // A page of this size in points (1/72 inch) with this margin instead of
  // the paper's, when the width is not 0; for exports of a fixed size.
  std::uint16_t page_width_points = 0;
  std::uint16_t page_height_points = 0;
  std::uint16_t margin_points = 0;
  // Dots per inch of PNG output; 0 for the module's default.
  std::uint16_t png_dots_per_inch = 0;
};

// What the host hands the module: where DOS names lie on the host, and the
// host printer.
struct PrinterHostServices {
  // The host path of a DOS file name, zero-terminated into `out`; false
  // when it does not fit.
  bool (*host_path)(const char* dos_name, char* out, std::size_t out_size) = nullptr;
  // Bytes for the host printer; false when they could not be delivered.
  bool (*write_to_printer)(const std::uint8_t* bytes, std::size_t count) = nullptr;
};

struct PrinterEntryRecord {
  std::array<PrinterEntry, kPrinterEntryCount> entries{};
  PrintSettings* settings = nullptr;
  drivers::DriverDispatcher drawing = nullptr;
};

inline constexpr const char* kPrinterEntrySymbol = "RacodPrinterEntry";
using PrinterEntryFunction = void (*)(PrinterEntryRecord* record,
                                      const PrinterHostServices* services);

}  // namespace printer
