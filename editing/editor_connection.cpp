/*
 * Wires the worksheet editor into the ui layer by storing view functions in the interaction hooks
 * and in the common command-key table, then binds the worksheet drawing.
 */
#include "editing/editor_connection.h"

#include "editing/worksheet_drawing.h"
#include "ui/interaction.h"
#include "ui/popup_list.h"
#include "view/navigation.h"
#include "view/viewport.h"
#include "view/zoom_command.h"

namespace editing {

void ConnectWorksheetEditor() {
  ui::InteractionHooks& hooks = ui::Ui().hooks;
  hooks.motion_threshold = view::CurrentMotionThreshold;
  hooks.set_cursor_step = view::SetCursorStep;
  hooks.redraw_screen = [] { view::RecomputeView(false, false); };

  ui::CommonCommandKeys& keys = ui::CommandKeyTable();
  keys.cursor_keys = view::MoveCursorKey;
  // Letters F, J and Z map to Find, Jump and Zoom.
  keys.letters = {{{'F', view::FindCommand}, {'J', view::JumpCommand}, {'Z', view::ZoomCommand}}};
  keys.refresh_coordinates = view::ShowCoordinates;

  BindWorksheetDrawing();
}

}  // namespace editing
