/*
 * Reads keys for commands from three sources in turn: a playing macro, the keyboard, and the
 * mouse, whose buttons and motion become keys. GetKeyRaw loops until it has a key. On the way it
 * acts on Control-Break, Print Screen, MACROEND, MACROBREAK and macro-bound keys, and it records
 * typed keys while a capture runs. The input state in the ui context holds the button states, the
 * banked motion, the modes and the request flags; ResetInput sets them back to defaults, and
 * StartInput also installs the interrupt handlers.
 */
#include "ui/key_input.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/keyboard.h"
#include "host/mouse.h"
#include "ui/command_abort.h"
#include "ui/host_input.h"
#include "ui/interaction.h"
#include "ui/interrupt_handlers.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/program_services.h"

namespace ui {
namespace {

// The key reader's part of the ui context.
InputState& g_input = UiState().input;

// Put back into CursorRepeat by every input reset.
constexpr std::uint16_t kDefaultCursorRepeat = 40;
// Characters of a macro key name beyond this count are dropped before the lookup.
constexpr std::size_t kLongestKeyName = 255;

// The button slots in the order they are examined, with the mouse driver's
// mask and the key each produces when pressed.
struct ButtonSlot {
  std::uint8_t mask;
  KeyCode key;
};
// Middle, left and right under the mouse driver's masks 4, 1 and 2; when several change at once,
// the later slot's key wins.
constexpr std::array<ButtonSlot, 3> kButtonSlots = {{
    {4, kKeyMiddleButton},
    {1, kKeyEnter},
    {2, kKeyEsc},
}};
// Index of the left button in kButtonSlots, for the release-is-Enter option.
constexpr std::size_t kLeftSlot = 1;

std::uint8_t Depth() { return Services().MacroDepth(); }

std::uint16_t Countdown() { return CurrentPainter().GetTimer(); }

// Motion saturates instead of wrapping: 32000 plus 1000 gives 32767.
std::int16_t Clamp16(long value) {
  return static_cast<std::int16_t>(std::clamp<long>(value, -32768, 32767));
}

std::uint16_t CurrentMotionThreshold() { return Services().MotionThreshold(); }

void ServePrintScreen() {
  if (!g_input.PrintScreenRequested) return;
  g_input.PrintScreenRequested = false;
  Services().PrintScreen();
}

// A button slot whose state changed: the key it gives, or 0. When several
// changed at once the later slot wins.
KeyCode ButtonKey() {
  if (!g_input.MousePresent) return 0;
  const std::uint8_t buttons = host::MouseButtons();
  KeyCode key = 0;
  for (std::size_t slot = 0; slot < kButtonSlots.size(); ++slot) {
    const bool down = (buttons & kButtonSlots[slot].mask) != 0;
    // Every changed slot's stored state is updated even when a later slot overwrites its key, so
    // each change is reported at most once.
    if (down == g_input.ButtonDown[slot]) continue;
    g_input.ButtonDown[slot] = down;
    // With the option on, any change of the left button gives Enter, a release included.
    if (g_input.LeftReleaseIsEnter && slot == kLeftSlot) key = kKeyEnter;
    if (down) key = kButtonSlots[slot].key;
  }
  return key;
}

// The MACROEND key. Without a capture running (and without macros at all)
// it is a mistake the user is told about; either way the command ends.
void EndCapture() {
  // The services' EndCapture returns whether a capture was running.
  if (!Services().EndCapture()) ShowError("<<<MACRO CAPTURE NOT RUNNING>>>");
  AbortToCommandLoop();
}

// A key name after "{" in a playing macro, read up to "}". The macro that
// held the "{" may end before its "}" (a broken definition): the name ends
// there, since "}" can never come from the keyboard.
KeyCode ReadMacroKeyName(std::uint8_t depth_of_name) {
  std::string name;
  // Reads only while the macro that held the "{", or a deeper one, is still playing; once the
  // depth drops below it, the name is closed.
  while (Depth() >= depth_of_name) {
    const KeyCode key = GetKey();
    if (key == '}') break;
    // Extended keys, and characters past the length limit, are left out of the name.
    if (key < kKeyExtended && name.size() < kLongestKeyName) name.push_back(static_cast<char>(key));
  }
  const auto index = LookupKeyName(name);
  // An unknown name throws, so the dereference below only runs with a found index.
  if (!index) MacroNameNotFound(name);
  return KeyOfNameIndex(*index);
}

void ApplyPlaybackDelay(KeyCode key) {
  const std::uint8_t delay = g_input.PlaybackDelay;
  if (delay == 0) return;
  // Keys from kKeyCursorDown to kKeyCursorUp skip the delay unless DelayCursorKeys is set.
  if (!g_input.DelayCursorKeys && key >= kKeyCursorDown && key <= kKeyCursorUp) return;
  // Delay overwrites the shared countdown, so the countdown of a timed wait is saved and put back
  // around it.
  const std::uint16_t previous = Countdown();
  Delay(delay, BreakCheck::kOn);
  CurrentPainter().SetTimer(previous);
}

// A pending Control-Break: the 0000h key it left is not a key for anyone,
// then "<<<Control Break>>>" and back to the command loop.
void AbortOnBreak() {
  if (!g_input.BreakRequested) return;
  host::DiscardBreakKey();
  ShowError("<<<Control Break>>>");
  AbortToCommandLoop();
}

}  // namespace

InputState& Input() { return g_input; }

bool MacroPlaying() { return Depth() > 0; }
bool MacroCapturing() { return Services().MacroCapturing(); }

void MacroNameNotFound(std::string_view name) {
  ShowError("<<<Macro not found ERROR>>> " + std::string(name));
  AbortToCommandLoop();
}

KeyCode KeyOfNameIndex(std::size_t index) {
  if (index == kKeyCtrlC || index == kKeyBackspace || index == kKeyEnter || index == kKeyEsc) {
    return static_cast<KeyCode>(index);
  }
  return static_cast<KeyCode>(kKeyExtended + index);
}

KeyCode GetKeyRaw() {
  // Cleared first, so an abort or a kNoKey return never leaves the flag from an earlier key.
  g_input.KeyFromMacro = false;
  CheckBreak();
  for (;;) {
    KeyCode key = 0;
    bool from_macro = false;
    // In macro-break mode keys come from the keyboard even while a macro plays.
    if (!g_input.MacroBreakMode && MacroPlaying()) {
      CheckBreak();
      ServePrintScreen();
      // The depth is taken before the item, because the item may end the macro and
      // ReadMacroKeyName needs the depth that held the "{".
      const std::uint8_t depth = Depth();
      const MacroItem item = Services().NextMacroItem();
      // A kNothing item gives no key; the loop tries again and reaches the keyboard once no macro
      // is playing.
      if (item.kind == MacroItemKind::kNothing) continue;
      key = item.kind == MacroItemKind::kNameStart ? ReadMacroKeyName(depth) : item.key;
      from_macro = true;
    }
    if (!from_macro) {
      ServePrintScreen();
      PollKeyboard();
      // A Ctrl+Break that came with this poll is acted on before its 0000h
      // key can reach the command as a key of its own.
      AbortOnBreak();
      std::uint8_t character = 0;
      if (host::DirectConsoleInput(character)) {
        // Typed braces are thrown away, so "}" can only come from a macro body.
        if (character == '{' || character == '}') continue;
        // A zero character marks an extended key whose scan code is the next byte.
        if (character == 0) {
          std::uint8_t scan = 0;
          host::DirectConsoleInput(scan);
          key = KeyFromScanCode(scan);
        } else {
          key = KeyFromCharacter(character);
        }
      } else {
        // A timed wait whose countdown is at zero returns kNoKey, but only when no character is
        // waiting.
        if (g_input.TimedWait && Countdown() == 0) return kNoKey;
        key = ButtonKey();
        // Motion is looked at only when no button changed.
        if (key == 0) key = MotionStep();
        if (key == 0) {
          IdleTurn();
          continue;
        }
      }
      // EndCapture never returns, so MACROEND is neither captured nor returned.
      if (key == kKeyMacroEnd) EndCapture();
      // In macro-break mode, extended keys below MACROEND get the bell and are refused; any other
      // key is returned without being captured, and Enter also ends the mode.
      if (g_input.MacroBreakMode) {
        if (key >= kKeyExtended && key < kKeyMacroEnd) {
          ErrorBell(BellPause::kNone);
          continue;
        }
        if (key == kKeyEnter) g_input.MacroBreakMode = false;
        return key;
      }
      if (MacroCapturing()) Services().CaptureKey(key);
    }
    // Keys from a macro also reach this point, so a macro body can start a nested macro or switch
    // on macro-break mode.
    if (key >= kKeyExtended) {
      if (key == kKeyMacroBreak) {
        // MACROBREAK is never returned; outside playback it rings the bell, but the mode turns on
        // either way.
        g_input.MacroBreakMode = true;
        if (!MacroPlaying()) ErrorBell(BellPause::kNone);
        continue;
      }
      if (g_input.MacrosEnabled && Services().MacroBound(key)) {
        // Starting one macro beyond kMaxMacroDepth aborts the command instead.
        if (Depth() < kMaxMacroDepth) {
          Services().StartMacro(key);
          host::SetBreakChecking(true);
          continue;
        }
        ShowError("<<<Macro ERROR>>> Stack Overflow");
        AbortToCommandLoop();
      }
    }
    ApplyPlaybackDelay(key);
    g_input.KeyFromMacro = from_macro;
    return key;
  }
}

KeyCode GetKey() {
  const KeyCode key = GetKeyRaw();
  // Only the ASCII letters a to z are folded; extended codes pass unchanged.
  return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 'a' + 'A') : key;
}

