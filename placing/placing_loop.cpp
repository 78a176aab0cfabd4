/*
 * Keeps a ghost in step with the cursor and adds finished records. ShowGhost stores where it drew
 * in `at`, so HideGhost redraws at that same spot even after the cursor has moved. PlacingKey
 * hides the ghost after each cursor key, and its next pass shows it at the new cursor.
 */
#include "placing/placing_loop.h"

#include "bytes/little_endian.h"
#include "editing/object_edits.h"
#include "editing/worksheet_drawing.h"
#include "ui/key_input.h"
#include "ui/popup_list.h"
#include "ui/prompt_line.h"
#include "view/viewport.h"

namespace placing {

Point CursorPoint() { return {view::View().CursorX, view::View().CursorY}; }

void ShowGhost(Ghost& ghost) {
  if (ghost.shown) return;
  ghost.at = CursorPoint();
  ghost.draw(ghost.at);
  ghost.shown = true;
}

void HideGhost(Ghost& ghost) {
  if (!ghost.shown) return;
  ghost.draw(ghost.at);
  ghost.shown = false;
}

ui::KeyCode PlacingKey(std::string_view menu, Ghost& ghost) {
  for (;;) {
    ShowGhost(ghost);
    ui::KeyCode key = ui::GetKey();
    if (key == ui::kKeyEnter) key = ui::SubCommandMenu(menu);
    const Point before = CursorPoint();
    const ui::CommandKeyResult result = ui::CommandKeys(key, menu);
    if (!result.handled) {
      if (key == 0) continue;
      return key;
    }
    if (result.redrawn) {
      ghost.shown = false;  // the redraw took it away
    } else if (ghost.shown && !(CursorPoint() == before && ghost.at == before)) {
      HideGhost(ghost);
    }
  }
}

void EndPlacing(Ghost& ghost) {
  HideGhost(ghost);
  ui::ClearPrompt();
}

HiddenCursor::HiddenCursor() {
  view::View().CursorShown = false;
  view::CursorOff();
}

HiddenCursor::~HiddenCursor() {
  view::View().CursorShown = true;
  view::CursorOn();
}

void DrawRecordGhost(worksheet::ObjectKind kind, std::span<std::uint8_t> data, Point cursor) {
  // Overwrites the record's first two words with the cursor, which is why the records built for
  // ghosts keep them as placeholders.
  bytes::WriteSignedWord(data, 0, cursor.x);
  bytes::WriteSignedWord(data, 2, cursor.y);
  editing::DrawGhost(static_cast<std::uint8_t>(kind), data);
}

worksheet::Position PlaceObject(worksheet::ObjectKind kind, std::span<const std::uint8_t> data) {
  const worksheet::Position position = editing::AddObjectOrAbandon(kind, data);
  view::CursorOff();
  editing::DrawObject(position);
  view::ShowCursorAtPosition();
  worksheet::ListFlags().LastPlacedObject = position;
  return position;
}

}  // namespace placing
