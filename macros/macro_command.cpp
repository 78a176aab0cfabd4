/*
 * Runs the Macro menu (Capture, Delete, Initialize, List, Read and Write) and ends a capture when
 * the command is chosen again while recording. Choosing a macro key turns macro playback off
 * around the prompt, so the typed key is read as itself. Playback is turned back on even if the
 * prompt throws. Listing closes graphics and prints the bound key names in 12-character columns on
 * the console, pausing every 24 lines, then restores the display and the handlers.
 */
#include "macros/macro_command.h"

#include <string>

#include "dos/console_channels.h"
#include "host/video_output.h"
#include "macros/macro_capture.h"
#include "macros/macro_file.h"
#include "macros/macro_state.h"
#include "ui/interrupt_handlers.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/program_services.h"
#include "ui/prompt_line.h"

namespace macros {
namespace {

constexpr std::size_t kListColumn = 12;
constexpr std::size_t kListPageLines = 24;
constexpr std::string_view kTypeAnyKey = "type any key to continue...";
// A one-character string holding the cursor glyph, appended after prompts.
const std::string kTextCursor(1, static_cast<char>(ui::kTextCursor));

bool AnyBinding(const MacroBuffer& buffer) {
  for (const std::uint32_t binding : buffer.MacroBinding) {
    if (binding != kUnbound) return true;
  }
  return false;
}

// Text columns of the mode the console is in after graphics are closed.
std::size_t TextColumns() {
  const std::uint8_t mode = host::GetVideoMode();
  // Modes 0 and 1 are 40 columns wide; every other mode is treated as 80.
  return mode <= 1 ? 40 : 80;
}

void Console(std::string_view text) { dos::WriteText(dos::kConsoleChannel, text); }

void WaitForAnyKey() {
  dos::WriteLine(dos::kConsoleChannel);
  Console(kTypeAnyKey);
  ui::WaitKeyOrButton();
  // The carriage return puts the cursor back at column 0, so the next output overwrites the
  // prompt.
  Console("\r");
}

enum class ChosenKey : std::uint8_t { kAccepted, kBack, kCancelled };

// The name shown after the prompt: Enter takes it, Backspace goes back to
// choosing, Esc gives up, anything else rings the bell.
ChosenKey ConfirmKey(std::string_view prompt, ui::KeyCode key) {
  ui::ShowPrompt(std::string(prompt) + std::string(ui::KeyName(BindingIndex(key))) + kTextCursor);
  for (;;) {
    switch (ui::GetKey()) {
      case ui::kKeyEnter:
        return ChosenKey::kAccepted;
      case ui::kKeyBackspace:
        return ChosenKey::kBack;
      case ui::kKeyEsc:
        return ChosenKey::kCancelled;
      default:
        ui::ErrorBell(ui::BellPause::kNone);
    }
  }
}

std::optional<ui::KeyCode> ChooseKey(std::string_view prompt) {
  for (;;) {
    ui::ShowPrompt(std::string(prompt) + kTextCursor);
    ui::KeyCode key = 0;
    for (;;) {
      key = ui::GetKey();
      // Keys from kKeyCursorDown to kKeyCursorUp are read and ignored, and the wait goes on.
      if (key < ui::kKeyCursorDown || key > ui::kKeyCursorUp) break;
    }
    // Esc or Enter at the first prompt gives no key.
    if (key == ui::kKeyEsc || key == ui::kKeyEnter) return std::nullopt;
    if (!Bindable(key)) {
      ui::ShowError(kCannotDefine);
      ui::Input().MacrosEnabled = false;  // the message's input reset switched them on
      // The pause keeps the error readable before the prompt comes back.
      ui::Delay(kCannotDefinePauseTicks, ui::BreakCheck::kOff);
      continue;
    }
    switch (ConfirmKey(prompt, key)) {
      case ChosenKey::kAccepted:
        return key;
      case ChosenKey::kCancelled:
        return std::nullopt;
      case ChosenKey::kBack:
        // Backspace loops back to the prompt to choose again.
        break;
    }
  }
}

void Capture() {
  const auto key = AskMacroKey("Capture macro?");
  if (!key) return;
  if (BeginCapture(Macros(), *key)) ui::ClearPrompt();
}

void Delete() {
  const auto key = AskMacroKey("Delete macro?");
  if (key) DeleteBinding(Macros(), BindingIndex(*key));
}

void Initialize() {
  // Any answer other than 2 leaves the macros untouched.
  if (ui::AskNo("Initialize - Erase ALL Macros?") != 2) return;
  ClearMacros(Macros());
  ui::ResetInput();
}

void Read() {
  ui::TextBuffer answer;
  ui::AskText("Read all macros from?", answer);
  if (answer.Length() == 0) return;
  if (ReadMacroFile(Macros(), answer.Text(), MissingFile::kFault)) ui::ClearPrompt();
}

void Write() {
  // A MacroFill of 0 means the buffer holds nothing to write.
  if (Macros().buffer.MacroFill == 0) {
    ui::ShowError(kNoMacros);
    return;
  }
  ui::TextBuffer answer;
  ui::AskText("Write all macros to?", answer);
  if (answer.Length() == 0) return;
  if (WriteMacroFile(Macros(), answer.Text())) ui::ClearPrompt();
}

}  // namespace

std::optional<ui::KeyCode> AskMacroKey(std::string_view prompt) {
  // With playback off, a key that already has a macro is taken literally instead of replaying its
  // definition.
  ui::Input().MacrosEnabled = false;
  std::optional<ui::KeyCode> key;
  try {
    key = ChooseKey(prompt);
  } catch (...) {
    ui::Input().MacrosEnabled = true;
    // The flag is restored before the exception goes on, so a thrown prompt never leaves macros
    // disabled.
    throw;
  }
  ui::Input().MacrosEnabled = true;
  ui::ClearPrompt();
  return key;
}

void ListMacros() {
  const MacroBuffer& buffer = Macros().buffer;
  if (!AnyBinding(buffer)) {
    ui::ShowPrompt(kNoMacros);
    return;
  }
  ui::CurrentPainter().CloseGraphics();
  // Example: 80 columns give 79 / 12 = 6 names per line, and 40 columns give 3; the max keeps at
  // least 1.
  const std::size_t per_line = std::max<std::size_t>((TextColumns() - 1) / kListColumn, 1);
  std::size_t in_line = 0;
  std::size_t lines = 0;
  // Slot 0 is never listed.
  for (std::size_t index = 1; index < kBindingCount; ++index) {
    if (buffer.MacroBinding[index] == kUnbound) continue;
    std::string column(ui::KeyName(index));
    // resize pads each name with blanks to 12 characters, or cuts a longer one.
    column.resize(kListColumn, ' ');
    Console(column);
    if (++in_line == per_line) {
      in_line = 0;
      dos::WriteLine(dos::kConsoleChannel);
      // The wait comes after every 24 completed lines.
      if (++lines % kListPageLines == 0) WaitForAnyKey();
    }
  }
  // A final wait always follows, even when a page pause has just happened.
  WaitForAnyKey();
  ui::Services().ReinitialiseDisplay();
  ui::InstallHandlers();
  ui::Services().RedrawScreen();
}

void MacroCommand() {
  MacroState& state = Macros();
  // During a recording, the Macro command ends the capture instead of opening the menu.
  if (state.Capturing) {
    FinishCaptureByCommand(state);
    return;
  }
  switch (ui::PopupList({"Capture", "Delete", "Initialize", "List", "Read", "Write"},
                        ui::LetterSelect::kOn, "Macro")) {
    case 1:
      Capture();
      break;
    case 2:
      Delete();
      break;
    case 3:
      Initialize();
      break;
    case 4:
      ListMacros();
      break;
    case 5:
      Read();
      break;
    case 6:
      Write();
      break;
    default:
      break;
  }
}

}  // namespace macros
