// Libraries built through the format module's own operations, shared by the
// tests, the fuzz corpus and the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "partlib/part_library.h"
#include "partlib/part_records.h"

namespace partlib_test {

// A pin word from its fields.
std::uint16_t Pin(std::uint8_t offset, std::uint8_t side, std::uint8_t type,
                  std::uint16_t shape_bits = 0);

// A scale-1 bitmap of the body's outline with a diagonal, for the extents.
std::vector<std::uint8_t> OutlineBitmap(std::uint16_t x_extent, std::uint16_t y_extent);

// A graphic quad gate with a convert body, four parts per package, named
// 7400 and 74LS00 (prefix slots 0 and 1 allowed on 74LS00 only).
partlib::PartImage QuadGate();
// A grid-array block part named A1 with a sheet path.
partlib::PartImage GridArrayBlock();
// A block part of one package part with `pins` pins.
partlib::PartImage BlockPart(const std::string& name, std::uint16_t pins);

// Prefix slots: 0 "SN" / "S", 1 "DM" / "", 2 "MC" / "M".
void SetSamplePrefixes(partlib::PartLibrary& library);

// QuadGate, GridArrayBlock and prefixes, stored and put in library order.
void BuildSampleLibrary(partlib::PartLibrary& library);

// `names` names (at most 1022): parts of 2 to 6 pins, every eighth a
// graphic part, every fourth with a second name; prefixes and sheet paths
// on some names. All names hold digits, so the order is numeric.
void BuildLargeLibrary(partlib::PartLibrary& library, std::uint16_t names);

}  // namespace partlib_test
