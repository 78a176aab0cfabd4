/*
 * Decodes a VectorList byte stream into the five BodyVectors tables, and flattens those tables
 * back into VectorRecord entries. ReadVectorList walks the records by their type byte and reads
 * each field as a little-endian 16-bit word. It appends each record through Keep, which drops a
 * record once its table is at capacity and flags that in the report. VectorRecordsOf emits lines,
 * arcs, circles, texts and fills, in that order.
 */
#include "partlib/body_vectors.h"

#include "partlib/library_format.h"

namespace partlib {
namespace {

std::int16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Low byte first: the bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give -1. The caller must
  // ensure that at + 1 is inside the span.
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

template <typename Item>
void Keep(std::vector<Item>& table, std::size_t capacity, Item item, VectorListReport& report) {
  // The item is appended only below capacity. Otherwise it is discarded and only the flag records
  // the loss, so reading goes on with the next record.
  if (table.size() < capacity) {
    table.push_back(std::move(item));
  } else {
    report.capacity_exceeded = true;
  }
}

}  // namespace

VectorListReport ReadVectorList(std::span<const std::uint8_t> list, BodyVectors& body) {
  VectorListReport report;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::uint8_t type_byte = list[at];
    // A zero type byte ends the list, even when bytes follow it.
    if (type_byte == 0) break;
    // Anything above kFill counts as unknown. This relies on kFill being the largest valid type
    // value.
    if (type_byte > static_cast<std::uint8_t>(VectorType::kFill)) {
      report.unknown_type = true;
      break;
    }
    const auto type = static_cast<VectorType>(type_byte);
    const std::size_t fields = at + 1;
    const std::size_t fixed = VectorFieldBytes(type);
    // A truncated record stops the reading without setting any report flag. Records kept so far
    // remain in the tables.
    if (fields + fixed > list.size()) break;  // a record cut off by its block's end
    // w(k) is the k-th word after the type byte, so w(2) reads the bytes at fields + 4 and fields
    // + 5.
    const auto w = [&](std::size_t k) { return WordAt(list, fields + 2 * k); };
    std::size_t next = fields + fixed;
    switch (type) {
      case VectorType::kLine:
        Keep(body.lines, kLineCapacity, BodyLine{w(0), w(1), w(2), w(3)}, report);
        break;
      case VectorType::kCircle:
        Keep(body.circles, kCircleCapacity, BodyCircle{w(0), w(1), w(2)}, report);
        break;
      case VectorType::kText: {
        // A text's fixed part is x, y and a size byte at fields + 4, and its counted string starts
        // at next. If the string runs past the end, the function returns at once.
        if (!CountedStringFits(list, next)) return report;
        BodyText text{w(0), w(1), list[fields + 4], std::string(CountedStringAt(list, next))};
        if (text.text.size() > kVectorTextLimit) text.text.resize(kVectorTextLimit);
        // next advances by the full stored count, not the truncated length, so the following
        // record is still found at its true offset.
        next += 1 + list[next];
        Keep(body.texts, kTextCapacity, std::move(text), report);
        break;
      }
      case VectorType::kArc:
        Keep(body.arcs, kArcCapacity, BodyArc{w(0), w(1), w(2), w(3), w(4), w(5), w(6)}, report);
        break;
      case VectorType::kFill:
        Keep(body.fills, kFillCapacity, BodyFill{w(0), w(1)}, report);
        break;
      // An end-type record only consumes its fixed bytes, and reading continues after it.
      case VectorType::kEnd:
        break;
    }
    at = next;
  }
  return report;
}

std::vector<VectorRecord> VectorRecordsOf(const BodyVectors& body) {
  std::vector<VectorRecord> records;
  const auto add = [&records](VectorType type, std::initializer_list<std::int16_t> words) {
    VectorRecord record;
    record.type = type;
    std::size_t k = 0;
    // Words are copied in order and any later slots keep their defaults. The words array must hold
    // at least seven entries, because an arc fills seven.
    for (const std::int16_t word : words) record.words[k++] = word;
    records.push_back(std::move(record));
  };
  for (const BodyLine& l : body.lines) add(VectorType::kLine, {l.x1, l.y1, l.x2, l.y2});
  for (const BodyArc& a : body.arcs) {
    add(VectorType::kArc, {a.cx, a.cy, a.start_dx, a.start_dy, a.end_dx, a.end_dy, a.r});
  }
  for (const BodyCircle& c : body.circles) add(VectorType::kCircle, {c.x, c.y, c.r});
  for (const BodyText& t : body.texts) {
    add(VectorType::kText, {t.x, t.y});
    records.back().text_size = t.size;
    records.back().text = t.text;
  }
  for (const BodyFill& f : body.fills) add(VectorType::kFill, {f.x, f.y});
  return records;
}

}  // namespace partlib
