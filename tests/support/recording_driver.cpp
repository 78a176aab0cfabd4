// A driver module for start-up tests. It reports the interface version it
// was built with, answers OpenGraphics with the status it was built with, and writes the number of
// every function called on it to standard output as "[n]", so a test can see what the program sent.
#include <unistd.h>

#include <string>

#include "drivers/common/driver_interface.h"

namespace {

drivers::DriverResult Dispatch(std::uint16_t function, const drivers::DriverArg* args,
                               std::size_t count) {
  const std::string note = "[" + std::to_string(function) + "]";
  // OpenGraphics reports its status through the byte its third argument
  // points at.
  if (function == 0 && count == 3) {
    *static_cast<std::uint8_t*>(args[2].pointer) = RECORDING_DRIVER_OPEN_STATUS;
  }
  [[maybe_unused]] const ssize_t n = ::write(1, note.data(), note.size());
  return {};
}

}  // namespace

extern "C" std::uint16_t RacodDriverEntry(drivers::DriverEntryRecord* record,
                                          const drivers::HostServices*) {
  record->DriverInterfaceVersion = RECORDING_DRIVER_VERSION;
  record->Dispatcher = Dispatch;
  return 0;
}
