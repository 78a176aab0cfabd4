// The Body command (key B): the kind and size of the current part and, for
// graphic parts, its drawing: lines, circles, arcs, texts, IEEE symbols,
// fills, Delete and Erase Body, on the body under the cursor.
#pragma once

#include <cstdint>
#include <string_view>

#include "parsmith/part_model.h"

namespace parsmith {

inline constexpr std::uint16_t kGraphicWidthLimit = 250;
inline constexpr std::uint16_t kExtentLimit = 1270;
inline constexpr std::uint32_t kGraphicBitmapLimit = 16384;

// Whether a graphic body of these extents fits its working areas:
// (x extent div 8 + 1) x 8 x (y extent + 1) <= 16384.
bool GraphicBodyFits(std::uint16_t x_extent, std::uint16_t y_extent);

// Size of Body's step for a graphic part: while the size does not fit,
// lowers the y extent by 10 when the x extent changed more in this step
// than the y extent, otherwise the x extent; an extent that would drop below
// 10 stays at 10 and the other one is lowered from then on.
void FitGraphicBody(std::uint16_t& x_extent, std::uint16_t& y_extent, std::int32_t x_change,
                    std::int32_t y_change);

// The "full" messages of the five tables, for the normal and convert body.
std::string_view TableFullMessage(partlib::VectorType type, Body body);

void BodyCommand();

}  // namespace parsmith
