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

}  // namespace editing
