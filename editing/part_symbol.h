// A placed part's library data and its record's texts, read for drawing:
// the SymbolRecord it came from, its pins, and the reference, value and
// fields of the part record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "partlib/library_format.h"
#include "partlib/library_view.h"

namespace editing {

// The SymbolRecord of a placed part in its loaded library.
struct PartSymbol {
  partlib::LibraryView library;
  std::span<const std::uint8_t> record;  // the record's block data
  partlib::SymbolHeader header;

  std::uint16_t XExtent() const { return header.XExtent; }
  std::uint16_t YExtent() const { return header.YExtent; }
  std::uint16_t Flags() const { return header.PartFlags; }
};

// The symbol of a part record, found from its library number and directory
// entry; nothing when the library or entry does not exist or the entry's
// record lies outside the symbol space.
std::optional<PartSymbol> SymbolOfPart(std::span<const std::uint8_t> part_data);
// The symbol of a library's entry.
std::optional<PartSymbol> SymbolOfEntry(std::uint8_t library, std::uint16_t entry);

// One PinRecord.
struct PinData {
  std::uint16_t word = 0;
  std::string_view name;
  std::span<const std::uint8_t> numbers;  // one byte per part of the package
  std::string_view grid_number;           // a grid array's number

  std::uint8_t Side() const { return partlib::PinSide(word); }
  std::uint8_t Offset() const { return static_cast<std::uint8_t>(word & partlib::kPinOffsetMask); }
  std::uint8_t Type() const { return partlib::PinType(word); }
  bool Short() const { return (word & partlib::kPinShortBit) != 0; }
  // 0 line, 1 clock, 2 dot, 3 dot and clock.
  std::uint8_t Shape() const { return static_cast<std::uint8_t>((word >> 10) & 3); }
  // The pin's number in part `device` (1 = A); 0 when it has none.
  std::uint8_t NumberFor(std::uint8_t device) const {
    return device >= 1 && device <= numbers.size() ? numbers[device - 1u] : 0;
  }
};

// Walks the pins of the normal or the convert body, in order; stops early
// at a pin that would run past the symbol space.
class PinWalk {
 public:
  PinWalk(const PartSymbol& symbol, bool convert);
  bool Next(PinData& pin);

 private:
  std::span<const std::uint8_t> space_;
  std::size_t offset_ = 0;
  std::uint16_t left_ = 0;
  std::uint8_t parts_per_package_ = 0;
  bool grid_array_ = false;
};

// Whether the convert pins and body are the ones drawn for these
// PlacementFlags.
bool ShowsConvert(const PartSymbol& symbol, std::uint16_t placement_flags);

// Whether a pin is drawn for a device: not a power pin, and in a package of
// more than one part only with a number for the device.
bool PinDrawn(const PinData& pin, std::uint8_t parts_per_package, std::uint8_t device);

// The pin number text of a device: a grid array's string, otherwise the
// number right-aligned in 3 characters.
std::string PinNumberText(const PinData& pin, bool grid_array, std::uint8_t device);

// The texts of a part record: reference, value and fields 1-8 with their
// offsets from the default anchors.
struct PartTexts {
  std::string_view reference;
  std::string_view value;
  bool fields_present = false;
  std::array<std::string_view, 8> fields{};
  std::array<std::int16_t, 8> field_dx{};
  std::array<std::int16_t, 8> field_dy{};
};
PartTexts TextsOfPart(std::span<const std::uint8_t> part_data);

}  // namespace editing
