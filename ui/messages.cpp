/*
 * Puts error and notice messages on the prompt line, followed by the bell and a timed pause
 * through Delay. ShowError resets input first, so a playing macro stops before its message
 * appears.
 */
#include "ui/messages.h"

#include "host/machine.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace ui {

void ShowError(std::string_view message) {
  ResetInput();
  HideWorking();
  ShowPrompt(message);
  if (Ui().options.ErrorBell) {
    Beep();
    Delay(kErrorPauseTicks, BreakCheck::kOff);
  } else {
    Delay(kSilentErrorPauseTicks, BreakCheck::kOff);
  }
}

void ShowNotice(std::string_view message) {
  ShowPrompt(message);
  InfoPause();
}

void InfoPause() { Delay(kInfoPauseTicks, BreakCheck::kOn); }

void ErrorBell(BellPause pause) {
  // During playback even the pause is skipped.
  if (MacroPlaying()) return;
  if (Ui().options.ErrorBell) Beep();
  if (pause == BellPause::kAfterBell) Delay(kErrorPauseTicks, BreakCheck::kOff);
}

void Beep() { host::RingBell(); }

}  // namespace ui
