#include "ui/command_abort.h"

#include "ui/driver_calls.h"

namespace ui {

void AbortToCommandLoop() {
  RestoreScreenDriver();
  throw CommandAbort{};
}

}  // namespace ui
