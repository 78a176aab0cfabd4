// Calling the display driver.
//
// Every display-driver function goes through the dispatcher in
// `CurrentDriver`, selected by its number, with its arguments as words (a far
// pointer is one argument holding the address). Functions 29 and 30 always
// go to the screen driver and function 36 to the hardcopy slot, whatever is
// current.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "drivers/common/driver_interface.h"

namespace ui {

struct DriverSlots {
  drivers::DriverDispatcher CurrentDriver = drivers::DoNothingDispatcher;
  drivers::DriverDispatcher ScreenDriver = drivers::DoNothingDispatcher;
  drivers::DriverDispatcher HardcopySlot = drivers::DoNothingDispatcher;
  bool ScreenSelected = false;
};

DriverSlots& Drivers();

// Calls a function with word arguments.
drivers::DriverResult CallDriver(drivers::DriverFunction function,
                                 std::initializer_list<std::uint16_t> words = {});
// Calls a function with prepared arguments (far pointers among them).
drivers::DriverResult CallDriverArgs(drivers::DriverFunction function,
                                     std::initializer_list<drivers::DriverArg> args);

drivers::DriverArg Word(std::int32_t value);
drivers::DriverArg Pointer(void* address);
drivers::DriverArg Pointer(const void* address);

void SelectScreenDriver();
// Switches drawing to the hardcopy slot; returns whether it switched.
bool SelectHardcopyDriver();
// After hardcopy or an abort: function 1 to whatever is current, then the
// screen driver again.
void RestoreScreenDriver();

}  // namespace ui
