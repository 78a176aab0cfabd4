/*
 * Connects the library editor to the shell's interaction framework and command loop.
 * EditorServices answers each framework hook by forwarding to the editor's display and cursor
 * functions, and converts between screen offsets and world coordinates through the window minimum
 * and the zoom. EditorCursorTarget points the Tag and Jump cursor at the editor's own cursor
 * fields, so a move made there is the editor's cursor move.
 */
#include "parsmith/editor_services.h"

#include "parsmith/editor_commands.h"
#include "parsmith/library_editor.h"
#include "parsmith/part_display.h"
#include "ui/interaction.h"

namespace parsmith {

// The threshold halves as the zoom doubles: 8 at zoom 1, 4 at zoom 2, and 2 at zoom 4 or any other
// zoom value.
std::uint16_t EditorServices::MotionThreshold() {
  switch (Editor().zoom) {
    case 1:
      return 8;
    case 2:
      return 4;
    default:
      return 2;
  }
}

void EditorServices::SetCursorStep() {
  ConfineCursor();
  if (ui::ScreenOutputVisible()) ShowCursorAtPosition();
}

void EditorServices::RedrawScreen() { Redraw(false, false); }
void EditorServices::RefreshCoordinates() { ShowCoordinates(); }
bool EditorServices::CommandCursorKey(ui::KeyCode key) { return MoveCursorKey(key); }

// Only the four cursor commands are handled here; any other key returns false and is left to the
// caller.
bool EditorServices::CommonCommand(ui::KeyCode key) {
  switch (key) {
    case 'J':
      JumpCommand();
      return true;
    case 'O':
      OriginCommand();
      return true;
    case 'T':
      TagCommand();
      return true;
    case 'Z':
      ZoomCommand();
      return true;
    default:
      return false;
  }
}

bool EditorServices::CursorAndViewKey(ui::KeyCode key) { return MoveCursorKey(key); }
void EditorServices::RedrawAfterAbort() { Redraw(true, true); }
void EditorServices::CursorOff() { parsmith::CursorOff(); }
void EditorServices::CursorOn() { ShowCursorAtPosition(); }

// World to screen: e.g. cursor x 130, window x minimum 100, zoom 2 gives caption x (130 - 100) * 2
// = 60.
ui::CaptionPlace EditorServices::CaptionStart() {
  const LibraryEditor& editor = Editor();
  ui::CaptionPlace place;
  place.x = static_cast<std::int16_t>((editor.CursorX - editor.WindowXMin) * editor.zoom);
  place.y = static_cast<std::int16_t>((editor.CursorY - editor.WindowYMin) * editor.zoom);
  return place;
}

// The inverse of CaptionStart, with truncating division: at zoom 4 and window minimum 100, screen
// x 7 gives 7 / 4 + 100 = 101.
void EditorServices::PlaceCursor(std::int16_t x, std::int16_t y) {
  LibraryEditor& editor = Editor();
  editor.CursorX = static_cast<std::int16_t>(x / editor.zoom + editor.WindowXMin);
  editor.CursorY = static_cast<std::int16_t>(y / editor.zoom + editor.WindowYMin);
}

// The zoom is set before the rebuild, so kIfZoomChanged compares the new zoom with the zoom of the
// last rebuild.
void EditorServices::ResetView() {
  LibraryEditor& editor = Editor();
  editor.zoom = 1;
  editor.CursorX = 10;
  editor.CursorY = 20;
  RebuildBitmaps(Rebuild::kIfZoomChanged);
  Redraw(true, true);
}

// The pointers lead into the one context that Editor() keeps in a static, so they stay valid after
// this object is built.
EditorCursorTarget::EditorCursorTarget() {
  x = &Editor().CursorX;
  y = &Editor().CursorY;
  unsigned_is_position = true;
  zones = false;
}

std::uint16_t EditorCursorTarget::DistanceUnit() const { return Editor().zoom; }
void EditorCursorTarget::BringIntoView() const { BringCursorIntoView(); }

}  // namespace parsmith
