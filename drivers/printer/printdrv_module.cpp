// The loadable printer module PRINTDRV.DRV: its entry.
#include "drivers/printer/printer_module.h"

extern "C" __attribute__((visibility("default"))) void RacodPrinterEntry(
    printer::PrinterEntryRecord* record, const printer::PrinterHostServices* services) {
  if (record == nullptr || services == nullptr) return;
  printer::EnterPrinterModule(*record, *services);
}
