/*
 * Decides whether one worksheet record touches an inclusive rectangle, dispatching on the record's
 * kind to a rule for each shape. Boxes (sheets, parts, texts, ports) are tested by interval
 * overlap, point objects (junctions, bus entries, power symbols) by whether one of two points lies
 * inside, and lines by outcode clipping in 64-bit arithmetic. Part sizes come from a SymbolExtents
 * object: the caller's, the one installed with UsePartExtents, or one that resolves nothing. A
 * record whose fields are not found is never hit.
 */
#include "worksheet/hit_test.h"

#include <bit>
#include <cstdlib>

#include "worksheet/sheet_geometry.h"

namespace worksheet {
namespace {

// Resolves no part, so PartTouches falls back to a zero extent and the part is the single point at
// its corner.
class PointParts final : public SymbolExtents {
 public:
  std::optional<SymbolExtent> ExtentOf(std::span<const std::uint8_t>) const override { return {}; }
};

bool Inside(std::int32_t x, std::int32_t y, const HitRectangle& r) {
  return x >= r.xmin && x <= r.xmax && y >= r.ymin && y <= r.ymax;
}

// Both intervals share at least one value on each axis.
bool Overlaps(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              const HitRectangle& r) {
  // Example: the point rectangle at (10,10) meets the box from (0,0) to (10,10), since the edges
  // count.
  return x1 <= r.xmax && x2 >= r.xmin && y1 <= r.ymax && y2 >= r.ymin;
}

// Four-bit outcode clipping: an end point inside accepts, both beyond the
// same side reject, otherwise an outside end point moves to the boundary.
enum : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

unsigned OutCode(std::int64_t x, std::int64_t y, const HitRectangle& r) {
  unsigned code = 0;
  if (x < r.xmin) code |= kLeft;
  if (x > r.xmax) code |= kRight;
  if (y < r.ymin) code |= kAbove;
  if (y > r.ymax) code |= kBelow;
  return code;
}

bool SegmentMeets(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  const HitRectangle& r) {
  unsigned code1 = OutCode(x1, y1, r);
  unsigned code2 = OutCode(x2, y2, r);
  // Each step puts one end point on a boundary it was beyond; eight steps
  // are more than any segment needs.
  for (int step = 0; step < 8; ++step) {
    // A clipped end point inside accepts; a shared outside side rejects.
    if (code1 == 0 || code2 == 0) return true;
    if ((code1 & code2) != 0) return false;
    const bool first = code1 != 0;
    const unsigned code = first ? code1 : code2;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // Above and below are tried before left and right. No division is by zero: this end is beyond
    // a side the other end is not beyond, so their coordinates on that axis differ. Example:
    // segment (0,0)-(20,20) against (5,10)-(15,12): codes 5 and 10 share nothing, the first end
    // moves to (10,10), which is inside.
    if (code & kAbove) {
      y = r.ymin;
      x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
    } else if (code & kBelow) {
      y = r.ymax;
      x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
    } else if (code & kLeft) {
      x = r.xmin;
      y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    } else {
      x = r.xmax;
      y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    }
    if (first) {
      x1 = x;
      y1 = y;
      code1 = OutCode(x1, y1, r);
    } else {
      x2 = x;
      y2 = y;
      code2 = OutCode(x2, y2, r);
    }
  }
  return code1 == 0 || code2 == 0;
}

bool SheetTouches(std::span<const std::uint8_t> data, const HitRectangle& r) {
  // The box is enough; the net count need not be there.
  if (data.size() < sheet::kNetCount) return false;
  // The box runs from the sheet's corner by its width and height, read as signed words.
  const std::int32_t x = bytes::ReadSignedWord(data, sheet::kX);
  const std::int32_t y = bytes::ReadSignedWord(data, sheet::kY);
  return Overlaps(x, y, x + bytes::ReadSignedWord(data, sheet::kWidth),
                  y + bytes::ReadSignedWord(data, sheet::kHeight), r);
}

bool PartTouches(std::span<const std::uint8_t> data, const HitRectangle& r,
                 const SymbolExtents& extents) {
  const std::optional<PartFields> part = FieldsOf<PartFields>(data);
  if (!part) return false;
  const std::int32_t x = part->X.Signed();
  const std::int32_t y = part->Y.Signed();
  // An unresolved part has an extent of 0 by 0.
  const SymbolExtent extent = extents.ExtentOf(data).value_or(SymbolExtent{});
  const std::uint16_t flags = part->PlacementFlags.Value();
  // Example: an extent of 40 by 20 with this bit set gives a box 20 wide and 40 high.
  const bool quarter_turned = ((flags >> part::kRotationShift) & 1) != 0;  // rotations 1 and 3
  const std::int32_t w = quarter_turned ? extent.y : extent.x;
  const std::int32_t h = quarter_turned ? extent.x : extent.y;
  return Overlaps(x, y, x + w, y + h, r);
}

bool LineTouches(std::span<const std::uint8_t> data, const HitRectangle& r) {
  const std::optional<LineFields> line = FieldsOf<LineFields>(data);
  if (!line) return false;
  return SegmentMeets(line->X1.Signed(), line->Y1.Signed(), line->X2.Signed(), line->Y2.Signed(),
                      r);
}

bool JunctionTouches(std::span<const std::uint8_t> data, const HitRectangle& r) {
  const std::optional<JunctionFields> junction = FieldsOf<JunctionFields>(data);
  return junction && Inside(junction->X.Signed(), junction->Y.Signed(), r);
}

bool PortTouches(std::span<const std::uint8_t> data, const HitRectangle& r) {
  const std::optional<PortFields> port = FieldsOf<PortFields>(data);
  if (!port) return false;
  const std::int32_t x = port->X.Signed();
  const std::int32_t y = port->Y.Signed();
  const std::uint16_t shape = port->Shape.Value();
  // An input or output end reaches 10 units beyond the body, for each.
  const std::int32_t reach =
      (shape & port::kLengthMask) +
      10 * std::popcount(static_cast<unsigned>(shape & (port::kInput | port::kOutput)));
  // The port is a horizontal span of zero height at y, from x to x plus reach. Example: length
  // bits 30 with both input and output set give a reach of 50.
  return x <= r.xmax && x + reach >= r.xmin && y >= r.ymin && y <= r.ymax;
}

bool TextTouches(std::span<const std::uint8_t> data, std::size_t factor_row,
                 const HitRectangle& r) {
  const CountedText text = CountedTextAt(data, text::kText);
  if (!text.present) return false;
  const TextFields fields = bytes::LoadRecord<TextFields>(data, 0);
  const std::int32_t x = fields.X.Signed();
  const std::int32_t y = fields.Y.Signed();
  const std::int32_t size = fields.Size.Signed();
  const std::int32_t factor = CurrentSheet().Dimensions[factor_row];
  // The text runs to the right for a non-negative size and downwards for a negative one, 8 units
  // per character times the size and the sheet's factor. Example: size 1, factor 1, five
  // characters: 40 units.
  const std::int32_t extent =
      std::abs(size) * factor * static_cast<std::int32_t>(text.text.size()) * 8;
  if (size >= 0) return Overlaps(x, y, x + extent, y, r);
  return Overlaps(x, y, x, y + extent, r);
}

bool EntryTouches(std::span<const std::uint8_t> data, const HitRectangle& r) {
  const std::optional<EntryFields> entry = FieldsOf<EntryFields>(data);
  if (!entry) return false;
  const std::int32_t x = entry->X.Signed();
  const std::int32_t y = entry->Y.Signed();
  const bool backslash = (entry->Style & entry::kBackslash) != 0;
  // Only the two ends of the entry's 10-unit diagonal are tested: the second end is 10 left and 10
  // up for a backslash, 10 left and 10 down otherwise.
  return Inside(x, y, r) || Inside(x - 10, backslash ? y - 10 : y + 10, r);
}

bool PowerTouches(std::span<const std::uint8_t> data, const HitRectangle& r) {
  const std::optional<PowerFields> power = FieldsOf<PowerFields>(data);
  if (!power) return false;
  const std::int32_t x = power->X.Signed();
  const std::int32_t y = power->Y.Signed();
  std::int32_t sx = x;
  std::int32_t sy = y;
  // The two side bits place the symbol's second test point 10 units from its anchor.
  switch (static_cast<power::Side>((power->Style >> power::kSideShift) & 3)) {
    case power::Side::kTop:
      sy -= 10;
      break;
    case power::Side::kBottom:
      sy += 10;
      break;
    case power::Side::kLeft:
      sx -= 10;
      break;
    case power::Side::kRight:
      sx += 10;
      break;
  }
  return Inside(x, y, r) || Inside(sx, sy, r);
}

}  // namespace

// A function-local static, so the same object is returned on every call.
const SymbolExtents& NoSymbolExtents() {
  static const PointParts none;
  return none;
}

namespace {
// The pointer starts null; PartExtents falls back to NoSymbolExtents until UsePartExtents is
// called, and a later call replaces an earlier one.
const SymbolExtents*& InstalledExtents() {
  static const SymbolExtents* installed = nullptr;
  return installed;
}
}  // namespace

const SymbolExtents& PartExtents() {
  const SymbolExtents* installed = InstalledExtents();
  return installed != nullptr ? *installed : NoSymbolExtents();
}

void UsePartExtents(const SymbolExtents& extents) { InstalledExtents() = &extents; }

bool RecordTouches(std::uint8_t first_byte, std::span<const std::uint8_t> data,
                   const HitRectangle& r, const SymbolExtents& extents) {
  // Only the kind bits of the first byte choose the rule, so flag bits such as the block mark do
  // not change the test.
  switch (static_cast<ObjectKind>(KindOf(first_byte))) {
    case ObjectKind::kSheet:
      return SheetTouches(data, r);
    case ObjectKind::kPart:
      return PartTouches(data, r, extents);
    case ObjectKind::kWire:
    case ObjectKind::kBus:
    case ObjectKind::kDashedLine:
      return LineTouches(data, r);
    case ObjectKind::kJunction:
      return JunctionTouches(data, r);
    case ObjectKind::kModulePort:
      return PortTouches(data, r);
    case ObjectKind::kLabel:
      return TextTouches(data, kRowLabelFactor, r);
    case ObjectKind::kText:
      return TextTouches(data, kRowTextFactor, r);
    case ObjectKind::kBusEntry:
      return EntryTouches(data, r);
    case ObjectKind::kPower:
      return PowerTouches(data, r);
    default:
      return false;  // the header, unused kinds and the end record
  }
}

// The position must be the start of a record in the current object list.
bool HitTest(Position position, const HitRectangle& rectangle, const SymbolExtents& extents) {
  return RecordTouches(FirstByte(position), RecordData(position), rectangle, extents);
}

}  // namespace worksheet
