/*
 * Runs the Enter prompt and climbs back out of a sheet. On E, the object list is scanned for the
 * first visible sheet object hit by the cursor point. Its file name is pushed as the new current
 * level, and true tells the caller to open it. Leaving moves CurrentNameOffset back to the
 * parent's name and reloads through OpenWorksheet, after a confirmation when the worksheet has
 * unsaved changes. Names of levels that were left stay in the buffer after the current one.
 */
#include "sheets/sheet_commands.h"

#include <optional>
#include <string>

#include "sheets/hierarchy.h"
#include "sheets/sheet_files.h"
#include "ui/key_input.h"
#include "ui/key_names.h"
#include "ui/messages.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"
#include "worksheet/hit_test.h"
#include "worksheet/object_list.h"

namespace sheets {
namespace {

// The value AskNo returns for Yes.
constexpr std::uint8_t kAnswerYes = 2;

// The file name of the first visible sheet object the cursor point hits.
std::optional<std::string> SheetUnderCursor() {
  const view::Viewport& view = view::View();
  // The cursor becomes a point rectangle, so HitTest picks objects drawn over that point.
  const worksheet::HitRectangle point = worksheet::PointRectangle(view.CursorX, view.CursorY);
  for (worksheet::Position p = worksheet::NextObject(worksheet::kHeaderPosition);
       p != worksheet::List().end; p = worksheet::NextObject(p)) {
    const std::uint8_t first = worksheet::FirstByte(p);
    if (worksheet::KindOf(first) != static_cast<std::uint8_t>(worksheet::ObjectKind::kSheet) ||
        !worksheet::IsVisible(first) || !worksheet::HitTest(p, point)) {
      continue;
    }
    const worksheet::CountedText file =
        worksheet::CountedTextAt(worksheet::RecordData(p), worksheet::sheet::kFileName);
    // A sheet without a readable file name still counts as found and gives an empty name.
    return file.present ? std::string(file.text) : std::string();
  }
  return std::nullopt;
}

}  // namespace

bool EnterSheetPrompt() {
  ui::ShowPrompt(kEnterSheetMenu);
  for (;;) {
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(kEnterSheetMenu);
    if (ui::CommandKeys(key, kEnterSheetMenu).handled) continue;
    switch (key) {
      case 0:
        continue;
      case ui::kKeyEsc:
        ui::ClearPrompt();
        return false;
      case 'E': {
        ui::ShowWorking();
        const std::optional<std::string> file = SheetUnderCursor();
        if (!file) {
          ui::HideWorking();
          ui::ShowNotice(kSheetNotFound);
          ui::ShowPrompt(kEnterSheetMenu);
          continue;
        }
        // When the buffer is full, PushName shows its error and the prompt ends with false.
        if (!PushName(*file)) return false;
        ui::HideWorking();
        return true;
      }
      case 'L':
        LeaveSheet();
        ui::ShowPrompt(kEnterSheetMenu);
        continue;
      default:
        ui::ErrorBell(ui::BellPause::kNone);
        continue;
    }
  }
}

void LeaveSheet() {
  HierarchyState& hierarchy = Hierarchy();
  if (hierarchy.CurrentNameOffset == 0) {
    ui::ShowError(kAlreadyAtRoot);
    ui::InfoPause();
    return;
  }
  if (worksheet::ListFlags().WorksheetModified &&
      ui::AskNo("Leave - Abandon changes made?") != kAnswerYes) {
    return;
  }
  // The current level is dropped just by moving the offset back to the parent's name.
  hierarchy.CurrentNameOffset = ParentNameOffset();
  OpenWorksheet();
}

}  // namespace sheets