// Banks mouse motion and spends it one threshold at a time on the larger axis, with ties going to
// the vertical. Positive MotionY means up: the mouse's dy is subtracted unless InvertYSwitch is
// set. With threshold 8, MotionX 20 and MotionY 3, it returns right and leaves MotionX at 12.
KeyCode MotionStep() {
  if (g_input.MousePresent) {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    host::ReadMouseMotion(dx, dy);
    g_input.MotionX = Clamp16(long{g_input.MotionX} + dx);
    g_input.MotionY =
        Clamp16(g_input.InvertYSwitch ? long{g_input.MotionY} + dy : long{g_input.MotionY} - dy);
  }
  // A threshold of 0 counts as 1, which also keeps the division defined.
  const int threshold = std::max<int>(g_input.MotionThreshold, 1);
  if (std::abs(g_input.MotionX) > std::abs(g_input.MotionY)) {
    // The division truncates toward zero, so motion smaller than the threshold stays banked for
    // later calls.
    const int q = g_input.MotionX / threshold;
    if (q > 0) {
      g_input.MotionX = static_cast<std::int16_t>(g_input.MotionX - threshold);
      return kKeyCursorRight;
    }
    if (q < 0) {
      g_input.MotionX = static_cast<std::int16_t>(g_input.MotionX + threshold);
      return kKeyCursorLeft;
    }
    return 0;
  }
  const int q = g_input.MotionY / threshold;
  if (q > 0) {
    g_input.MotionY = static_cast<std::int16_t>(g_input.MotionY - threshold);
    return kKeyCursorUp;
  }
  if (q < 0) {
    g_input.MotionY = static_cast<std::int16_t>(g_input.MotionY + threshold);
    return kKeyCursorDown;
  }
  return 0;
}

