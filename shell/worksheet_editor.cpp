#include "shell/worksheet_editor.h"

#include "editing/editor_connection.h"
#include "editing/new_worksheet.h"
#include "editing/worksheet_size.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "shell/conditions.h"
#include "shell/program.h"
#include "shell/set_command.h"
#include "shell/shutdown.h"
#include "ui/interaction.h"
#include "view/navigation.h"
#include "view/viewport.h"
#include "view/zoom_command.h"
#include "worksheet/object_list.h"

namespace shell {
namespace {

void Register(char letter, CommandRoutine routine) {
  SetTreskCommand(letter, routine);
  CommandLoopState& loop = Loop();
  if (loop.program == &TreskLoopProgram()) {
    loop.CommandTable[static_cast<std::size_t>(letter - 'A')] = routine;
  }
}

// Where the cursor shows on the screen, in world units at scale 1.
CaptionPlace CursorOnScreen() {
  const view::Viewport& view = view::View();
  CaptionPlace place;
  place.x =
      static_cast<std::int16_t>((view.CursorX - view.WindowXMin) / view.Scale + view.WindowXMin);
  place.y =
      static_cast<std::int16_t>((view.CursorY - view.WindowYMin) / view.Scale + view.WindowYMin);
  return place;
}

void PlaceCursor(std::int16_t x, std::int16_t y) {
  view::View().CursorX = x;
  view::View().CursorY = y;
}

void ResetViewForMacro() {
  view::View().Scale = 1;
  PlaceCursor(10, 20);
  view::RecomputeView(true, true);
}

void CopySizeTables() {
  const SheetTables& tables = Shell().sheet_tables;
  editing::SizeTables& sizes = editing::Sizes();
  for (std::size_t s = 0; s < editing::kSizeCount; ++s) {
    sizes.Extents[s] = {tables.Extents[s].MaxX, tables.Extents[s].MaxY};
    for (std::size_t row = 0; row < editing::kDimensionRows; ++row) {
      sizes.Dimensions[row][s] = tables.SizeDimensions[row][s];
    }
  }
}

}  // namespace

void RegisterWorksheetCommands() {
  Register('C', ConditionsCommand);
  Register('F', view::FindCommand);
  Register('J', view::JumpCommand);
  Register('S', SetCommand);
  Register('T', view::TagCommand);
  Register('Z', view::ZoomCommand);
}

void StartWorksheetEditor() {
  const ShellState& shell = Shell();
  CopySizeTables();
  ui::Interaction& framework = ui::Ui();
  framework.ScreenMaxX = shell.ScreenMaxX;
  framework.ScreenMaxY = shell.ScreenMaxY;
  framework.ColourTable = shell.config.ColourTable;

  editing::ConnectWorksheetEditor();
  CommandLoopHooks& hooks = Loop().hooks;
  hooks.cursor_and_view_keys = view::MoveCursorKey;
  hooks.worksheet_modified = [] { return worksheet::ListFlags().WorksheetModified; };
  hooks.refresh_title_date = editing::RefreshDate;
  hooks.redraw_after_abort = [] { view::RecomputeView(true, true); };
  hooks.cursor_off = view::CursorOff;
  hooks.cursor_on = view::CursorOn;
  hooks.caption_place = CursorOnScreen;
  hooks.place_cursor = PlaceCursor;
  hooks.reset_view = ResetViewForMacro;
  RegisterWorksheetCommands();

  const dos::DosStatus status = editing::OpenFirstWorksheet();
  if (status != 0) ShutdownAndExit(status);
}

}  // namespace shell
