// The loadable module HERCDRV.DRV: its entry.
//
// The module links only the drivers' own code. Everything of the machine
// (memory, video BIOS, timer vector, the card) comes through the
// HostServices the host passes to the entry.
#include "drivers/common/module_entry.h"
#include "drivers/hercules/hercules_driver.h"

extern "C" __attribute__((visibility("default"))) std::uint16_t RacodDriverEntry(
    drivers::DriverEntryRecord* record, const drivers::HostServices* services) {
  return drivers::ModuleEntry<drivers::hercules::HerculesDriver>::Enter(
      record, services, services != nullptr ? services->hercules : nullptr);
}
