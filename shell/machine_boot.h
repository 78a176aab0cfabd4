// Powering on the emulated machine before a program starts.
#pragma once

#include <cstdint>

namespace shell {

// Boots the host: memory as the configuration file asks, the adapters, the
// screen and the clock. Returns the segment of the program's memory block.
std::uint16_t BootMachine();

}  // namespace shell
