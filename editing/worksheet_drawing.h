// Drawing the worksheet's objects through the display driver.
#pragma once

#include <cstdint>
#include <span>

#include "worksheet/object_list.h"

namespace editing {

// Draws one object in the current drawing mode, by its kind. The header
// (kind 0) is the border and the title block.
void DrawObject(std::uint8_t first_byte, std::span<const std::uint8_t> data);
void DrawObject(worksheet::Position position);

// Every visible object from the first record to the end record, then the
// cursor (unless the running command keeps it hidden); marks the screen as
// redrawn.
void DrawAllObjects();

// The object in highlight mode, the cursor hidden meanwhile and shown
// after; a second call with the same record removes it again.
void DrawGhost(std::uint8_t first_byte, std::span<const std::uint8_t> data);

// The object drawn once more in XOR mode, which takes a normally drawn
// object off the screen; the cursor stays hidden. Pixels that the object's
// own drawing covers twice (the corners of a box, the joints of stroke
// letters) stay lit, as they do whenever an object is erased by drawing
// it again.
void EraseObject(std::uint8_t first_byte, std::span<const std::uint8_t> data);

// A ghost that follows the cursor. Moving it removes the ghost at the old
// place and draws it at the new one; after a full redraw of the screen
// (ScreenRedrawn) the old ghost is gone already and only the new one is
// drawn. Returns whether the old one was removed.
struct GhostTrail {
  bool shown = false;
};
bool MoveGhost(GhostTrail& trail, std::uint8_t first_byte, std::span<const std::uint8_t> old_data,
               std::span<const std::uint8_t> new_data);

}  // namespace editing
