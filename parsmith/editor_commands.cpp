/*
 * Registers the editor's one-letter commands and implements Conditions, Set, Zoom, Origin, Tag and
 * Jump. Conditions collects free amounts from the library, the shell and the services, formats
 * them as six aligned lines and shows them in a popup. Set lists the options with their current
 * YES/NO values, asks about the chosen one, and redraws only when the question for one of the last
 * three options returns true. Zoom moves among the scales 1, 2 and 4. At scale 1 it snaps the
 * cursor to the grid, and it always rebuilds the bitmaps and redraws. Register writes each routine
 * both into the parsmith table and into the live table of the loop when the parsmith program is
 * the one running.
 */
#include "parsmith/editor_commands.h"

#include <algorithm>

#include "dos/dos_services.h"
#include "parsmith/body_command.h"
#include "parsmith/editor_services.h"
#include "parsmith/exchange_commands.h"
#include "parsmith/library_commands.h"
#include "parsmith/library_editor.h"
#include "parsmith/library_quit_command.h"
#include "parsmith/part_display.h"
#include "parsmith/part_identity_commands.h"
#include "parsmith/pin_command.h"
#include "partlib/library_format.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "shell/conditions.h"
#include "shell/program.h"
#include "shell/set_command.h"
#include "ui/interaction.h"
#include "ui/popup_list.h"
#include "ui/program_services.h"

