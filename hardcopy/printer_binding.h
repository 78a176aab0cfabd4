// The printer module as the programs hold it: its seven entries (a null
// entry, as for a module that is not loaded, is skipped), its settings
// record, its drawing interface, and PrinterPresent.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/printer/printer_interface.h"

namespace hardcopy {

inline constexpr std::string_view kDefaultPrinterModule = "PRINTDRV.DRV";

struct PrinterBinding {
  std::array<printer::PrinterEntry, printer::kPrinterEntryCount> entries{};
  printer::PrintSettings* settings = nullptr;  // inside the module
  drivers::DriverDispatcher drawing = nullptr;
  bool PrinterPresent = false;
};

PrinterBinding& Printer();
// No module: every entry skipped, PrinterPresent false.
void ResetPrinter();

// Takes the module's entry record: PrinterPresent when it has its entries.
void BindPrinter(const printer::PrinterEntryRecord& record);

// Finds the module named the DOS way ("Racod\PRINTDRV.DRV") as the display
// drivers are found, loads it and binds it. A module that is not there or
// is not a printer module leaves PrinterPresent false; returns whether it
// was bound.
bool LoadPrinterModule(std::string_view dos_path);

// What the host hands a printer module: DOS names resolved as the host's
// file services resolve them, and the host printer.
printer::PrinterHostServices PrinterServicesOfHost();

// Calls an entry with BX; a skipped entry gives AL = 0 and no address.
printer::PrinterResult CallPrinter(printer::PrinterEntryIndex entry, std::uint16_t bx = 0);

}  // namespace hardcopy
