/*
 * Builds the byte form of a part and appends it to the library's symbol, body and vector spaces.
 * StorePart checks the part with PartFits and notes each space's used count. For a graphic part,
 * StoreBody then appends each body's header block, its vector list and three bitmaps. Next the
 * pins are encoded, the SymbolRecord block is built with only the header words its flags call for,
 * and each name's directory entry is pointed at it. PartFlagsOf and PinSideBits derive the flag
 * word from the pins, and EncodeVectorList groups vector records by type.
 */
#include "partlib/part_records.h"

#include <algorithm>

#include "partlib/bitmap_reduction.h"

namespace partlib {
namespace {

// Grows the buffer by two bytes first so WriteWord has room at the new end.
void PushWord(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.resize(bytes.size() + 2);
  WriteWord(bytes, bytes.size() - 2, value);
}

// A counted string: one length byte, then the characters. When reached from StorePart, PartFits
// has already held pin names, grid numbers, texts and the prefix to their limits.
void PushString(std::vector<std::uint8_t>& bytes, std::string_view text) {
  bytes.push_back(static_cast<std::uint8_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Each pin becomes its pin word, its counted name, then either the counted grid number (grid
// arrays) or one number byte per part of the package. For example, parts_per_package 4 writes
// numbers[0..3]. PartFits checks parts_per_package against its limit before StorePart calls this.
std::vector<std::uint8_t> EncodePins(const PartImage& part, const std::vector<PinImage>& pins) {
  std::vector<std::uint8_t> bytes;
  for (const PinImage& pin : pins) {
    PushWord(bytes, pin.pin_word);
    PushString(bytes, pin.name);
    if (part.grid_array) {
      PushString(bytes, pin.grid_number);
    } else {
      bytes.insert(bytes.end(), pin.numbers.begin(), pin.numbers.begin() + part.parts_per_package);
    }
  }
  return bytes;
}

// Rejects any part whose fields a record could not hold. Convert pins must match the normal pins
// in count because the header carries a single PinCount. A graphic body's bitmap must be exactly
// the full-scale size for the extents, since the half and fifth reductions are derived from it.
bool PartFits(const PartImage& part) {
  const auto pins_fit = [&](const std::vector<PinImage>& pins) {
    return std::all_of(pins.begin(), pins.end(), [&](const PinImage& pin) {
      return pin.name.size() <= kPinNameLimit && pin.grid_number.size() <= kGridNumberLimit;
    });
  };
  const auto body_fits = [&](const BodyImage& body) {
    const bool texts_fit = std::all_of(body.vectors.begin(), body.vectors.end(), [](const auto& v) {
      return v.type != VectorType::kText || v.text.size() <= kVectorTextLimit;
    });
    return texts_fit &&
           body.bitmap.size() == BodyBitmapSizes(part.x_extent, part.y_extent).Full.Bytes();
  };
  // Without a name, no directory entry would ever reach the stored record.
  if (part.names.empty() || part.normal_pins.size() > kPinLimit) return false;
  if (part.parts_per_package > kPartsPerPackageLimit) return false;
  if (part.reference_prefix.size() > kReferencePrefixLimit) return false;
  if (!pins_fit(part.normal_pins)) return false;
  // A convert flag on a non-graphic part is ignored here, as it is in PartFlagsOf and StorePart.
  const bool convert = part.graphic && part.convert;
  if (convert &&
      (part.convert_pins.size() != part.normal_pins.size() || !pins_fit(part.convert_pins))) {
    return false;
  }
  if (part.graphic && !body_fits(part.normal_body)) return false;
  if (convert && !body_fits(part.convert_body)) return false;
  return true;
}

// The three used counts before a store, which undo restores.
struct SpaceMarks {
  std::uint16_t symbol, body, vector;
};

// Appends one body: its BodyBlock header, its VectorList block, then the
// three bitmaps. Returns the bitmap references, or the space that overflowed.
StoreOutcome StoreBody(PartLibrary& library, const PartImage& part, const BodyImage& body,
                       std::array<std::uint16_t, 3>& references) {
  // The final block length covers the header's length-word field plus all three bitmaps, and it
  // must fit the 16-bit length word.
  const BodyBitmapShapes shapes = BodyBitmapSizes(part.x_extent, part.y_extent);
  const std::size_t block_length = 2 + shapes.TotalBytes();
  if (block_length > 0xFFFF) return StoreOutcome::kBodySpaceFull;

  // The offset of the block's length word; its data starts two bytes later.
  const std::uint16_t body_block = library.body_space_used;
  // The block's length word, for now covering the header alone.
  std::vector<std::uint8_t> header;
  PushWord(header, sizeof(BodyBlockHeader));
  BodyBlockHeader fields;
  // The vector list is not stored yet, so the header first says none; it is rewritten at 190 once
  // the list's offset is known.
  fields.VectorList.Set(kNoOffset);
  header.resize(2 + sizeof(BodyBlockHeader));
  StoreRecord(header, 2, fields);
  if (!AppendToSpace(library, Space::kBody, header)) return StoreOutcome::kBodySpaceFull;

  const std::vector<std::uint8_t> list = EncodeVectorList(body.vectors);
  std::vector<std::uint8_t> vector_block;
  PushWord(vector_block, static_cast<std::uint16_t>(list.size()));
  vector_block.insert(vector_block.end(), list.begin(), list.end());
  // Computed before the append moves vector_space_used: this is the list's data offset, just past
  // its own length word.
  const auto vector_data = static_cast<std::uint16_t>(library.vector_space_used + 2u);
  // The length test comes first, so an oversized list is never appended.
  if (list.size() > 0xFFFF || !AppendToSpace(library, Space::kVector, vector_block)) {
    return StoreOutcome::kVectorSpaceFull;
  }
  fields.VectorList.Set(vector_data);
  StoreRecord(library.body_space, body_block + 2u, fields);

  // The reductions are sized from the extents and filled by ReduceBitmaps from the scale-1 bitmap.
  std::vector<std::uint8_t> half(shapes.Half.Bytes());
  std::vector<std::uint8_t> fifth(shapes.Fifth.Bytes());
  ReduceBitmaps(part.x_extent, part.y_extent, body.bitmap, half, fifth);
  const std::array<const std::vector<std::uint8_t>*, 3> bitmaps = {&body.bitmap, &half, &fifth};
  for (std::size_t k = 0; k < 3; ++k) {
    // Taken before each append, so each reference is where that bitmap's bytes begin. The bitmaps
    // get no length words of their own; they lie inside the body block.
    references[k] = library.body_space_used;
    if (!AppendToSpace(library, Space::kBody, *bitmaps[k])) return StoreOutcome::kBodySpaceFull;
  }
  // Only now does the length word cover header and bitmaps, making them one block.
  WriteWord(library.body_space, body_block, static_cast<std::uint16_t>(block_length));
  return StoreOutcome::kStored;
}

}  // namespace

// ORs 1 << side for each counted pin. For example, counted pins on sides 0 and 2 give 0b0101 = 5.
// With one part per package, part A's number is not consulted.
std::uint16_t PinSideBits(const std::vector<PinImage>& pins, std::uint8_t parts_per_package,
                          PowerPins power) {
  std::uint16_t bits = 0;
  for (const PinImage& pin : pins) {
    if (power == PowerPins::kNotCounted && PinType(pin.pin_word) == kPowerPinType) continue;
    if (parts_per_package > 1 && pin.numbers[0] == 0) continue;
    bits = static_cast<std::uint16_t>(bits | (1u << PinSide(pin.pin_word)));
  }
  return bits;
}

std::uint16_t PartFlagsOf(const PartImage& part) {
  std::uint16_t flags = part.parts_per_package & kPartsPerPackageMask;
  flags = static_cast<std::uint16_t>(
      flags | (PinSideBits(part.normal_pins, part.parts_per_package) << kNormalSideShift));
  if (part.graphic) flags |= kGraphicFlag;
  if (part.graphic && part.convert) {
    flags |= kHasConvertFlag;
    flags = static_cast<std::uint16_t>(
        flags | (PinSideBits(part.convert_pins, part.parts_per_package) << kConvertSideShift));
  }
  if (part.grid_array) flags |= kGridArrayFlag;
  return flags;
}

// Runs one pass per type in a fixed order, so the output is grouped by type whatever the input
// order; a record of any other type is not written. Each record is written as its type byte and
// its coordinate words, two for texts, otherwise VectorFieldBytes / 2. Texts are followed by the
// size byte and the counted text.
std::vector<std::uint8_t> EncodeVectorList(const std::vector<VectorRecord>& records) {
  std::vector<std::uint8_t> bytes;
  for (const VectorType type : {VectorType::kLine, VectorType::kArc, VectorType::kCircle,
                                VectorType::kText, VectorType::kFill}) {
    for (const VectorRecord& record : records) {
      if (record.type != type) continue;
      bytes.push_back(static_cast<std::uint8_t>(type));
      const std::size_t words = type == VectorType::kText ? 2 : VectorFieldBytes(type) / 2;
      for (std::size_t k = 0; k < words; ++k) {
        PushWord(bytes, static_cast<std::uint16_t>(record.words[k]));
      }
      if (type == VectorType::kText) {
        bytes.push_back(record.text_size);
        PushString(bytes, record.text);
      }
    }
  }
  // The end byte; an empty list encodes as this one byte.
  bytes.push_back(0);
  return bytes;
}

StoreOutcome StorePart(PartLibrary& library, const PartImage& part) {
  if (!PartFits(part)) return StoreOutcome::kInvalidPart;
  const SpaceMarks marks = {library.symbol_space_used, library.body_space_used,
                            library.vector_space_used};
  // Only the used counts are set back: bytes written past the marks stay but count as free space.
  // Nothing else needs undoing, because names are inserted last.
  const auto undo = [&](StoreOutcome outcome) {
    library.symbol_space_used = marks.symbol;
    library.body_space_used = marks.body;
    library.vector_space_used = marks.vector;
    return outcome;
  };

  const bool convert = part.graphic && part.convert;
  std::array<std::uint16_t, 3> normal_bitmaps{};
  std::array<std::uint16_t, 3> convert_bitmaps{};
  if (part.graphic) {
    StoreOutcome outcome = StoreBody(library, part, part.normal_body, normal_bitmaps);
    if (outcome == StoreOutcome::kStored && convert) {
      outcome = StoreBody(library, part, part.convert_body, convert_bitmaps);
    }
    if (outcome != StoreOutcome::kStored) return undo(outcome);
  }

  const std::uint16_t flags = PartFlagsOf(part);
  // How many header bytes this part's flags call for.
  const std::size_t header_bytes = SymbolHeaderBytes(flags);
  const std::vector<std::uint8_t> normal_pins = EncodePins(part, part.normal_pins);
  const std::vector<std::uint8_t> convert_pins =
      convert ? EncodePins(part, part.convert_pins) : std::vector<std::uint8_t>{};
  // The header, the prefix's length byte and characters, then both pin lists.
  const std::size_t data_length =
      header_bytes + 1 + part.reference_prefix.size() + normal_pins.size() + convert_pins.size();
  // The symbol append at 310 is not checked, so this test must cover the whole block with its
  // length word.
  if (library.symbol_space_used + 2u + data_length > kSpaceCapacity) {
    return undo(StoreOutcome::kSymbolSpaceFull);
  }
  const auto data = static_cast<std::uint16_t>(library.symbol_space_used + 2u);
  // The normal pin list follows the header and the counted prefix. For example, data 100, 12
  // header bytes and prefix "IC" give 100 + 12 + 1 + 2 = 115.
  const auto normal_list =
      static_cast<std::uint16_t>(data + header_bytes + 1 + part.reference_prefix.size());
  // With no convert pins this equals the end of the normal list.
  const auto convert_list = static_cast<std::uint16_t>(normal_list + normal_pins.size());

  SymbolRecordHeader header;
  header.XExtent.Set(part.x_extent);
  header.YExtent.Set(part.y_extent);
  header.PartFlags.Set(flags);
  header.PinCount.Set(static_cast<std::uint16_t>(part.normal_pins.size()));
  header.NormalPinList.Set(normal_list);
  // For a non-graphic part both bitmap arrays stay zero.
  for (std::size_t k = 0; k < 3; ++k) {
    header.NormalBitmaps[k].Set(normal_bitmaps[k]);
    header.ConvertBitmaps[k].Set(convert_bitmaps[k]);
  }
  header.ConvertPinList.Set(convert_list);
  std::vector<std::uint8_t> block;
  PushWord(block, static_cast<std::uint16_t>(data_length));
  // Only the words the part has: the bytes of the others are not written.
  std::array<std::uint8_t, sizeof(SymbolRecordHeader)> words{};
  // The whole header is serialized, then only its first header_bytes bytes are copied into the
  // block.
  StoreRecord(words, 0, header);
  block.insert(block.end(), words.begin(),
               words.begin() + static_cast<std::ptrdiff_t>(header_bytes));
  PushString(block, part.reference_prefix);
  block.insert(block.end(), normal_pins.begin(), normal_pins.end());
  block.insert(block.end(), convert_pins.begin(), convert_pins.end());
  AppendToSpace(library, Space::kSymbol, block);

  // A name that already exists is repointed at the new record, which leaves the old record
  // unreachable. Other insert failures skip the name, yet kStored is still returned. The sheet
  // path word is reset first, so a name stored without a path loses any old one.
  for (const PartName& name : part.names) {
    const InsertResult inserted = InsertName(library, name.name);
    if (inserted.outcome != InsertOutcome::kInserted &&
        inserted.outcome != InsertOutcome::kExisting) {
      continue;
    }
    DirectoryEntry entry = EntryAt(library, inserted.entry);
    entry.SymbolOffset.Set(data);
    entry.PrefixMask.Set(name.prefix_mask);
    SetEntry(library, inserted.entry, entry);
    SetSheetPathWord(library, inserted.entry, kNoOffset);
    if (name.sheet_path) SetSheetPath(library, inserted.entry, *name.sheet_path);
  }
  return StoreOutcome::kStored;
}

}  // namespace partlib
