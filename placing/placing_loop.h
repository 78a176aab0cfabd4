// The loop every placing command runs: keys read one at a time, Enter
// opening the prompt line as a menu, the cursor and the in-command keys
// (Find, Jump, Zoom) taken first, and a ghost of the object that follows the
// cursor. Ghosts are drawn in highlight mode, so drawing one again at the
// same place removes it and nothing else on the screen changes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "placing/placing_rules.h"
#include "ui/key_names.h"
#include "worksheet/object_list.h"

namespace placing {

// What follows the cursor: `draw` draws it in highlight mode for a cursor
// position; twice at the same position removes it.
struct Ghost {
  std::function<void(Point cursor)> draw;
  bool shown = false;
  Point at;
};

Point CursorPoint();

// Draws the ghost at the cursor when it is not shown.
void ShowGhost(Ghost& ghost);
// Removes a shown ghost.
void HideGhost(Ghost& ghost);

// The next key for the command, the ghost shown meanwhile: cursor and
// in-command keys are handled here (the ghost follows the cursor); Enter
// gives the menu's choice (nothing when the menu is left with Esc).
ui::KeyCode PlacingKey(std::string_view menu, Ghost& ghost);
// Esc: the ghost removed and the prompt line cleared.
void EndPlacing(Ghost& ghost);

// Keeps the cursor hidden while it lives (a command's rubber band or part
// outline stands in for it); shown again when the command ends, also when
// it is abandoned.
class HiddenCursor {
 public:
  HiddenCursor();
  ~HiddenCursor();
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;
};

// The ghost of a record: the object drawn in highlight mode with its
// position fields set to the cursor by `at`.
void DrawRecordGhost(worksheet::ObjectKind kind, std::span<std::uint8_t> data, Point cursor);

// Adds a placed object, draws it and makes it the LastPlacedObject; a full
// list abandons the command.
worksheet::Position PlaceObject(worksheet::ObjectKind kind, std::span<const std::uint8_t> data);

}  // namespace placing
