// Drawing a placed part: pins, pin names and numbers, the body (the
// library's bitmap or a rectangle) and the reference, value and fields;
// the outline ghost that follows the cursor, and the inverted boxes of its
// texts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editing/part_geometry.h"

namespace editing {

// Draws a part record (kind 2) in the current drawing mode. A part whose
// library entry is not loaded draws nothing.
void DrawPart(std::span<const std::uint8_t> part_data);

// The outline that follows the cursor while a part is placed or moved: a
// line for every drawn pin, a box one scale unit outside the body, and the
// texts' boxes inverted; drawn in highlight mode, so a second call removes
// it. Hides the cursor first; leaves normal mode.
void DrawPartGhost(std::span<const std::uint8_t> part_data);

// The whole part in highlight mode with the outline's box one scale unit
// outside its body, as a part waiting to be placed shows itself after a
// quiet spell; a second call removes it. Hides the cursor first.
void DrawFramedPart(std::span<const std::uint8_t> part_data);
// The outer end of every drawn pin (30 units out from the body, 10 for a
// short pin): where wires connect to the part. Empty for a part whose
// library entry is not loaded.
struct PinEnd {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
std::vector<PinEnd> PinEnds(std::span<const std::uint8_t> part_data);

// Inverts the box of every visible, non-empty reference, value and field.
void HighlightPartFields(std::span<const std::uint8_t> part_data);

// The ten drawn anchors of reference, value and fields 1-8, absolute: the
// part's corner, the default anchor and the text's own offset. All zero
// for a part whose library entry is not loaded.
FieldAnchors PartFieldPositions(std::span<const std::uint8_t> part_data);

// A field text longer than 32 characters in a colour slot with bit 7 set is
// drawn as its first 32 characters and "..."; its bar counts 35.
inline constexpr std::size_t kShortenedFieldLength = 32;

}  // namespace editing
