/*
 * Builds and runs the Set menu and its three submenus. Each menu's lines are rebuilt from the
 * option flags every time it is shown. The 1-based choice from the popup list selects the option
 * to ask about, and 0 or an out-of-range choice does nothing. Yes/no options go through AskOption,
 * and numeric ones go through AskNumber, which uses ParseSetNumber. A worksheet size change first
 * checks that no visible object lies beyond a smaller extent.
 */
#include "shell/set_command.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "editing/edit_options.h"
#include "editing/worksheet_size.h"
#include "ui/interaction.h"
#include "ui/key_input.h"
#include "ui/messages.h"
#include "dos/number_format.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"
#include "worksheet/file_options.h"
#include "worksheet/hit_test.h"
#include "worksheet/object_list.h"
#include "worksheet/sheet_geometry.h"

namespace shell {
namespace {

// "NO " carries a trailing space so both answers are three characters and the menu lines stay
// aligned.
std::string Line(std::string_view name, bool value) {
  return std::string(name) + (value ? "YES" : "NO ");
}

// Pads or truncates the name to 19 characters before the number. For example, "X Repeat Step" (13
// characters) gets 6 spaces.
std::string NumberLine(std::string_view name, std::int16_t value) {
  std::string line(name);
  line.resize(19, ' ');
  return line + std::string(dos::FormatSigned6(value));
}

// Item n (1-based) of this list stands for the size letter 'A' + n - 1.
constexpr std::array<std::string_view, editing::kSizeCount> kSizeItems = {
    "A  (11.0 x  8.5)", "B  (17.0 x 11.0)", "C  (22.0 x 17.0)", "D  (34.0 x 22.0)",
    "E  (44.0 x 34.0)"};

// The ten lettering items: the 12-character name of each.
constexpr std::array<std::string_view, editing::kLetteringCount> kLetteringNames = {
    "Part Field  ", "Pin Number  ", "Pin Name    ", "Label       ", "Text        ",
    "Module Port ", "Power Value ", "Sheet Name  ", "Sheet Net   ", "Title Block "};

// The views point into `lines`, which is borrowed from the caller and outlives the PopupList call.
std::uint16_t Choose(const std::vector<std::string>& lines, std::string_view title) {
  const std::vector<std::string_view> items(lines.begin(), lines.end());
  return ui::PopupList(items, ui::LetterSelect::kOn, title);
}

void RedrawInPlace() { view::RecomputeView(false, false); }

// Whether the answer changed the flag is passed to SelectWorksheetSize along with the unchanged
// current letter.
void TitleBlockOption() {
  editing::EditOptions& options = editing::Options();
  const bool changed =
      AskOption("Use Predefined Title Block?", options.TitleBlock, RedrawOnChange::kNo);
  editing::SelectWorksheetSize(editing::CurrentSizeLetter(), changed);
}

// Does any visible object touch the sheet beyond these extents?
bool ObjectsBeyond(std::int32_t max_x, std::int32_t max_y) {
  // Two strips cover everything past the new extent across the full 16-bit range. For example,
  // with max_x 1000, the right strip starts at x 1001. An object in either strip blocks the
  // reduction.
  const worksheet::HitRectangle right{max_x + 1, -32768, 32767, 32767};
  const worksheet::HitRectangle below{-32768, max_y + 1, 32767, 32767};
  const worksheet::Position end = worksheet::List().end;
  for (worksheet::Position p = worksheet::kHeaderPosition; p != end; p = worksheet::NextObject(p)) {
    // Objects that are not visible are skipped here and later removed by PurgeHiddenObjects.
    if (!worksheet::IsVisible(worksheet::FirstByte(p))) continue;
    if (worksheet::HitTest(p, right) || worksheet::HitTest(p, below)) return true;
  }
  return false;
}

// Every hidden object is marked first, and all marks are removed together in a single PurgeMarked
// call after the walk ends.
void PurgeHiddenObjects() {
  const worksheet::Position end = worksheet::List().end;
  for (worksheet::Position p = worksheet::kHeaderPosition; p != end; p = worksheet::NextObject(p)) {
    if (!worksheet::IsVisible(worksheet::FirstByte(p))) {
      worksheet::SetFirstByte(p, worksheet::kPurgeMark);
    }
  }
  worksheet::PurgeMarked();
}

void WorksheetSizeItem() {
  const std::uint16_t choice =
      ui::PopupList(kSizeItems, ui::LetterSelect::kOn, "Set Worksheet size");
  // 0 is Esc. A choice past the five sizes is ignored as well.
  if (choice == 0 || choice > kSizeItems.size()) return;
  ChangeWorksheetSize(static_cast<char>('A' + choice - 1));
}

void GridParameters() {
  view::ViewOptions& options = view::Options();
  switch (Choose(GridParameterLines(), "Set Grid Parameters")) {
    case 1:
      // Only a changed flag refits the window. Answering the same value leaves the view untouched.
      if (AskOption("Show Grid References?", options.GridReferences, RedrawOnChange::kNo)) {
        view::RefitWindow();  // the drawing area changed size
      }
      break;
    case 2:
      AskOption("Stay On Grid?", options.StayOnGrid, RedrawOnChange::kNo);
      // Changing Stay On Grid can change the cursor step, so the step and the input's motion
      // threshold are recomputed together. Pending motion is cleared so it is not applied under
      // the old step.
      view::SetCursorStep();
      ui::Input().MotionThreshold = view::CurrentMotionThreshold();
      ui::ClearMotion();
      break;
    case 3:
      AskOption("Visible Grid Dots?", options.VisibleGridDots, RedrawOnChange::kYes);
      break;
    default:
      break;
  }
}

void RepeatParameters() {
  editing::EditOptions& options = editing::Options();
  switch (Choose(RepeatParameterLines(), "Set Repeat Parameters")) {
    case 1:
      AskNumber("X Repeat Step?", options.XRepeatStep);
      break;
    case 2:
      AskNumber("Y Repeat Step?", options.YRepeatStep);
      break;
    case 3:
      AskNumber("Label Repeat Delta?", options.LabelRepeatDelta);
      break;
    case 4:
      AskOption("Auto Increment Place?", options.AutoIncrementPlace, RedrawOnChange::kNo);
      break;
    default:
      // Esc or an unknown choice returns before ClearPrompt. Only an answered item clears the
      // prompt line.
      return;
  }
  ui::ClearPrompt();
}

void VisibleLettering() {
  const std::uint16_t choice = Choose(LetteringLines(), "Visible Lettering for Scale 2");
  // Choice 4 selects VisibleLettering[3] and asks "Label       - Visible on SCALE 2?".
  if (choice == 0 || choice > kLetteringNames.size()) return;
  bool& flag = editing::Options().VisibleLettering[choice - 1];
  AskOption(std::string(kLetteringNames[choice - 1]) + "- Visible on SCALE 2?", flag,
            RedrawOnChange::kYes);
}

}  // namespace

std::vector<std::string> SetMenuLines() {
  const view::ViewOptions& view_options = view::Options();
  const editing::EditOptions& options = editing::Options();
  const ui::InteractionOptions& framework = ui::Ui().options;
  return {
      Line("Auto Pan      ", view_options.AutoPan),
      Line("Backup File   ", worksheet::WorksheetFileOptions().BackupFile),
      Line("Drag Buses    ", options.DragBuses),
      Line("Error Bell    ", framework.ErrorBell),
      Line("Left Button   ", framework.LeftButton),
      Line("Macro Prompts ", ui::Input().ShowDuringMacro),
      Line("Orthogonal    ", options.Orthogonal),
      Line("Show Pins     ", options.ShowPins),
      Line("Title Block   ", options.TitleBlock),
      std::string("Worksheet Size ") + editing::CurrentSizeLetter() + " ",
      Line("X,Y Display   ", framework.XYDisplay),
      "Grid parameters  ",
      "Repeat parameters",
      "Visible Lettering",
  };
}

std::vector<std::string> GridParameterLines() {
  const view::ViewOptions& options = view::Options();
  return {Line("Grid References   ", options.GridReferences),
          Line("Stay On Grid      ", options.StayOnGrid),
          Line("Visible Grid Dots ", options.VisibleGridDots)};
}

std::vector<std::string> RepeatParameterLines() {
  const editing::EditOptions& options = editing::Options();
  return {NumberLine("X Repeat Step", options.XRepeatStep),
          NumberLine("Y Repeat Step", options.YRepeatStep),
          NumberLine("Label Repeat Delta", options.LabelRepeatDelta),
          Line("Auto Increment Place  ", options.AutoIncrementPlace)};
}

std::vector<std::string> LetteringLines() {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kLetteringNames.size(); ++i) {
    lines.push_back(Line(kLetteringNames[i], editing::Options().VisibleLettering[i]));
  }
  return lines;
}

