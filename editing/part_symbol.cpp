/*
 * Reads a placed part's library symbol and its texts for drawing. SymbolOfPart takes the library
 * number and entry from the part record, and SymbolOfEntry bounds-checks that entry's record
 * inside the library's symbol space. PinWalk then steps through the PinRecords of the normal or
 * convert body. PinDrawn and PinNumberText decide, per device, whether each pin shows and what
 * number it carries. TextsOfPart separately reads the record's chained counted texts and keeps
 * whatever it read before the first missing one.
 */
#include "editing/part_symbol.h"

#include "bytes/little_endian.h"
#include "dos/number_format.h"
#include "partlib/loaded_libraries.h"
#include "worksheet/object_records.h"

namespace editing {

std::optional<PartSymbol> SymbolOfEntry(std::uint8_t library, std::uint16_t entry) {
  // A library number at or past the loaded count has no view to take.
  if (library >= partlib::Libraries().count) return std::nullopt;
  PartSymbol symbol;
  symbol.library = partlib::LibraryViewAt(library);
  // Entry 0 is refused, as is any entry past the directory's count.
  if (entry == 0 || entry >= symbol.library.entry_count) return std::nullopt;
  const std::uint16_t offset = partlib::EntryAt(symbol.library, entry).SymbolOffset.Value();
  const std::span<const std::uint8_t> space = symbol.library.symbol_space;
  // The record's length word sits in the two bytes before its offset, so an offset below 2 cannot
  // have one.
  if (offset < 2 || offset >= space.size()) return std::nullopt;
  const std::size_t length = bytes::ReadWord(space, offset - 2u);
  // Written as a subtraction so the test cannot overflow. For example, with a space of 1000, an
  // offset of 990 and a length of 20, the record is refused because 20 > 10.
  if (length > space.size() - offset) return std::nullopt;
  symbol.record = space.subspan(offset, length);
  // Too short to hold the fixed header that DecodeSymbolHeader reads.
  if (symbol.record.size() < partlib::kBlockSymbolHeaderBytes) return std::nullopt;
  symbol.header = partlib::DecodeSymbolHeader(symbol.record);
  return symbol;
}

std::optional<PartSymbol> SymbolOfPart(std::span<const std::uint8_t> part_data) {
  const auto fields = worksheet::FieldsOf<worksheet::PartFields>(part_data);
  if (!fields) return std::nullopt;
  return SymbolOfEntry(fields->Library, fields->Entry.Value());
}

// The walk starts at the chosen body's pin list; both bodies count down the same PinCount from the
// header.
PinWalk::PinWalk(const PartSymbol& symbol, bool convert)
    : space_(symbol.library.symbol_space),
      offset_(convert ? symbol.header.ConvertPinList : symbol.header.NormalPinList),
      left_(symbol.header.PinCount),
      parts_per_package_(partlib::PartsPerPackage(symbol.header.PartFlags)),
      grid_array_(partlib::IsGridArray(symbol.header.PartFlags)) {}

bool PinWalk::Next(PinData& pin) {
  // Three bytes is the least a pin can use: its two-byte word and its name's count byte.
  if (left_ == 0 || offset_ + 3 > space_.size()) return false;
  pin.word = bytes::ReadWord(space_, offset_);
  std::size_t at = offset_ + 2;
  if (!partlib::CountedStringFits(space_, at)) return false;
  pin.name = partlib::CountedStringAt(space_, at);
  // Skips the count byte and the name.
  at += 1 + pin.name.size();
  if (grid_array_) {
    if (!partlib::CountedStringFits(space_, at)) return false;
    pin.grid_number = partlib::CountedStringAt(space_, at);
    pin.numbers = {};
    at += 1 + pin.grid_number.size();
  } else {
    // Without a grid array, one number byte per part of the package follows the name, for example
    // four for a four-part package.
    if (at + parts_per_package_ > space_.size()) return false;
    pin.numbers = space_.subspan(at, parts_per_package_);
    pin.grid_number = {};
    at += parts_per_package_;
  }
  // The position and count advance only after a whole pin has been read. A walk that fails
  // therefore fails again on the same pin.
  offset_ = at;
  --left_;
  return true;
}

bool ShowsConvert(const PartSymbol& symbol, std::uint16_t placement_flags) {
  return (placement_flags & worksheet::part::kConvertShown) != 0 &&
         partlib::HasConvert(symbol.header.PartFlags);
}

bool PinDrawn(const PinData& pin, std::uint8_t parts_per_package, std::uint8_t device) {
  // Power pins are never drawn; in a single-part package every other pin is drawn, whatever its
  // number.
  if (pin.Type() == partlib::kPowerPinType) return false;
  return parts_per_package <= 1 || pin.NumberFor(device) != 0;
}

std::string PinNumberText(const PinData& pin, bool grid_array, std::uint8_t device) {
  if (grid_array) return std::string(pin.grid_number);
  return std::string(dos::FormatByte3(pin.NumberFor(device)));
}

PartTexts TextsOfPart(std::span<const std::uint8_t> part_data) {
  PartTexts texts;
  const auto fields = worksheet::FieldsOf<worksheet::PartFields>(part_data);
  if (!fields) return texts;
  const worksheet::CountedText reference =
      worksheet::CountedTextAt(part_data, worksheet::part::kReference);
  // Each text starts where the previous one ended, so a missing reference leaves the value and
  // fields unread.
  if (!reference.present) return texts;
  texts.reference = reference.text;
  const worksheet::CountedText value = worksheet::CountedTextAt(part_data, reference.next);
  if (!value.present) return texts;
  texts.value = value.text;
  // Fields are read only when the placement flags mark them present.
  if ((fields->PlacementFlags.Value() & worksheet::part::kFieldsPresent) == 0) return texts;
  std::size_t at = value.next;
  for (std::size_t k = 0; k < worksheet::part::kFieldCount; ++k) {
    // Each field is a signed X offset word and a signed Y offset word (4 bytes), followed by its
    // counted text.
    if (at + 4 > part_data.size()) return texts;
    const worksheet::CountedText text = worksheet::CountedTextAt(part_data, at + 4);
    if (!text.present) return texts;
    texts.field_dx[k] = bytes::ReadSignedWord(part_data, at);
    texts.field_dy[k] = bytes::ReadSignedWord(part_data, at + 2);
    texts.fields[k] = text.text;
    at = text.next;
  }
  // Set only after all eight fields were read; if a field is cut short, the earlier fields are
  // returned with this flag still false.
  texts.fields_present = true;
  return texts;
}

}  // namespace editing
