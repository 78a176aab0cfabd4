// The Pin command (key P): pins added to and removed from both bodies at
// once, and the name, numbers, type and shape of a pin edited in the body
// under the cursor. The cursor keeps to grid points on that body's edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parsmith/part_model.h"

namespace parsmith {

// A pin's position bits (side in bits 7-8, offset in grid steps in bits
// 0-6) for a point on a body's edge, relative to the body's origin: the top
// and bottom edges (corners included) count along x, the left and right
// edges along y.
std::uint16_t PinPositionAt(std::int32_t x, std::int32_t y, std::uint16_t y_extent);

// The index of the pin at `position` in a body's table, or -1. A corner
// seen from the top or bottom edge also finds a pin stored under the same
// corner from the left or right edge; those alternatives are tried first.
int FindPinAt(const CurrentPart& part, Body body, std::uint16_t position);

// A pin name as typed to its stored form: letters in upper case, a
// backslash putting the overbar (bit 7) on the character before it, at most
// 15 characters.
std::string PinNameFromTyped(std::string_view typed);
// The stored form back in typed form (an overbarred character followed by
// a backslash).
std::string TypedPinName(std::string_view stored);

void PinCommand();

}  // namespace parsmith
