/*
 * Draws the placement ghosts and shifts record coordinates. OffsetData adds a displacement to the
 * coordinate words a record kind keeps. ObjectGhost draws one object at a displacement; where it
 * uses the real drawing code, it offsets a copy of the record rather than the record itself.
 * DrawBlockGhost, DrawStretchedLines and DrawRubberBands wrap their drawing in highlight mode and
 * draw nothing for lists at kBlockListCapacity.
 */
#include "changing/block_ghost.h"

#include <cstdlib>

#include "bytes/little_endian.h"
#include "changing/block_rectangle.h"
#include "editing/part_drawing.h"
#include "editing/worksheet_drawing.h"
#include "ui/painter.h"
#include "view/viewport.h"
#include "worksheet/object_records.h"
#include "worksheet/sheet_geometry.h"

namespace changing {
namespace {

using worksheet::ObjectKind;
using Signed = ui::Painter::Signed;

Signed S(std::int32_t v) { return static_cast<Signed>(v); }

// Reads a signed word, or 0 when the word lies beyond the record.
std::int32_t WordAt(std::span<const std::uint8_t> data, std::size_t at) {
  return at + 2 <= data.size() ? static_cast<std::int16_t>(bytes::ReadWord(data, at)) : 0;
}

// Adds in 32 bits and writes back the low 16: 32760 + 10 is written as 0x8002 and reads back as
// -32766. A word beyond the record is left alone.
void AddToWord(std::span<std::uint8_t> data, std::size_t at, std::int32_t delta) {
  if (at + 2 > data.size()) return;
  const std::int32_t value = static_cast<std::int16_t>(bytes::ReadWord(data, at)) + delta;
  bytes::WriteWord(data, at, static_cast<std::uint16_t>(value));
}

bool IsLine(std::uint8_t kind) {
  return kind == static_cast<std::uint8_t>(ObjectKind::kWire) ||
         kind == static_cast<std::uint8_t>(ObjectKind::kBus) ||
         kind == static_cast<std::uint8_t>(ObjectKind::kDashedLine);
}

// The box or inverted bar a label or text shows as a ghost.
void TextGhost(std::span<const std::uint8_t> data, std::int32_t x, std::int32_t y) {
  // A positive size word draws a bar 8·s·f·n wide from y − 9 to y − 1, e.g. 40 wide for s = 1, f =
  // 1 and 5 characters. Otherwise it draws a bar 8 wide from y − 7 to y + 10·|s|·f·n.
  const worksheet::CountedText text = worksheet::CountedTextAt(data, worksheet::text::kText);
  const std::int32_t n = text.present ? static_cast<std::int32_t>(text.text.size()) : 0;
  const std::int32_t s = WordAt(data, worksheet::text::kSize);
  const std::int32_t f = worksheet::CurrentSheet().Dimensions[worksheet::kRowLabelFactor];
  const ui::Painter painter = ui::CurrentPainter();
  if (s > 0) {
    painter.InvertRect(S(x), S(y - 9), S(x + 8 * s * f * n), S(y - 1));
  } else {
    painter.InvertRect(S(x), S(y - 7), S(x + 8), S(y + 10 * std::abs(s) * f * n));
  }
}

void ObjectGhost(std::uint8_t first_byte, std::span<const std::uint8_t> data, std::int32_t dx,
                 std::int32_t dy) {
  const ui::Painter painter = ui::CurrentPainter();
  const std::uint8_t kind = worksheet::KindOf(first_byte);
  const std::int32_t x = WordAt(data, 0) + dx;
  const std::int32_t y = WordAt(data, 2) + dy;
  switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::kSheet:
      // One unit outside the sheet's width and height.
      DrawBlockBox(x - 1, y - 1, x + WordAt(data, worksheet::sheet::kWidth) + 1,
                   y + WordAt(data, worksheet::sheet::kHeight) + 1, false);
      return;
    case ObjectKind::kPart: {
      // Parts are drawn by the part drawer from an offset copy; highlight mode is set again
      // afterwards for the objects that follow.
      std::vector<std::uint8_t> moved(data.begin(), data.end());
      OffsetData(kind, moved, dx, dy);
      editing::DrawPartGhost(moved);
      painter.SetHighlightMode();
      return;
    }
    case ObjectKind::kWire:
    case ObjectKind::kBus:
    case ObjectKind::kDashedLine: {
      const std::int32_t x2 = WordAt(data, 4) + dx, y2 = WordAt(data, 6) + dy;
      if (kind == static_cast<std::uint8_t>(ObjectKind::kWire)) painter.DrawLine(S(x), S(y), S(x2), S(y2));
      if (kind == static_cast<std::uint8_t>(ObjectKind::kBus)) painter.DrawBus(S(x), S(y), S(x2), S(y2));
      if (kind == static_cast<std::uint8_t>(ObjectKind::kDashedLine)) {
        painter.DrawDashedLine(S(x), S(y), S(x2), S(y2));
      }
      return;
    }
    case ObjectKind::kJunction:
    case ObjectKind::kBusEntry:
    case ObjectKind::kPower: {
      std::vector<std::uint8_t> moved(data.begin(), data.end());
      OffsetData(kind, moved, dx, dy);
      editing::DrawObject(first_byte, moved);
      return;
    }
    case ObjectKind::kModulePort: {
      const std::uint16_t shape = static_cast<std::uint16_t>(WordAt(data, worksheet::port::kShape));
      std::int32_t e = shape & worksheet::port::kLengthMask;
      // Box length: the kLengthMask bits plus 10 for each of bits 0x4000 and 0x8000 set.
      if (shape & 0x4000) e += 10;
      if (shape & 0x8000) e += 10;
      DrawBlockBox(x + 1, y - 4, x + e - 1, y + 4, false);
      return;
    }
    case ObjectKind::kLabel:
    case ObjectKind::kText:
      TextGhost(data, x, y);
      return;
    default:
      return;
  }
}

}  // namespace