// AskYes returns 1 for yes and 2 for no. Anything else leaves the flag alone and returns false.
bool AskOption(std::string_view question, bool& flag, RedrawOnChange redraw) {
  const bool before = flag;
  switch (ui::AskYes(question)) {
    case 1:
      flag = true;
      break;
    case 2:
      flag = false;
      break;
    default:
      return false;  // Esc
  }
  // An answer equal to the old value reports no change and skips the redraw.
  if (flag == before) return false;
  if (redraw == RedrawOnChange::kYes) RedrawInPlace();
  return true;
}

NumberAnswer ParseSetNumber(std::string_view answer) {
  const std::size_t first = answer.find_first_not_of(' ');
  NumberAnswer result;
  // An empty or all-space answer stays kEmpty, so AskNumber keeps the old value.
  if (first == std::string_view::npos) return result;
  std::string_view text = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  bool negative = false;
  // At most one leading sign is taken. A lone "-" leaves nothing after it and is kInvalid.
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  result.kind = NumberAnswer::Kind::kInvalid;
  if (text.empty()) return result;
  std::int32_t value = 0;
  for (char c : text) {
    // Any non-digit, including a space inside the number, makes the answer kInvalid.
    if (c < '0' || c > '9') return result;
    value = value * 10 + (c - '0');
    // The check runs after each digit, so the value never gets past 10009 and fits the int16
    // result. For example, "1001" fails on its last digit, and " -250 " gives -250.
    if (value > kLargestSetNumber) return result;
  }
  result.kind = NumberAnswer::Kind::kNumber;
  result.value = static_cast<std::int16_t>(negative ? -value : value);
  return result;
}

