/*
 * Routes display-driver calls. Each call picks a dispatcher from the shared DriverSlots by
 * function number and passes its arguments as a DriverArg array. The Select functions change which
 * slot CurrentDriver holds, so ordinary calls follow the selection while the routed functions
 * ignore it.
 */
#include "ui/driver_calls.h"

#include <vector>

namespace ui {
namespace {

// The screen-reading functions always reach the screen driver, and the reserved function the
// hardcopy slot, whatever is selected.
drivers::DriverDispatcher Target(drivers::DriverFunction function) {
  const DriverSlots& slots = Drivers();
  switch (function) {
    case drivers::DriverFunction::kGetWorkBuffer:
    case drivers::DriverFunction::kReadScreenRows:
      return slots.ScreenDriver;
    case drivers::DriverFunction::kReserved36:
      return slots.HardcopySlot;
    default:
      return slots.CurrentDriver;
  }
}

}  // namespace

// One shared set of slots; each starts as the do-nothing dispatcher.
DriverSlots& Drivers() {
  static DriverSlots slots;
  return slots;
}

drivers::DriverArg Word(std::int32_t value) {
  drivers::DriverArg arg{};
  // Only the low 16 bits are kept, so -1 becomes 0xFFFF.
  arg.word = static_cast<std::uint16_t>(value);
  return arg;
}

drivers::DriverArg Pointer(void* address) {
  drivers::DriverArg arg{};
  arg.pointer = address;
  return arg;
}

drivers::DriverArg Pointer(const void* address) { return Pointer(const_cast<void*>(address)); }

drivers::DriverResult CallDriverArgs(drivers::DriverFunction function,
                                     std::initializer_list<drivers::DriverArg> args) {
  return Target(function)(static_cast<std::uint16_t>(function), std::data(args), args.size());
}

drivers::DriverResult CallDriver(drivers::DriverFunction function,
                                 std::initializer_list<std::uint16_t> words) {
  // At most 12 words are passed; any beyond the twelfth are not sent.
  drivers::DriverArg args[12] = {};
  std::size_t count = 0;
  for (std::uint16_t word : words) {
    if (count == std::size(args)) break;
    args[count++].word = word;
  }
  return Target(function)(static_cast<std::uint16_t>(function), args, count);
}

void SelectScreenDriver() {
  DriverSlots& slots = Drivers();
  slots.CurrentDriver = slots.ScreenDriver;
  slots.ScreenSelected = true;
}

bool SelectHardcopyDriver() {
  DriverSlots& slots = Drivers();
  // A null slot leaves the current driver and ScreenSelected unchanged.
  if (slots.HardcopySlot == nullptr) return false;
  slots.CurrentDriver = slots.HardcopySlot;
  slots.ScreenSelected = false;
  return true;
}

void RestoreScreenDriver() {
  // The close goes to the hardcopy slot when it is set, otherwise to whatever was current; the
  // screen is selected afterwards either way.
  SelectHardcopyDriver();
  CallDriver(drivers::DriverFunction::kCloseGraphics);
  SelectScreenDriver();
}

}  // namespace ui
