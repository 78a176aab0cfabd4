// A test pattern that exercises every drawing function, drawn through a
// driver's dispatcher.
#pragma once

#include "drivers/common/driver_interface.h"

namespace driver_testing {

// Expects an open driver with the whole screen as the window at scale 1.
void DrawTestPattern(drivers::DriverDispatcher dispatcher);

}  // namespace driver_testing
