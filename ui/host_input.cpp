/*
 * Links the program's wait loops to the host. Every poll pumps the window and passes on a close
 * request, a keyboard look adds a script step, and an idle turn adds one tick of waiting.
 */
#include "ui/host_input.h"

#include "host/input_script.h"
#include "host/screen/screen.h"
#include "host/screen/tick_clock.h"
#include "host/timer.h"
#include "ui/program_services.h"

namespace ui {

void PollHostInput() {
  host::PumpScreen();
  if (host::StopRequested()) {
    host::ClearStopRequest();
    Services().CloseRequested();
  }
}

void PollKeyboard() {
  PollHostInput();
  host::TakeScriptStep();
}

void IdleTurn() {
  PollHostInput();
  host::AwaitTick();
}

void WaitForTick() {
  const std::uint64_t start = host::TicksDelivered();
  do {
    IdleTurn();
  } while (host::TicksDelivered() == start);
}

}  // namespace ui
