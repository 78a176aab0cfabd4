// Building part records: the bytes of a SymbolRecord, its pins and a
// VectorList, and storing a whole part into the library's spaces.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "partlib/part_library.h"

namespace partlib {

struct PinImage {
  std::uint16_t pin_word = 0;
  std::string name;                      // 0-15 characters; bit 7 = overbar
  std::array<std::uint8_t, 16> numbers{};  // part A, B, ... (not a grid array)
  std::string grid_number;               // a grid array's number, 0-15 characters
};

struct VectorRecord {
  VectorType type = VectorType::kLine;
  std::array<std::int16_t, 7> words{};  // the record's coordinate words, as many as it has
  std::uint8_t text_size = 1;           // texts: stroke scale factor
  std::string text;                     // texts: 0-10 characters
};

struct BodyImage {
  std::vector<VectorRecord> vectors;
  std::vector<std::uint8_t> bitmap;  // the scale-1 bitmap, W1 x H1 bytes
};

struct PartName {
  std::string name;
  std::optional<std::string> sheet_path;
  std::uint16_t prefix_mask = 0;
};

struct PartImage {
  std::vector<PartName> names;
  std::uint16_t x_extent = 0;
  std::uint16_t y_extent = 0;
  bool graphic = false;
  bool convert = false;  // graphic parts only
  bool grid_array = false;
  std::uint8_t parts_per_package = 0;
  std::string reference_prefix;
  std::vector<PinImage> normal_pins;
  std::vector<PinImage> convert_pins;  // as many as normal_pins
  BodyImage normal_body;
  BodyImage convert_body;
};

// PartFlags of a part: its kind, package and the sides that have counted
// pins (a pin counts unless it is a power pin, or the package has more than
// one part and the pin has no number in part A).
std::uint16_t PartFlagsOf(const PartImage& part);

// Bits 0-3: the sides holding a counted pin. Power pins count only with
// kCounted (the library editor's display while they are visible).
enum class PowerPins : std::uint8_t { kNotCounted, kCounted };
std::uint16_t PinSideBits(const std::vector<PinImage>& pins, std::uint8_t parts_per_package,
                          PowerPins power = PowerPins::kNotCounted);

// The VectorList bytes: lines, then arcs, circles, texts and fills, then the
// end byte.
std::vector<std::uint8_t> EncodeVectorList(const std::vector<VectorRecord>& records);

enum class StoreOutcome : std::uint8_t {
  kStored,
  kSymbolSpaceFull,  // "<<<SYMBOL SPACE memory limit>>>"
  kBodySpaceFull,    // "<<<BODY SPACE memory limit>>>"
  kVectorSpaceFull,  // "<<<VECTOR SPACE memory limit>>>"
  kInvalidPart,      // a field beyond what a record can hold
};

// Stores a part: for a graphic part each body's BodyBlock (vector-list word,
// the scale-1 bitmap and its reductions) and VectorList, then the
// SymbolRecord; then its names are inserted, each pointed at the record with
// its prefix mask and sheet path. A name that does not fit the directory or
// its pools is skipped. When a space overflows, every space is set back to
// where it was and nothing is stored. The directory is not reordered.
StoreOutcome StorePart(PartLibrary& library, const PartImage& part);

}  // namespace partlib
