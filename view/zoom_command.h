// The Zoom command (key Z): recentre on the cursor, zoom in or out along the
// scales 1, 2, 5, 10, 20, or pick a scale from a list.
#pragma once

#include <cstdint>
#include <string>

namespace view {

// The next smaller and the next larger scale (1 and 20 stay).
std::uint16_t ScaleIn(std::uint16_t scale);
std::uint16_t ScaleOut(std::uint16_t scale);
// A scale as two characters, a blank in front of a single digit.
std::string TwoCharacterScale(std::uint16_t scale);

void ZoomCommand();

}  // namespace view