void AskNumber(std::string_view question, std::int16_t& value) {
  ui::TextBuffer answer;
  // The question repeats with the error bell until the answer is empty or a valid number.
  for (;;) {
    ui::AskText(question, answer);
    const NumberAnswer number = ParseSetNumber(answer.Text());
    switch (number.kind) {
      case NumberAnswer::Kind::kEmpty:
        return;
      case NumberAnswer::Kind::kNumber:
        value = number.value;
        return;
      case NumberAnswer::Kind::kInvalid:
        ui::ErrorBell(ui::BellPause::kNone);
        break;
    }
  }
}

void ChangeWorksheetSize(char letter) {
  // A letter below 'A' gives a negative difference that wraps to a huge size_t, so the range check
  // below also rejects it.
  const std::size_t size = static_cast<std::size_t>(letter - 'A');
  if (size >= editing::kSizeCount || letter == editing::CurrentSizeLetter()) return;
  const editing::SizeTables::Extent& extent = editing::Sizes().Extents[size];
  const worksheet::SheetGeometry& sheet = worksheet::CurrentSheet();
  // A size that is smaller along either axis must leave every object on
  // the sheet.
  if (extent.MaxX < sheet.MaxX || extent.MaxY < sheet.MaxY) {
    ui::ShowWorking();
    // HideWorking is called on both the refusal path and the success path, so the working
    // indicator is always taken down.
    if (ObjectsBeyond(extent.MaxX, extent.MaxY)) {
      ui::HideWorking();
      ui::ShowPrompt(kCannotReduce);
      ui::ErrorBell(ui::BellPause::kNone);
      return;
    }
    PurgeHiddenObjects();
    view::Viewport& view = view::View();
    // The cursor is clamped to the new extent so it cannot be left off the smaller sheet.
    view.CursorX = std::min<std::int16_t>(view.CursorX, static_cast<std::int16_t>(extent.MaxX));
    view.CursorY = std::min<std::int16_t>(view.CursorY, static_cast<std::int16_t>(extent.MaxY));
    ui::HideWorking();
  }
  editing::SelectWorksheetSize(letter, true);
}

void SetCommand() {
  view::ViewOptions& view_options = view::Options();
  editing::EditOptions& options = editing::Options();
  ui::InteractionOptions& framework = ui::Ui().options;
  // Case numbers follow the line order of SetMenuLines.
  switch (Choose(SetMenuLines(), "Set")) {
    case 1:
      AskOption("PAN at the screen edge?", view_options.AutoPan, RedrawOnChange::kNo);
      break;
    case 2:
      AskOption("Make Backup (.BAK) file?", worksheet::WorksheetFileOptions().BackupFile,
                RedrawOnChange::kNo);
      break;
    case 3:
      AskOption("Rubberband Buses during BLOCK Drag?", options.DragBuses, RedrawOnChange::kNo);
      break;
    case 4:
      AskOption("Ring Bell for errors?", framework.ErrorBell, RedrawOnChange::kNo);
      break;
    case 5:
      AskOption("Left Mouse Button Release does {enter}?", framework.LeftButton,
                RedrawOnChange::kNo);
      break;
    case 6:
      AskOption("View Prompts during Macros?", ui::Input().ShowDuringMacro, RedrawOnChange::kNo);
      break;
    case 7:
      AskOption("Draw Wires and Buses Orthogonally?", options.Orthogonal, RedrawOnChange::kNo);
      break;
    case 8:
      AskOption("Show Pin Numbers?", options.ShowPins, RedrawOnChange::kYes);
      break;
    case 9:
      TitleBlockOption();
      break;
    case 10:
      WorksheetSizeItem();
      break;
    case 11:
      AskOption("Display X,Y Coordinates of Cursor?", framework.XYDisplay, RedrawOnChange::kNo);
      break;
    case 12:
      GridParameters();
      break;
    case 13:
      RepeatParameters();
      break;
    case 14:
      VisibleLettering();
      break;
    default:
      break;  // Esc
  }
}

}  // namespace shell