void OffsetData(std::uint8_t kind, std::span<std::uint8_t> data, std::int32_t dx, std::int32_t dy) {
  // Kinds 0 and above kText stay unchanged; lines also shift their second end.
  if (kind == 0 || kind > static_cast<std::uint8_t>(ObjectKind::kText)) return;
  AddToWord(data, 0, dx);
  AddToWord(data, 2, dy);
  if (IsLine(kind)) {
    AddToWord(data, 4, dx);
    AddToWord(data, 6, dy);
  }
}

void DrawBlockGhost(std::span<const worksheet::Position> moved, std::int32_t dx, std::int32_t dy) {
  view::CursorOff();
  // Drawing runs from the last entry to the first.
  if (moved.size() >= kBlockListCapacity) return;
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    ObjectGhost(worksheet::FirstByte(*it), worksheet::RecordData(*it), dx, dy);
  }
  painter.SetNormalMode();
}

void DrawStretchedLines(std::span<const worksheet::Position> stretched, std::int32_t dx,
                        std::int32_t dy) {
  if (stretched.size() >= kBlockListCapacity) return;
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  for (auto it = stretched.rbegin(); it != stretched.rend(); ++it) {
    const std::span<const std::uint8_t> data = worksheet::RecordData(*it);
    // Only the first end, the one on the block, takes the displacement. A line that shrank to a
    // point is skipped, and with no displacement lines show dashed.
    const std::int32_t x1 = WordAt(data, 0) + dx, y1 = WordAt(data, 2) + dy;
    const std::int32_t x2 = WordAt(data, 4), y2 = WordAt(data, 6);
    if (x1 == x2 && y1 == y2) continue;
    if (dx == 0 && dy == 0) {
      painter.DrawDashedLine(S(x1), S(y1), S(x2), S(y2));
    } else {
      painter.DrawLine(S(x1), S(y1), S(x2), S(y2));
    }
  }
  painter.SetNormalMode();
}

void DrawRubberBands(std::span<const BlockPoint> points, std::int32_t x, std::int32_t y) {
  view::CursorOff();
  // Nothing is drawn for an empty or full list.
  if (points.empty() || points.size() >= kBlockListCapacity) return;
  const ui::Painter painter = ui::CurrentPainter();
  painter.SetHighlightMode();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlockPoint p = points[i];
    if (p.x == x && p.y == y) continue;
    // The last point, the drop point in DropEnds, is drawn solid and the others dashed; a point at
    // (x, y) is skipped.
    if (i + 1 == points.size()) {
      painter.DrawLine(S(x), S(y), S(p.x), S(p.y));
    } else {
      painter.DrawDashedLine(S(x), S(y), S(p.x), S(p.y));
    }
  }
  painter.SetNormalMode();
}

}  // namespace changing
