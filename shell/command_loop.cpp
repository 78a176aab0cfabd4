/*
 * Reads one key per pass and sends it to the command table, the main menu, a macro-only action or
 * the program's cursor and view keys; any other key rings the bell. PrepareCommandLoop must run
 * first, because it copies the program's table into the loop state and points the loop at the
 * program. Slot 0, the letter A, is replaced by whatever command last ran, so pressing A repeats
 * that command. Commands leave early by throwing CommandAbort, which RunCommandLoop catches before
 * starting over at AtRestartPoint.
 */
#include "shell/command_loop.h"

#include <string>

#include "host/keyboard.h"
#include "shell/program.h"
#include "ui/command_abort.h"
#include "ui/host_input.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "ui/painter.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"

namespace shell {
namespace {

constexpr std::uint8_t kCaptionColour = 15;  // the colour value itself
constexpr int kCaptionLineHeight = 10;
constexpr std::size_t kLongestCaptionLine = 255;

constexpr std::size_t kAgainSlot = 0;

// Maps 'A' to 'Z' onto 0 to 25; callers pass only uppercase letters.
std::size_t SlotOf(ui::KeyCode letter) { return static_cast<std::size_t>(letter - 'A'); }

void RunFromKey(ui::KeyCode letter) {
  CommandLoopState& loop = Loop();
  const CommandRoutine routine = loop.CommandTable[SlotOf(letter)];
  // Keys that only ring the bell are not stored, so they never replace the command held for A.
  // Pressing A stores the Again routine back into its own slot. For example, B followed by A runs
  // B's command twice.
  if (routine != NoCommand) loop.CommandTable[kAgainSlot] = routine;
  routine();
}

void CursorOff() { ui::Services().CursorOff(); }
void CursorOn() { ui::Services().CursorOn(); }

// Draws one caption text at scale 1 in colour 15: at once, or a character
// at a time with a short pause after each.
void DrawCaptionText(const std::string& text, int x, int y, bool one_at_a_time) {
  auto draw = [](std::string_view characters, int at_x, int at_y) {
    const ui::Painter painter = ui::CurrentPainter();
    painter.SaveDrawState();
    painter.SetScale(1);
    painter.SetColourValue(kCaptionColour);
    painter.DrawText(characters, ui::Wrap16(at_x), ui::Wrap16(at_y));
    painter.RestoreDrawState();
  };
  if (!one_at_a_time) {
    draw(text, x, y);
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each character is drawn 8 world units to the right of the one before; the character at index
    // 3 lands at x + 24.
    draw(std::string_view(text).substr(i, 1), x + 8 * static_cast<int>(i), y);
    ui::Delay(kCaptionCharacterTicks, ui::BreakCheck::kOn);
  }
}

// A caption typed by a macro: lines up to Enter, ended by a quote mark.
void Caption(ui::KeyCode opening) {
  CursorOff();
  const CaptionPlace start = ui::Services().CaptionStart();
  // A double quote opens a caption typed one character at a time; a single quote draws each line
  // all at once.
  const bool one_at_a_time = opening == '"';
  int y = start.y;
  std::string line;
  for (;;) {
    const ui::KeyCode key = ui::GetKeyRaw();
    // Either quote mark ends the caption, whichever one opened it.
    if (key == '"' || key == '\'') break;
    if (key == ui::kKeyEnter) {
      line.push_back('\r');
      DrawCaptionText(line, start.x, y, one_at_a_time);
      line.clear();
      y += kCaptionLineHeight;
      continue;
    }
    // Extended keys are dropped, and keys beyond 255 characters on a line are ignored.
    if (key < ui::kKeyExtended && line.size() < kLongestCaptionLine) {
      line.push_back(static_cast<char>(key));
    }
  }
  // The last line is drawn without a carriage return, and the cursor goes just after it at start.x
  // + 8 × its length.
  DrawCaptionText(line, start.x, y, one_at_a_time);
  ui::Services().PlaceCursor(static_cast<std::int16_t>(start.x + 8 * static_cast<int>(line.size())),
                             static_cast<std::int16_t>(y));
  CursorOn();
}

// "?" in a macro: a message on the prompt line (shown even when screen
// output is off) until a key is pressed or about 30 seconds pass.
void MacroPause() {
  CursorOff();
  ui::ShowPrompt(Loop().program->pause_text, ui::PromptDrawing::kAlways);
  ui::CurrentPainter().SetTimer(kMacroPauseTicks);
  for (;;) {
    ui::PollKeyboard();
    std::uint8_t character = 0;
    if (host::DirectConsoleInput(character)) {
      // A zero byte means an extended key whose second byte follows. Reading that byte here keeps
      // it from becoming the next command key.
      if (character == 0) host::DirectConsoleInput(character);
      break;
    }
    if (ui::CurrentPainter().GetTimer() == 0) break;
    ui::CheckBreak();
    ui::IdleTurn();
  }
  CursorOn();
  ui::ClearPrompt(ui::PromptDrawing::kAlways);
  // "%" sets this flag and a pause clears it again.
  ui::Input().ShowDuringMacro = false;
}

void ResetViewForMacro() {
  ui::Input().ShowDuringMacro = true;
  ui::Services().ResetView();
}

// Runs each time the loop is entered again, but not on the very first entry.
void AtRestartPoint() {
  ui::Services().CloseOpenWorksheetFile();
  ui::ResetInput();
  ui::CloseBoxAfterAbort();
  ui::Services().RedrawAfterAbort();
  CursorOn();
}

}  // namespace

void NoCommand() { ui::ErrorBell(ui::BellPause::kNone); }

CommandLoopState& Loop() { return Shell().loop; }

void PrepareCommandLoop(const LoopProgram& program) {
  CommandLoopState& loop = Loop();
  loop.program = &program;
  loop.CommandTable = program.table;
  // The Again slot starts as NoCommand whatever the program's table holds for A.
  loop.CommandTable[kAgainSlot] = NoCommand;
  // Empty entries become NoCommand, so a dispatch never calls through a null pointer.
  for (CommandRoutine& routine : loop.CommandTable) {
    if (routine == nullptr) routine = NoCommand;
  }
  loop.FirstPass = true;
}

void ShowMainMenu() {
  const LoopProgram& program = *Loop().program;
  const std::uint16_t chosen = ui::PopupList(program.menu_words, ui::LetterSelect::kOn);
  // Zero, or an item beyond the letters string, runs nothing. Item n maps to the n-th letter, so
  // item 2 gives 'B'.
  if (chosen == 0 || chosen > program.menu_letters.size()) return;
  const auto letter = static_cast<ui::KeyCode>(program.menu_letters[chosen - 1u]);
  const CommandRoutine routine = Loop().CommandTable[SlotOf(letter)];
  // Unlike a letter key, a menu choice stores its routine in the Again slot even when that routine
  // is NoCommand.
  Loop().CommandTable[kAgainSlot] = routine;
  routine();
}

void CommandLoopPass() {
  CommandLoopState& loop = Loop();
  ui::ProgramServices& services = ui::Services();
  // The date is refreshed before each key only for programs that ask for it, only while no macro
  // plays, and only when the worksheet is modified.
  if (loop.program->refreshes_title_date && !ui::MacroPlaying() && services.WorksheetModified()) {
    services.RefreshTitleDate();
  }
  const ui::KeyCode key = ui::GetKey();
  if (key >= 'A' && key <= 'Z') {
    RunFromKey(key);
    return;
  }
  if (key == ui::kKeyEnter) {
    ShowMainMenu();
    return;
  }
  // Keys of a macro's text, also the last one, which ends the macro.
  if (ui::MacroPlaying() || ui::Input().KeyFromMacro) {
    switch (key) {
      case '"':
      case '\'':
        Caption(key);
        return;
      case '?':
        MacroPause();
        return;
      case '%':
        ResetViewForMacro();
        return;
      default:
        break;
    }
  }
  // Keys that the program's services do not handle ring the bell.
  if (services.CursorAndViewKey(key)) return;
  NoCommand();
}

void RunCommandLoop(const LoopStart& start) {
  bool starting = true;
  for (;;) {
    try {
      if (starting) {
        if (start.run) start.run();
        starting = false;
      }
      // FirstPass is true only on the first entry after PrepareCommandLoop, so AtRestartPoint runs
      // only after an abort.
      if (!Loop().FirstPass) AtRestartPoint();
      Loop().FirstPass = false;
      // This inner loop never returns; only a CommandAbort leaves it.
      for (;;) CommandLoopPass();
    } catch (const ui::CommandAbort&) {
      // Back to the restart point; one interrupting the start recovers
      // first, and the loop then begins there.
      if (starting) {
        starting = false;
        if (start.recover) start.recover();
        // An abort during start.run may come while FirstPass is still true. Clearing it here makes
        // the next entry go through AtRestartPoint.
        Loop().FirstPass = false;
      }
    }
  }
}

}  // namespace shell
