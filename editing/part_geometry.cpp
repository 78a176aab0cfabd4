/*
 * Computes where a placed part's pins and default text anchors lie, relative to the part's corner.
 * PlacePin indexes the orientation-and-side tables to choose each pin coordinate. PinnedDrawnSides
 * sends the body's pinned-side bits through the same drawn-side table. DefaultFieldAnchors
 * combines those sides with the displayed extent and the sheet's text sizes from CurrentFieldSizes
 * to place the reference, value and eight fields.
 */
#include "editing/part_geometry.h"

#include "worksheet/sheet_geometry.h"

namespace editing {
namespace {

// Turns a table selector into one coordinate. For example, selector 3 with off 20 and extent 100
// gives 80; any selector other than 1, 2 or 3 gives 0.
std::int32_t Select(std::uint8_t selector, std::int32_t offset, std::int32_t extent) {
  switch (selector) {
    case 1:
      return offset;
    case 2:
      return extent;
    case 3:
      return extent - offset;
    default:
      return 0;
  }
}

}  // namespace

PinPlace PlacePin(std::uint8_t orientation, std::uint8_t side, std::uint8_t offset,
                  DisplayedExtent extent) {
  // Masking the orientation to 0-7 and the side to 0-3 keeps i within the tables' 32 entries;
  // orientation 5, side 2 gives i = 22.
  const std::size_t i = static_cast<std::size_t>((orientation & 7) * 4 + (side & 3));
  // Offsets count grid steps of 10 units, so offset 3 lies 30 units from the corner.
  const std::int32_t off = std::int32_t{offset} * 10;
  return {Select(kPinXSelector[i], off, extent.w), Select(kPinYSelector[i], off, extent.h),
          kDrawnSide[i]};
}

std::array<bool, 4> PinnedDrawnSides(std::uint16_t part_flags, bool convert,
                                     std::uint8_t orientation) {
  // Side s of the convert body is bit 5 + s of the flags; for the normal body it is bit 11 + s.
  const unsigned shift = convert ? 5 : 11;
  std::array<bool, 4> pinned{};
  for (std::uint8_t side = 0; side < 4; ++side) {
    if ((part_flags >> (shift + side) & 1) != 0) {
      pinned[kDrawnSide[static_cast<std::size_t>((orientation & 7) * 4 + side)]] = true;
    }
  }
  return pinned;
}

FieldSizes CurrentFieldSizes() {
  // Read from the current sheet on every call.
  const auto& rows = worksheet::CurrentSheet().Dimensions;
  FieldSizes sizes;
  sizes.reference = rows[5];
  sizes.value = rows[6];
  for (std::size_t k = 0; k < 8; ++k) sizes.fields[k] = rows[7 + k];
  return sizes;
}

FieldAnchors DefaultFieldAnchors(const std::array<bool, 4>& pinned, DisplayedExtent extent,
                                 const FieldSizes& sizes) {
  const bool top = pinned[kSideTop];
  const bool bottom = pinned[kSideBottom];
  const bool right = pinned[kSideRight];
  const std::int32_t rs = sizes.reference;
  const std::int32_t vs = sizes.value;
  FieldAnchors a{};
  // Fields under the text before them (true) or stacked upwards (false).
  bool downwards = true;
  std::int32_t x = 5;
  // Neither top nor bottom carries pins: the reference sits just above the body and the value
  // below it. If only the bottom does, both go above the body. If only the top does, both go below
  // it. If both do, the texts move to the right of the body.
  if (!top && !bottom) {
    a[0] = {x, -rs};
    a[1] = {x, extent.h - 1 + 10 * vs};
  } else if (!top) {
    a[1] = {x, -vs};
    // The reference sits ten value heights above the value.
    a[0] = {x, -11 * vs};
    downwards = false;
  } else if (!bottom) {
    a[0] = {x, extent.h - 1 + 10 * rs};
    a[1] = {x, a[0].y + 10 * vs};
  } else if (!right) {
    x = extent.w + 7;
    a[0] = {x, 10 * rs - 1};
    a[1] = {x, a[0].y + 10 * vs};
  } else {
    x = extent.w + 7;
    a[0] = {x, -10 - vs};
    a[1] = {x, extent.h - 1 + 10 * vs};
  }
  // Downwards: each field adds 10 times its own size to the previous anchor. For example, a value
  // at y 50 with field sizes 1 and 2 gives 60 and then 80.
  if (downwards) {
    std::int32_t y = a[1].y;
    for (std::size_t k = 0; k < 8; ++k) {
      y += 10 * sizes.fields[k];
      a[2 + k] = {x, y};
    }
  } else {
    // Upwards: each field rises by the size of the text below it, starting from the reference's
    // size.
    std::int32_t y = a[0].y;
    std::int32_t above = rs;  // the size of the text the next field goes above
    for (std::size_t k = 0; k < 8; ++k) {
      y -= 10 * above;
      a[2 + k] = {x, y};
      above = sizes.fields[k];
    }
  }
  return a;
}

}  // namespace editing
