// Where a placed part's pins and texts lie: the pin position and drawn-side
// tables for the eight orientations, and the default anchors of the
// reference, value and fields by the sides that carry pins.
#pragma once

#include <array>
#include <cstdint>

namespace editing {

// Drawn sides.
inline constexpr std::uint8_t kSideLeft = 0;
inline constexpr std::uint8_t kSideBottom = 1;
inline constexpr std::uint8_t kSideRight = 2;
inline constexpr std::uint8_t kSideTop = 3;

// By i = orientation x 4 + side. A selector picks the pin's offset from the
// part's corner: 0 -> 0, 1 -> off, 2 -> the displayed extent, 3 -> the
// displayed extent - off.
inline constexpr std::array<std::uint8_t, 32> kPinXSelector = {
    0, 1, 2, 1, 1, 2, 1, 0, 2, 3, 0, 3, 3, 0, 3, 2,
    2, 3, 0, 3, 1, 2, 1, 0, 0, 1, 2, 1, 3, 0, 3, 2};
inline constexpr std::array<std::uint8_t, 32> kPinYSelector = {
    1, 2, 1, 0, 2, 3, 0, 3, 3, 0, 3, 2, 0, 1, 2, 1,
    1, 2, 1, 0, 0, 1, 2, 1, 3, 0, 3, 2, 2, 3, 0, 3};
inline constexpr std::array<std::uint8_t, 32> kDrawnSide = {
    0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2,
    2, 1, 0, 3, 3, 2, 1, 0, 0, 3, 2, 1, 1, 0, 3, 2};

// The orientation of PlacementFlags: rotation in bits 0-1, mirror in bit 2.
constexpr std::uint8_t OrientationOf(std::uint16_t placement_flags) {
  return static_cast<std::uint8_t>((placement_flags >> 5) & 7);
}

// The part's extents as drawn: swapped for odd orientations.
struct DisplayedExtent {
  std::int32_t w = 0;
  std::int32_t h = 0;
};
constexpr DisplayedExtent Displayed(std::uint16_t x_extent, std::uint16_t y_extent,
                                    std::uint8_t orientation) {
  if ((orientation & 1) != 0) return {y_extent, x_extent};
  return {x_extent, y_extent};
}

struct PinPlace {
  std::int32_t dx = 0;  // from the part's corner
  std::int32_t dy = 0;
  std::uint8_t drawn_side = 0;
};
// A pin at `offset` grid steps along `side` of a part with displayed extents
// `extent`, placed at orientation `orientation`.
PinPlace PlacePin(std::uint8_t orientation, std::uint8_t side, std::uint8_t offset,
                  DisplayedExtent extent);

// One step outwards from a drawn side.
struct Step {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
constexpr Step Outwards(std::uint8_t drawn_side) {
  switch (drawn_side & 3) {
    case kSideLeft:
      return {-1, 0};
    case kSideBottom:
      return {0, 1};
    case kSideRight:
      return {1, 0};
    default:
      return {0, -1};
  }
}

// The drawn sides that carry counted pins: the body's side bits (PartFlags
// bits 11-14, or 5-8 for the convert body) moved to their drawn sides.
std::array<bool, 4> PinnedDrawnSides(std::uint16_t part_flags, bool convert,
                                     std::uint8_t orientation);

// The sizes the field anchors are laid out with: reference, value and
// fields 1-8 (rows 5, 6 and 7-14 of the current dimensions).
struct FieldSizes {
  std::int32_t reference = 1;
  std::int32_t value = 1;
  std::array<std::int32_t, 8> fields{1, 1, 1, 1, 1, 1, 1, 1};
};
FieldSizes CurrentFieldSizes();

struct Anchor {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Anchor&) const = default;
};
// Default anchors, relative to the part's corner: [0] reference, [1] value,
// [2 + k] field k + 1.
using FieldAnchors = std::array<Anchor, 10>;
FieldAnchors DefaultFieldAnchors(const std::array<bool, 4>& pinned, DisplayedExtent extent,
                                 const FieldSizes& sizes);

}  // namespace editing
