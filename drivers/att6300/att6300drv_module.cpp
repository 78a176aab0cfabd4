// The loadable module ATT6300.DRV: its entry and its dispatcher.
//
// The module links only the drivers' own code. Everything of the machine
// (memory, video BIOS, timer vector, the card's memory) comes through the
// HostServices the host passes to the entry.
#include "drivers/att6300/att6300_driver.h"
#include "drivers/common/dispatcher.h"
#include "drivers/common/driver_interface.h"
#include "drivers/common/host_services.h"

namespace {

// The loaded driver. It lives until the next load replaces it and is never
// destroyed at exit, when the host it would call back may already be gone.
drivers::att6300::Att6300Driver* g_driver = nullptr;

drivers::DriverResult Att6300Dispatcher(std::uint16_t function, const drivers::DriverArg* args,
                                        std::size_t arg_count) {
  if (g_driver == nullptr) return {};
  return drivers::Dispatch(g_driver->driver(), function, args, arg_count);
}

}  // namespace

// Fills the record with interface version 11 and the dispatcher, and shrinks
// the block the host loaded the driver into to what the driver keeps. A host
// that gives no services, or no AT&T 6300 display, gets an untouched record,
// which it refuses.
extern "C" __attribute__((visibility("default"))) std::uint16_t RacodDriverEntry(
    drivers::DriverEntryRecord* record, const drivers::HostServices* services) {
  if (record == nullptr || services == nullptr || services->att6300 == nullptr) return 0;
  delete g_driver;  // a second load starts afresh (and closes a driver left open)
  g_driver = new drivers::att6300::Att6300Driver(*services);
  const std::uint16_t kept = drivers::att6300::Att6300Driver::ResidentParagraphs();
  if (services->driver_block_segment != 0) {
    host::DosError error;
    services->resize(services->driver_block_segment, kept, error);
  }
  record->DriverInterfaceVersion = drivers::kDriverInterfaceVersion;
  record->Dispatcher = Att6300Dispatcher;
  return kept;
}
