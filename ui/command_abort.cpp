/*
 * Restores the screen driver, then unwinds to the command loop by throwing CommandAbort.
 */
#include "ui/command_abort.h"

#include "ui/painter.h"

namespace ui {

void AbortToCommandLoop() {
  RestoreScreenDriver();
  throw CommandAbort{};
}

}  // namespace ui
