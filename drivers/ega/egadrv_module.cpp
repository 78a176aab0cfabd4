// The loadable module EGADRV.DRV: its entry.
//
// The module links only the drivers' own code. Everything of the machine
// (memory, video BIOS, timer vector, the adapter) comes through the
// HostServices the host passes to the entry, so the driver draws on the
// host's adapter and allocates in the host's memory.
#include "drivers/common/module_entry.h"
#include "drivers/ega/ega_driver.h"

extern "C" __attribute__((visibility("default"))) std::uint16_t RacodDriverEntry(
    drivers::DriverEntryRecord* record, const drivers::HostServices* services) {
  return drivers::ModuleEntry<drivers::ega::EgaDriver>::Enter(
      record, services, services != nullptr ? services->ega : nullptr);
}
