// What the Block command draws while the user positions things: ghosts of
// the block's objects, the lines stretched by a Drag and the rubber bands of
// a Fixup, all in highlight mode, so that drawing the same picture again
// removes it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "worksheet/object_list.h"

namespace changing {

// The capacity of the moved, stretched and point lists. A ghost of this
// many objects or more is drawn as its box only.
inline constexpr std::size_t kBlockListCapacity = 298;

struct BlockPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const BlockPoint&) const = default;
};

// Adds (dx, dy) to the position of a record's data: both ends of wires,
// buses and dashed lines, the (x, y) of every other object kind.
void OffsetData(std::uint8_t kind, std::span<std::uint8_t> data, std::int32_t dx, std::int32_t dy);

// The moved objects displaced by (dx, dy), from the last entry to the first.
void DrawBlockGhost(std::span<const worksheet::Position> moved, std::int32_t dx, std::int32_t dy);
// Each stretched line from its end point 1 displaced by (dx, dy) to its end
// point 2: dashed while the displacement is zero, solid otherwise.
void DrawStretchedLines(std::span<const worksheet::Position> stretched, std::int32_t dx,
                        std::int32_t dy);
// From (x, y) a line to the last point and a dashed line to every other.
void DrawRubberBands(std::span<const BlockPoint> points, std::int32_t x, std::int32_t y);

}  // namespace changing
