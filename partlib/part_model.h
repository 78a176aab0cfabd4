// The current part in edit form and the library editor's operations on it
// that need no screen: clearing, loading a library part, finding a part by
// name, the side flags and the part's image for storing.
//
// Loading reports what the caller must show (capacity messages, a damaged
// vector list) instead of showing it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "partlib/body_vectors.h"
#include "partlib/part_library.h"
#include "partlib/part_records.h"

namespace partlib {

enum class Body : std::uint8_t { kNormal = 0, kConvert = 1 };

// The editing area without a part: an empty field of 1280 x 1280 units.
inline constexpr std::uint16_t kEmptyFieldExtent = 1280;

struct CurrentPart {
  bool loaded = false;
  bool changed = false;
  bool graphic = false;
  bool convert = false;     // graphic parts only
  bool grid_array = false;  // block parts with one part per package only
  std::uint8_t parts_per_package = 0;
  std::uint16_t x_extent = 0;
  std::uint16_t y_extent = 0;
  std::string reference_prefix;  // at most 125 characters; empty stands for "U"
  std::vector<partlib::PartName> names;
  // The pins of each body; both bodies have as many (at most 256).
  std::array<std::vector<partlib::PinImage>, 2> pins;
  std::array<partlib::BodyVectors, 2> bodies;
  // Sides 0-3 of the normal body in bits 0-3, of the convert body in bits
  // 4-7: a counted pin lies on that side.
  std::uint8_t side_flags = 0;

  partlib::BodyVectors& Vectors(Body body) { return bodies[static_cast<std::size_t>(body)]; }
  const partlib::BodyVectors& Vectors(Body body) const {
    return bodies[static_cast<std::size_t>(body)];
  }
  std::vector<partlib::PinImage>& Pins(Body body) { return pins[static_cast<std::size_t>(body)]; }
  const std::vector<partlib::PinImage>& Pins(Body body) const {
    return pins[static_cast<std::size_t>(body)];
  }
};

// No part: every field back to its start value.
void ClearPart(CurrentPart& part);

// The side flags from the pins (power pins not counted).
void ComputeSideFlags(CurrentPart& part);

struct LoadReport {
  bool loaded = false;
  bool normal_capacity_exceeded = false;  // "<<<Vector Object CAPACITY Exceeded for NORMAL Body>>>"
  bool convert_capacity_exceeded = false;  // "... for CONVERT Body>>>"
  bool unknown_vector_type = false;        // "<<<Internal Database Error>>>"
};

inline constexpr std::string_view kNormalCapacityMessage =
    "<<<Vector Object CAPACITY Exceeded for NORMAL Body>>>";
inline constexpr std::string_view kConvertCapacityMessage =
    "<<<Vector Object CAPACITY Exceeded for CONVERT Body>>>";
inline constexpr std::string_view kInternalDatabaseError = "<<<Internal Database Error>>>";

// Makes directory entry `entry` of the library the current part: its names
// (every entry with the same symbol, in directory order, with sheet paths
// and prefix masks), extents, flags, pins, vector tables and reference
// prefix. An unknown vector type stops the loading with the part partly
// loaded (not marked loaded).
LoadReport LoadPart(const partlib::PartLibrary& library, std::uint16_t entry, CurrentPart& part);

// Finds a name in a loaded library, also with a prefix or shorthand taken
// off its front, and loads the part. Nothing is looked up (and the part
// stays) when the library is not loaded; when nothing is found no part is
// loaded afterwards.
LoadReport FetchPart(const partlib::PartLibrary& library, std::string_view name, CurrentPart& part);

// Stores the part into the library as Library "Update Current" does: its
// names are taken from whatever part holds them, the spaces compacted, the
// part stored and, when it was stored, the directory put in library order.
// The library is marked loaded and changed. Side flags come from the pins.
partlib::StoreOutcome StoreCurrentPart(partlib::PartLibrary& library, CurrentPart& part);

// The part as the store writes it, with the scale-1 bitmap of each graphic
// body rasterized from its vector tables.
partlib::PartImage ImageOf(const CurrentPart& part);

}  // namespace partlib
