// The Get command: a part fetched from the loaded libraries by name (or
// from pick lists), given a provisional reference, turned while its
// outline follows the cursor, and placed as often as P is pressed.
#pragma once

#include <cstdint>

namespace placing {

void GetCommand();

// Orientation keys of a part being placed or edited: N, C, U, O, D, R, M
// applied to `PlacementFlags` (device and bits 9-15 kept). False for a key
// that does not apply (C on a part without a convert body, other keys).
bool TurnPart(std::uint8_t key, bool has_convert, std::uint16_t& placement_flags);

}  // namespace placing
