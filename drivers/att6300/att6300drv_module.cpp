// The loadable module ATT6300.DRV: its entry.
//
// The module links only the drivers' own code. Everything of the machine
// (memory, video BIOS, timer vector, the card's memory) comes through the
// HostServices the host passes to the entry.
#include "drivers/att6300/att6300_driver.h"
#include "drivers/common/module_entry.h"

extern "C" __attribute__((visibility("default"))) std::uint16_t RacodDriverEntry(
    drivers::DriverEntryRecord* record, const drivers::HostServices* services) {
  return drivers::ModuleEntry<drivers::att6300::Att6300Driver>::Enter(
      record, services, services != nullptr ? services->att6300 : nullptr);
}