void ClearMotion() { g_input.MotionX = g_input.MotionY = 0; }

// Unlike GetKeyRaw, this skips macros, break handling and the left-release option, and reports
// which source the value came from; a button release only updates the stored state.
KeyOrButton WaitForKeyOrButton() {
  for (;;) {
    PollKeyboard();
    std::uint8_t character = 0;
    if (host::DirectConsoleInput(character)) {
      if (character != 0) return {KeyOrButton::Kind::kCharacter, character};
      std::uint8_t scan = 0;
      host::DirectConsoleInput(scan);
      return {KeyOrButton::Kind::kScanCode, scan};
    }
    if (g_input.MousePresent) {
      const std::uint8_t buttons = host::MouseButtons();
      for (std::size_t slot = 0; slot < kButtonSlots.size(); ++slot) {
        const bool down = (buttons & kButtonSlots[slot].mask) != 0;
        if (down == g_input.ButtonDown[slot]) continue;
        g_input.ButtonDown[slot] = down;
        if (down) return {KeyOrButton::Kind::kButton, static_cast<std::uint8_t>(slot)};
      }
    }
    IdleTurn();
  }
}

// The kind is dropped, so a character, a scan code and a button slot index share one value range.
std::uint16_t WaitKeyOrButton() { return WaitForKeyOrButton().value; }

void CheckBreak() {
  PollHostInput();
  AbortOnBreak();
}

void Delay(std::uint16_t ticks, BreakCheck check) {
  CurrentPainter().SetTimer(ticks);
  for (std::uint32_t pass = 0; pass < ticks; ++pass) {
    // The wait ends early once the shared countdown reaches zero; a tick count of 0 returns at
    // once.
    if (Countdown() == 0) return;
    WaitForTick();
    if (check == BreakCheck::kOn) CheckBreak();
  }
}

void ResetInput() {
  const bool restores_view = Ui().profile.input_reset_restores_view;
  // Any hardcopy output is closed and the screen selected before the mouse is probed.
  if (restores_view) RestoreScreenDriver();
  if (g_input.NoMouseSwitch) {
    g_input.MousePresent = false;
  } else {
    g_input.MousePresent = host::MouseDriverPresent();
    if (g_input.MousePresent) host::ResetMouse();
  }
  ClearMotion();
  CurrentPainter().SetNormalMode();
  if (restores_view) Services().SetCursorStep();
  g_input.MotionThreshold = CurrentMotionThreshold();
  // After the macros are reset, every request and mode flag is cleared, so nothing from before the
  // reset is acted on.
  Services().ResetMacros();
  g_input.PrintScreenRequested = false;
  g_input.BreakRequested = false;
  g_input.MacroBreakMode = false;
  g_input.TimedWait = false;
  g_input.LeftReleaseIsEnter = false;
  g_input.PlaybackDelay = 0;
  g_input.MacrosEnabled = true;
  g_input.CursorRepeat = kDefaultCursorRepeat;
  Services().RefreshMacroPromptsLine();
}

void StartInput() {
  // The reset always comes first; the handlers install only on the first call, however often this
  // runs.
  ResetInput();
  InstallHandlers();
}

}  // namespace ui