namespace parsmith {
namespace {

// resize pads the name with spaces to 20 characters, or cuts a longer name, so the values start in
// one column. "NO " has a trailing space so that both values are three characters wide.
std::string OptionLine(std::string_view name, bool value) {
  std::string line(name);
  line.resize(20, ' ');
  return line + (value ? "YES" : "NO ");
}

// The live table is indexed by letter - 'A', so the letter must be an upper-case 'A' to 'Z'.
// Writing it as well as the parsmith table lets a running parsmith loop use the routine without
// reloading its table.
void Register(char letter, shell::CommandRoutine routine) {
  shell::SetParsmithCommand(letter, routine);
  shell::CommandLoopState& loop = shell::Loop();
  if (loop.program == &shell::ParsmithLoopProgram()) {
    loop.CommandTable[static_cast<std::size_t>(letter - 'A')] = routine;
  }
}

}  // namespace

// LastDigits keeps the last five digits of each count, or six for system memory. The system label
// is one space shorter so its wider field ends in the same column. The six trailing spaces on the
// first line match the width of " bytes".
std::array<std::string, 6> ConditionsLines(const ConditionsValues& values) {
  return {
      "Free Library Objects " + shell::LastDigits(values.free_objects, 5) + "      ",
      "Free Symbol Memory   " + shell::LastDigits(values.free_symbol_bytes, 5) + " bytes",
      "Free Body Memory     " + shell::LastDigits(values.free_body_bytes, 5) + " bytes",
      "Free Vector Memory   " + shell::LastDigits(values.free_vector_bytes, 5) + " bytes",
      "Free Macro Buffer    " + shell::LastDigits(values.free_macro_bytes, 5) + " bytes",
      "Free System Memory  " + shell::LastDigits(values.free_system_bytes, 6) + " bytes",
  };
}

ConditionsValues CurrentConditions() {
  const partlib::PartLibrary& library = Editor().library;
  const shell::ShellState& shell = shell::Shell();
  ConditionsValues values;
  values.free_objects = shell::FreeBytes(partlib::kDirectoryCapacity, library.entry_count);
  values.free_symbol_bytes = shell::FreeBytes(partlib::kSpaceCapacity, library.symbol_space_used);
  values.free_body_bytes = shell::FreeBytes(partlib::kSpaceCapacity, library.body_space_used);
  values.free_vector_bytes = shell::FreeBytes(partlib::kSpaceCapacity, library.vector_space_used);
  values.free_macro_bytes =
      shell::FreeBytes(shell.macro_capacity_bytes, ui::Services().MacroBufferFill());
  // The count is widened to 32 bits before multiplying, so 40000, for example, gives 640000
  // without wrapping; that value needs the six-digit field.
  values.free_system_bytes = std::uint32_t{dos::FreeMemory()} * 16;
  return values;
}

void ConditionsCommand() {
  const std::array<std::string, 6> lines = ConditionsLines(CurrentConditions());
  std::array<std::string_view, 6> items;
  // The views point into lines, which stays alive until the popup returns.
  std::copy(lines.begin(), lines.end(), items.begin());
  ui::PopupList(items, ui::LetterSelect::kOff, "Conditions");
}

std::vector<std::string> SetMenuLines() {
  const EditorOptions& options = Editor().options;
  const ui::InteractionOptions& framework = ui::Ui().options;
  return {OptionLine("Auto Pan", options.AutoPan),
          OptionLine("Backup File", options.BackupFile),
          OptionLine("Error Bell", framework.ErrorBell),
          OptionLine("Left Button", framework.LeftButton),
          OptionLine("Macro Prompts", ui::Input().ShowDuringMacro),
          OptionLine("Power Pins Visible", options.PowerPinsVisible),
          OptionLine("Show Body Outline", options.ShowBodyOutline),
          OptionLine("Visible Grid Dots", options.VisibleGridDots)};
}

void SetCommand() {
  EditorOptions& options = Editor().options;
  ui::InteractionOptions& framework = ui::Ui().options;
  const std::vector<std::string> lines = SetMenuLines();
  std::vector<std::string_view> items(lines.begin(), lines.end());
  using shell::AskOption;
  using shell::RedrawOnChange;
  bool redraw = false;
  // PopupList returns the 1-based position of the item, and the cases follow the order of
  // SetMenuLines. Any other value, including Esc, changes nothing.
  switch (ui::PopupList(items, ui::LetterSelect::kOn, "Set")) {
    case 1:
      AskOption("PAN at the screen edge?", options.AutoPan, RedrawOnChange::kNo);
      break;
    case 2:
      AskOption("Make Backup (.BAK) file?", options.BackupFile, RedrawOnChange::kNo);
      break;
    case 3:
      AskOption("Ring Bell for errors?", framework.ErrorBell, RedrawOnChange::kNo);
      break;
    case 4:
      AskOption("Left Mouse Button Release does {enter}?", framework.LeftButton,
                RedrawOnChange::kNo);
      break;
    case 5:
      AskOption("View Prompts during Macros?", ui::Input().ShowDuringMacro, RedrawOnChange::kNo);
      break;
    // Only these three display options can set redraw; the others are stored without repainting.
    case 6:
      redraw = AskOption("Power Pins Visible for Editing?", options.PowerPinsVisible,
                         RedrawOnChange::kNo);
      break;
    case 7:
      redraw = AskOption("Show Bitmap Body Outline?", options.ShowBodyOutline, RedrawOnChange::kNo);
      break;
    case 8:
      redraw = AskOption("Visible Grid Dots?", options.VisibleGridDots, RedrawOnChange::kNo);
      break;
    default:
      break;  // Esc
  }
  if (redraw) Redraw(false, false);
}

// Any value other than 2 or 4 is named "1".
std::string_view ZoomName(std::uint16_t zoom) {
  switch (zoom) {
    case 2:
      return "Half";
    case 4:
      return "Quarter";
    default:
      return "1";
  }
}

// Both step one scale and stop at the ends. In goes from 1 to 2 and from 2 or 4 to 4; Out goes
// from 4 to 2 and from 2 or 1 to 1.
std::uint16_t ZoomIn(std::uint16_t zoom) { return zoom >= 2 ? 4 : 2; }
std::uint16_t ZoomOut(std::uint16_t zoom) { return zoom <= 2 ? 1 : 2; }

void ApplyZoom(std::uint16_t zoom) {
  LibraryEditor& editor = Editor();
  editor.zoom = zoom;
  // At scale 1 each coordinate is rounded down to a multiple of kGridStep, toward minus infinity.
  // With a step of 10, for example, 27 becomes 20 and -3 becomes -10.
  if (zoom == 1) {
    const auto down = [](std::int16_t v) {
      return static_cast<std::int16_t>(v >= 0 ? v / kGridStep * kGridStep
                                              : -((-v + kGridStep - 1) / kGridStep * kGridStep));
    };
    editor.CursorX = down(editor.CursorX);
    editor.CursorY = down(editor.CursorY);
  }
  ui::Input().MotionThreshold = ui::Services().MotionThreshold();
  // Also at an unchanged zoom: Zoom always rebuilds and redraws.
  RebuildBitmaps(Rebuild::kForce);
  Redraw(true, true);
}

void ZoomCommand() {
  const std::uint16_t zoom = Editor().zoom;
  // Each item names the scale that choosing it would give, padded to 7 characters so the closing
  // brackets line up.
  const auto item = [](std::string_view word, std::uint16_t target) {
    std::string name(ZoomName(target));
    name.resize(7, ' ');
    return std::string(word) + "(" + name + ")";
  };
  const std::string center = item("Center ", zoom);
  const std::string in = item("In     ", ZoomIn(zoom));
  const std::string out = item("Out    ", ZoomOut(zoom));
  const std::array<std::string_view, 4> items = {center, in, out, "Select          "};
  const std::string present(ZoomName(zoom));
  switch (ui::PopupList(items, ui::LetterSelect::kOn, "Zoom  (present scale=" + present + ")")) {
    case 1:
      ApplyZoom(zoom);
      break;
    case 2:
      ApplyZoom(ZoomIn(zoom));
      break;
    case 3:
      ApplyZoom(ZoomOut(zoom));
      break;
    case 4: {
      static constexpr std::array<std::string_view, 3> kNames = {"1", "Half", "Quarter"};
      const std::uint16_t choice = ui::PopupList(kNames, ui::LetterSelect::kOn,
                                                 "Zoom - Select Scale  (present=" + present + ")");
      // 0 means Esc. The upper bound keeps choice - 1 inside kZooms, whose order must match
      // kNames.
      if (choice == 0 || choice > kZooms.size()) return;
      ApplyZoom(kZooms[choice - 1]);
      break;
    }
    default:
      break;  // Esc
  }
}

void OriginCommand() {
  LibraryEditor& editor = Editor();
  // The origin takes the cursor's current position. LastShownX is then set to the lowest int16
  // value, so it no longer matches the shown position before ShowCoordinates runs.
  editor.OriginX = editor.CursorX;
  editor.OriginY = editor.CursorY;
  editor.LastShownX = -32768;
  ShowCoordinates();
}

// Both commands hand the editor's cursor target to the shared view commands.
void TagCommand() { view::TagCommand(EditorCursorTarget()); }
void JumpCommand() { view::JumpCommand(EditorCursorTarget()); }

// Each letter goes through Register, so a parsmith loop that is already running picks it up.
// Letters not listed here keep whatever the tables already hold.
void RegisterEditorCommands() {
  Register('B', BodyCommand);
  Register('C', ConditionsCommand);
  Register('E', ExportCommand);
  Register('G', GetCommand);
  Register('I', ImportCommand);
  Register('J', JumpCommand);
  Register('L', LibraryCommand);
  Register('N', NameCommand);
  Register('O', OriginCommand);
  Register('P', PinCommand);
  Register('Q', LibraryQuitCommand);
  Register('R', ReferenceCommand);
  Register('S', SetCommand);
  Register('T', TagCommand);
  Register('Z', ZoomCommand);
}

}  // namespace parsmith
