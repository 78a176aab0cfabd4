/*
 * Moves a part between the library tables and the editor's CurrentPart. Loading finds a directory
 * entry's symbol record and reads from it the header, the pin lists, the vector lists of the
 * graphic bodies and the reference prefix. Each read is checked against the used length of its
 * table. A block in a space is its data preceded by a 16-bit length word. Fetching resolves a name
 * either directly or after removing a defined prefix or shorthand. Storing first deletes the
 * part's names, compacts the spaces and builds an image, then stores it and re-sorts the directory
 * when that succeeds.
 */
#include "partlib/part_model.h"

#include <cstring>

#include "partlib/body_rasterizer.h"
#include "partlib/library_format.h"
#include "partlib/space_compaction.h"

namespace partlib {
namespace {

using partlib::PartLibrary;

// The bytes [offset, offset + count) of a table, or nothing when they do not
// lie inside its used part.
std::span<const std::uint8_t> Within(std::span<const std::uint8_t> table, std::size_t used,
                                     std::size_t offset, std::size_t count) {
  // The test is arranged so it cannot overflow: with used 100, offset 90 and count 20, 20 exceeds
  // the 10 bytes left, so the result is empty.
  if (offset > used || count > used - offset) return {};
  return table.subspan(offset, count);
}

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Little-endian: the low byte comes first. The caller must keep at+1 in range.
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The data of the space block whose data starts at `offset` (its length
// word lies just before it).
std::span<const std::uint8_t> BlockData(std::span<const std::uint8_t> space, std::size_t used,
                                        std::size_t offset) {
  // Below 2 there is no room for the length word. Data at 50 with a length word of 12 spans bytes
  // 50..61 if those lie within the used part.
  if (offset < 2 || offset > used) return {};
  const std::uint16_t length = Word(space, offset - 2);
  return Within(space, used, offset, length);
}

// Reads `count` pins from `at` in the symbol record's block; false when the
// record ends first.
bool ReadPins(std::span<const std::uint8_t> record, std::size_t at, std::uint16_t count,
              const CurrentPart& part, std::vector<partlib::PinImage>& pins) {
  pins.clear();
  // Each pin is a 16-bit pin word, then a counted name, then either a counted grid number or one
  // byte per part in the package. Pins beyond kPinLimit are not read.
  for (std::uint16_t k = 0; k < count && k < partlib::kPinLimit; ++k) {
    if (at + 2 > record.size()) return false;
    partlib::PinImage pin;
    pin.pin_word = Word(record, at);
    at += 2;
    if (!partlib::CountedStringFits(record, at)) return false;
    pin.name = std::string(partlib::CountedStringAt(record, at));
    at += 1 + record[at];
    if (part.grid_array) {
      if (!partlib::CountedStringFits(record, at)) return false;
      pin.grid_number = std::string(partlib::CountedStringAt(record, at));
      at += 1 + record[at];
    } else {
      // All parts_per_package bytes are skipped even if fewer fit the numbers array.
      if (at + part.parts_per_package > record.size()) return false;
      for (std::uint8_t p = 0; p < part.parts_per_package && p < pin.numbers.size(); ++p) {
        pin.numbers[p] = record[at + p];
      }
      at += part.parts_per_package;
    }
    // On a false return, the pins read before the break stay in the list.
    pins.push_back(std::move(pin));
  }
  return true;
}

// The vector list of a graphic body found from its first bitmap reference.
partlib::VectorListReport ReadBodyVectors(const PartLibrary& library, std::uint16_t bitmap,
                                          partlib::BodyVectors& body) {
  body.Clear();
  const std::span<const std::uint8_t> body_space = library.body_space;
  if (bitmap < 2 || bitmap > library.body_space_used) return {};
  // The word just before the bitmap holds the vector-space offset of the body's vector list; FFFFh
  // means none. Any bad offset yields an empty body and a default report.
  const std::span<const std::uint8_t> word =
      Within(body_space, library.body_space_used, bitmap - 2, 2);
  if (word.empty()) return {};
  const std::uint16_t list = Word(word, 0);
  if (list == partlib::kNoOffset) return {};
  return partlib::ReadVectorList(BlockData(library.vector_space, library.vector_space_used, list),
                                 body);
}

void CollectNames(const PartLibrary& library, std::uint16_t entry, CurrentPart& part) {
  part.names.clear();
  const std::uint16_t symbol = partlib::EntryAt(library, entry).SymbolOffset.Value();
  // Entry 0 is skipped. Every entry sharing this symbol offset is a name of the part, the entry
  // itself included, and they are taken in directory order.
  for (std::uint16_t i = 1; i < library.entry_count; ++i) {
    const partlib::DirectoryEntry other = partlib::EntryAt(library, i);
    if (other.SymbolOffset.Value() != symbol) continue;
    partlib::PartName name;
    name.name = std::string(partlib::NameOf(library, i));
    name.prefix_mask = other.PrefixMask.Value();
    const std::uint16_t path = partlib::SheetPathWord(library, i);
    // A sheet path is taken only when its offset and its counted string both lie within the used
    // pool.
    if (path != partlib::kNoOffset && path < library.sheet_path_pool_length) {
      const std::span<const std::uint8_t> pool(library.sheet_path_pool.data(),
                                               library.sheet_path_pool_length);
      if (partlib::CountedStringFits(pool, path)) {
        name.sheet_path = std::string(partlib::CountedStringAt(pool, path));
      }
    }
    part.names.push_back(std::move(name));
  }
}

}  // namespace

// The part is reset to its default-constructed state.
void ClearPart(CurrentPart& part) { part = CurrentPart{}; }

void ComputeSideFlags(CurrentPart& part) {
  const std::uint16_t normal =
      partlib::PinSideBits(part.Pins(Body::kNormal), part.parts_per_package);
  const std::uint16_t convert =
      part.convert ? partlib::PinSideBits(part.Pins(Body::kConvert), part.parts_per_package) : 0;
  // Low nibble from the normal pins, high nibble from the convert pins (0 without convert). Normal
  // bits 0101b and convert bits 0010b give 25h.
  part.side_flags = static_cast<std::uint8_t>((normal & 0xF) | ((convert & 0xF) << 4));
}

LoadReport LoadPart(const PartLibrary& library, std::uint16_t entry, CurrentPart& part) {
  LoadReport report;
  ClearPart(part);
  // The sentinel and out-of-range entries give an unloaded report and an empty part.
  if (entry == 0 || entry >= library.entry_count) return report;
  // Names are collected before the record is checked, so a load that fails later still leaves them
  // in the part.
  CollectNames(library, entry, part);

  const std::uint16_t symbol = partlib::EntryAt(library, entry).SymbolOffset.Value();
  const std::span<const std::uint8_t> record =
      BlockData(library.symbol_space, library.symbol_space_used, symbol);
  if (record.size() < partlib::kBlockSymbolHeaderBytes) return report;
  const partlib::SymbolHeader header = partlib::DecodeSymbolHeader(record);
  part.x_extent = header.XExtent;
  part.y_extent = header.YExtent;
  part.parts_per_package =
      std::min(partlib::PartsPerPackage(header.PartFlags), partlib::kPartsPerPackageLimit);
  part.grid_array = partlib::IsGridArray(header.PartFlags);
  part.graphic = partlib::IsGraphic(header.PartFlags);
  part.convert = partlib::HasConvert(header.PartFlags);
  // The header's length depends on the flags, and the reference prefix follows it directly.
  const std::size_t header_bytes = partlib::SymbolHeaderBytes(header.PartFlags);
  if (record.size() < header_bytes) return report;

  // Pin lists are symbol-space offsets; within the record they lie
  // `offset - symbol` bytes from its start.
  const auto read_pins = [&](std::uint16_t list, Body body) {
    // A list lying before the record's start fails the load. With symbol 1000, a list at 1040 is
    // read from byte 40 of the record.
    if (list < symbol) return false;
    return ReadPins(record, list - symbol, header.PinCount, part, part.Pins(body));
  };
  if (!read_pins(header.NormalPinList, Body::kNormal)) return report;
  if (part.convert && !read_pins(header.ConvertPinList, Body::kConvert)) return report;

  if (part.graphic) {
    // Only the first bitmap reference of each body is used. An unknown vector type stops the load,
    // while exceeded capacity is only reported.
    const auto read_body = [&](std::uint16_t bitmap, Body body, bool& exceeded) {
      const partlib::VectorListReport read = ReadBodyVectors(library, bitmap, part.Vectors(body));
      exceeded = read.capacity_exceeded;
      report.unknown_vector_type = report.unknown_vector_type || read.unknown_type;
      return !read.unknown_type;
    };
    if (!read_body(header.NormalBitmaps[0], Body::kNormal, report.normal_capacity_exceeded)) {
      return report;
    }
    if (part.convert &&
        !read_body(header.ConvertBitmaps[0], Body::kConvert, report.convert_capacity_exceeded)) {
      return report;
    }
  }
  // A missing or truncated prefix leaves the prefix empty without failing the load.
  if (partlib::CountedStringFits(record, header_bytes)) {
    part.reference_prefix = std::string(partlib::CountedStringAt(record, header_bytes));
  }
  // loaded is set only once every read has passed, and the side flags come from the pins just
  // read.
  part.loaded = true;
  ComputeSideFlags(part);
  report.loaded = true;
  return report;
}

LoadReport FetchPart(const PartLibrary& library, std::string_view name, CurrentPart& part) {
  // Without a loaded library the part is left as it is, and the report mirrors its state.
  if (!library.loaded) return {.loaded = part.loaded};
  const partlib::NameLookup found = partlib::LookUpName(library, name);
  if (found.found) return LoadPart(library, found.entry, part);
  // Slots are tried in order, each with its prefix first and then its shorthand. A prefix
  // qualifies when it is non-empty, strictly shorter than the name and matches its start: prefix
  // "74LS" on "74LS00" looks up "00".
  for (std::size_t slot = 0; slot < partlib::kPrefixSlots; ++slot) {
    for (const std::array<std::uint8_t, partlib::kPrefixTableBytes>* table :
         {&library.prefix_table, &library.shorthand_table}) {
      const std::span<const std::uint8_t> slot_bytes(
          table->data() + slot * partlib::kPrefixSlotBytes, partlib::kPrefixSlotBytes);
      const std::string_view prefix = partlib::CountedStringAt(slot_bytes, 0);
      if (prefix.empty() || prefix.size() >= name.size() || !name.starts_with(prefix)) continue;
      const partlib::NameLookup rest = partlib::LookUpName(library, name.substr(prefix.size()));
      if (rest.found) return LoadPart(library, rest.entry, part);
      break;  // the shorthand is tried only when the prefix does not qualify
    }
  }
  // When neither the plain name nor any prefixed form is found, the part is cleared.
  ClearPart(part);
  return {};
}

partlib::StoreOutcome StoreCurrentPart(partlib::PartLibrary& library, CurrentPart& part) {
  // Names absent from the library make DeleteName return false, which is ignored.
  for (const partlib::PartName& name : part.names) partlib::DeleteName(library, name.name);
  partlib::CompactSpaces(library);
  ComputeSideFlags(part);
  // The names are gone from the library already: it has changed even when
  // a full space abandons the store.
  library.changed = true;
  library.loaded = true;
  const partlib::StoreOutcome outcome = partlib::StorePart(library, ImageOf(part));
  // Only a successful store re-sorts the directory.
  if (outcome == partlib::StoreOutcome::kStored) partlib::PutInLibraryOrder(library);
  return outcome;
}

partlib::PartImage ImageOf(const CurrentPart& part) {
  partlib::PartImage image;
  image.names = part.names;
  image.x_extent = part.x_extent;
  image.y_extent = part.y_extent;
  image.graphic = part.graphic;
  // A convert body is carried only for a graphic part; otherwise the convert pins are left out
  // too.
  image.convert = part.graphic && part.convert;
  image.grid_array = part.grid_array;
  image.parts_per_package = part.parts_per_package;
  image.reference_prefix = part.reference_prefix;
  image.normal_pins = part.Pins(Body::kNormal);
  if (image.convert) image.convert_pins = part.Pins(Body::kConvert);
  const auto body_image = [&part](Body body) {
    partlib::BodyImage image;
    image.vectors = partlib::VectorRecordsOf(part.Vectors(body));
    // The bitmap is scaled from the body's vectors to the part's x and y extents.
    image.bitmap = partlib::ScaleOneBitmap(part.Vectors(body), part.x_extent, part.y_extent);
    return image;
  };
  if (image.graphic) image.normal_body = body_image(Body::kNormal);
  if (image.convert) image.convert_body = body_image(Body::kConvert);
  return image;
}

}  // namespace partlib
