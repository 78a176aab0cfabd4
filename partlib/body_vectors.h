// The drawing of one graphic body in edit form: five tables (lines,
// circles, texts, arcs, fills) in body coordinates, with their capacities,
// and their exchange with the VectorList records of the library file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "partlib/part_records.h"

namespace partlib {

inline constexpr std::size_t kLineCapacity = 128;
inline constexpr std::size_t kCircleCapacity = 128;
inline constexpr std::size_t kTextCapacity = 256;
inline constexpr std::size_t kArcCapacity = 64;
inline constexpr std::size_t kFillCapacity = 32;

struct BodyLine {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct BodyCircle {
  std::int16_t x = 0, y = 0, r = 0;
};
struct BodyText {
  std::int16_t x = 0, y = 0;
  std::uint8_t size = 1;
  std::string text;  // 0-10 characters
};
// Start and end are offsets from the centre lying on the circle of radius r.
struct BodyArc {
  std::int16_t cx = 0, cy = 0;
  std::int16_t start_dx = 0, start_dy = 0;
  std::int16_t end_dx = 0, end_dy = 0;
  std::int16_t r = 0;
};
struct BodyFill {
  std::int16_t x = 0, y = 0;
};

struct BodyVectors {
  std::vector<BodyLine> lines;
  std::vector<BodyCircle> circles;
  std::vector<BodyText> texts;
  std::vector<BodyArc> arcs;
  std::vector<BodyFill> fills;

  bool Empty() const {
    return lines.empty() && circles.empty() && texts.empty() && arcs.empty() && fills.empty();
  }
  void Clear() { *this = BodyVectors{}; }
};

// What reading a VectorList found besides its records.
struct VectorListReport {
  bool capacity_exceeded = false;  // records dropped because their table was full
  bool unknown_type = false;       // a type byte other than 0-5: reading stopped there
};

// Reads the records of a VectorList (each by its type byte into its table,
// until the end byte or the end of the bytes). A record whose table is full
// is dropped; an unknown type stops the reading.
VectorListReport ReadVectorList(std::span<const std::uint8_t> list, BodyVectors& body);

// The records in the form the part store writes (lines, arcs, circles,
// texts, fills).
std::vector<VectorRecord> VectorRecordsOf(const BodyVectors& body);

}  // namespace partlib
