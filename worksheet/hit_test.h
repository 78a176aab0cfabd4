// Does an object touch a rectangle? The rule of each kind, used by cursor
// picking (a one-point rectangle), block selection, the refusal to shrink a
// worksheet and the sheet search of the hierarchy commands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "worksheet/object_list.h"

namespace worksheet {

// Inclusive on all four sides, in world units.
struct HitRectangle {
  std::int32_t xmin = 0;
  std::int32_t ymin = 0;
  std::int32_t xmax = 0;
  std::int32_t ymax = 0;
};

constexpr HitRectangle PointRectangle(std::int32_t x, std::int32_t y) { return {x, y, x, y}; }

// The x and y extents of a placed part's symbol, from the library it came
// from.
struct SymbolExtent {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

// Where the caller finds the extents of placed parts' symbols (the library
// access). A part it cannot resolve counts as the point at its corner.
class SymbolExtents {
 public:
  virtual ~SymbolExtents() = default;
  virtual std::optional<SymbolExtent> ExtentOf(std::span<const std::uint8_t> part_data) const = 0;
};

// No symbols known: every part is the point at its corner.
const SymbolExtents& NoSymbolExtents();

// The extents hit testing uses when the caller names none: those the
// program installed with UsePartExtents (the loaded part libraries), else
// NoSymbolExtents. The object must outlive its use.
const SymbolExtents& PartExtents();
void UsePartExtents(const SymbolExtents& extents);

// The size factors of labels and texts come from the current worksheet
// size (rows 19 and 20 of its dimensions).
bool HitTest(Position position, const HitRectangle& rectangle,
             const SymbolExtents& extents = PartExtents());

// The same rule for a record given by its first byte and data.
bool RecordTouches(std::uint8_t first_byte, std::span<const std::uint8_t> data,
                   const HitRectangle& rectangle, const SymbolExtents& extents = PartExtents());

}  // namespace worksheet
