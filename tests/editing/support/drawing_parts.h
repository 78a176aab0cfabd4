// The parts the drawing tests place: a small library written through the
// library format's own writer and loaded as the schematic editor loads its
// libraries.
//
//   BLOCK4  block part 60 x 100: pins on all four sides in every shape
//           (line, clock, dot, dot clock, short), names, numbers 1-12
//   AMP     graphic part 40 x 30 with a triangle bitmap, pins left and right
//   GATE4   graphic part 30 x 40, four parts per package, a convert body;
//           pin numbers A 1,2,3  B 4,5,6  C 9,10,8  D 12,13,11, power pins
//           VCC 14 and GND 7
//   GRID    block grid-array part 40 x 40, pin numbers "AA10" (left),
//           "B12" (right), "C3" (top) and "A1" (bottom)
//   TOPBOT  block part 40 x 30, pins on top and bottom only
//   TBR     block part 40 x 30, pins on top, bottom and right
//   BOTTOM  block part 40 x 30, pins on the bottom only
//   TOP     block part 40 x 30, pins on the top only
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "partlib/part_records.h"

namespace drawing_test {

// The library file's bytes.
std::vector<std::uint8_t> DrawingLibraryImage();
// Loads it as library 0 (after unloading any); returns whether it loaded.
bool LoadDrawingLibrary();
// The directory entry of a name in library 0; 0 when absent.
std::uint16_t EntryOf(std::string_view name);

// A part record's data.
struct PartRecord {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t placement = 1;  // device 1, normal orientation
  std::string reference = "U1";
  std::string value;
  std::int16_t reference_dx = 0, reference_dy = 0, value_dx = 0, value_dy = 0;
  bool with_fields = false;
  std::vector<std::string> fields;  // up to 8
};
std::vector<std::uint8_t> PartData(std::string_view name, const PartRecord& record);

}  // namespace drawing_test
