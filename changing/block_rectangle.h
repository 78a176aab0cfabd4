// A rectangle chosen with the cursor: the begin corner set with "B", the
// end corner following the cursor until "E", the box between them drawn in
// highlight mode so that drawing it again removes it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "worksheet/hit_test.h"

namespace changing {

struct BlockCorners {
  std::int16_t x1 = 0;  // begin corner
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;  // end corner, the block's reference point
  std::int16_t y2 = 0;
};

// The corners sorted into the rectangle they span.
inline worksheet::HitRectangle Sorted(const BlockCorners& c) {
  return {std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)};
}

// The box outline in highlight mode. Every edge is drawn once only (an edge
// drawn twice would cancel itself); nothing when both corners are one
// point. With `finish` the normal mode and the cursor come back.
void DrawBlockBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool finish);

// The corners exactly as the user set them (not sorted), or false when the
// user left with Esc.
bool SelectBlockRectangle(BlockCorners& corners);

}  // namespace changing
