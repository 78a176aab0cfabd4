// What every driver module's entry does, whatever its adapter.
//
// A module holds one driver object, created by the entry from the services
// the host passes and replaced by a second load. It lives until then and is
// never destroyed at exit, when the host it would call back may already be
// gone. The entry fills the record with interface version 11 and the
// dispatcher, and shrinks the block the host loaded the driver into to what
// the driver keeps. A host that gives no services, or not the adapter the
// driver needs, gets an untouched record, which it refuses.
#pragma once

#include <cstdint>

#include "drivers/common/dispatcher.h"
#include "drivers/common/driver_interface.h"
#include "drivers/common/host_services.h"

namespace drivers {

template <typename Driver>
class ModuleEntry {
 public:
  // `adapter` is the host's bus for the driver's card (null when absent).
  static std::uint16_t Enter(DriverEntryRecord* record, const HostServices* services,
                             const void* adapter) {
    if (record == nullptr || services == nullptr || adapter == nullptr) return 0;
    delete driver_;  // a second load starts afresh (and closes a driver left open)
    driver_ = new Driver(*services);
    const std::uint16_t kept = Driver::ResidentParagraphs();
    if (services->driver_block_segment != 0) {
      host::DosError error;
      services->resize(services->driver_block_segment, kept, error);
    }
    record->DriverInterfaceVersion = kDriverInterfaceVersion;
    record->Dispatcher = Dispatcher;
    return kept;
  }

 private:
  static DriverResult Dispatcher(std::uint16_t function, const DriverArg* args,
                                 std::size_t arg_count) {
    if (driver_ == nullptr) return {};
    return Dispatch(driver_->driver(), function, args, arg_count);
  }

  static inline Driver* driver_ = nullptr;
};

}  // namespace drivers
