// The dispatcher: the 46 numbered functions as a table indexed by
// DriverFunction, each with the arguments it takes in push order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/common/display_driver.h"
#include "drivers/common/driver_interface.h"

namespace drivers {

// Calls function `function` of `driver` with its arguments. A number above
// 45 returns AX = 0 and does nothing; so does a call with fewer arguments
// than the function takes.
DriverResult Dispatch(DisplayDriver& driver, std::uint16_t function, const DriverArg* args,
                      std::size_t arg_count);

// The number of arguments (words or far pointers) a function takes.
std::size_t ArgumentCount(DriverFunction function);

}  // namespace drivers
