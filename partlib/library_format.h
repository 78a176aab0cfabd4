// The part library file: its records, capacities and the rules that both
// programs share (name hash, chain order, record sizes, file names).
//
// A library file is an image of the library editor's tables laid end to end:
// header, directory, name pool, hash heads, prefix and shorthand tables, the
// symbol, body and vector spaces, the sheet-path index and pool. Every
// multi-byte number is a 16-bit little-endian word; a counted string is a
// length byte followed by that many characters. The tables are held as bytes
// in exactly that layout, so offsets stored in them are offsets into the
// tables; the records below mirror the fixed-size pieces byte for byte.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "bytes/little_endian.h"

namespace partlib {

// Words and records in the tables' bytes: the shared little-endian toolkit.
using bytes::LeWord;
using bytes::LoadRecord;
using bytes::ReadWord;
using bytes::StoreRecord;
using bytes::WriteWord;

inline constexpr std::array<std::uint8_t, 17> kLibraryMagic = {
    'L', 'I', 'B', 'R', 'A', 'R', 'Y', ' ', 'O', 'B', 'J', 'E', 'C', 'T', 0x0D, 0x0A, 0x1A};
inline constexpr std::uint16_t kLibraryRevision = 6;

// The first 27 bytes of a library file.
struct LibraryHeader {
  std::array<std::uint8_t, 17> Magic{};    // kLibraryMagic
  std::array<std::uint8_t, 8> Reserved{};  // ignored when read, zeros when written
  LeWord LibraryRevision;                  // 6
};
static_assert(sizeof(LibraryHeader) == 27);

// One directory entry (8 bytes); entry 0 is the sentinel.
struct DirectoryEntry {
  LeWord ChainLink;     // next entry of the same hash chain, 0 ends the chain
  LeWord NameOffset;    // counted string in the name pool
  LeWord SymbolOffset;  // data of the part's SymbolRecord block; FFFFh for the sentinel
  LeWord PrefixMask;    // bit 15 - i: prefix slot i may stand in front of the name
};
static_assert(sizeof(DirectoryEntry) == 8);

// Capacities of the library editor's tables; readers and editing operations
// stay within them.
inline constexpr std::uint16_t kDirectoryCapacity = 1023;  // entries, sentinel included
inline constexpr std::uint16_t kNamePoolCapacity = 16383;
inline constexpr std::uint16_t kSpaceCapacity = 65520;  // symbol, body and vector space each
inline constexpr std::uint16_t kSheetPathPoolCapacity = 16400;

inline constexpr std::size_t kEntryBytes = sizeof(DirectoryEntry);
inline constexpr std::size_t kDirectoryBytes = kDirectoryCapacity * kEntryBytes;
inline constexpr std::size_t kSheetPathIndexBytes = kDirectoryCapacity * 2;
inline constexpr std::size_t kHashChains = 32;
inline constexpr std::size_t kHashTableBytes = kHashChains * 2;  // 64
inline constexpr std::size_t kPrefixSlots = 16;
inline constexpr std::size_t kPrefixSlotBytes = 8;
inline constexpr std::size_t kPrefixTableBytes = kPrefixSlots * kPrefixSlotBytes;  // 128
inline constexpr std::size_t kPrefixTextLimit = 7;

inline constexpr std::uint16_t kNoOffset = 0xFFFF;  // no symbol, no sheet path, no vector list
inline constexpr std::uint8_t kNoPrefix = 0xFF;

// The limits on what one part may hold, which the library editor's current
// part is sized for.
inline constexpr std::uint16_t kPinLimit = 256;
inline constexpr std::size_t kPinNameLimit = 15;
inline constexpr std::size_t kGridNumberLimit = 15;
inline constexpr std::uint8_t kPartsPerPackageLimit = 16;
inline constexpr std::size_t kReferencePrefixLimit = 125;
inline constexpr std::size_t kVectorTextLimit = 10;

// PartFlags bits.
inline constexpr std::uint16_t kPartsPerPackageMask = 0x001F;  // bits 0-4
inline constexpr std::uint16_t kConvertSideBits = 0x01E0;      // bits 5-8, sides 0-3
inline constexpr std::uint16_t kHasConvertFlag = 0x0200;       // bit 9, only with bit 10
inline constexpr std::uint16_t kGraphicFlag = 0x0400;          // bit 10
inline constexpr std::uint16_t kNormalSideBits = 0x7800;       // bits 11-14, sides 0-3
inline constexpr std::uint16_t kGridArrayFlag = 0x8000;        // bit 15
inline constexpr unsigned kConvertSideShift = 5;
inline constexpr unsigned kNormalSideShift = 11;

constexpr bool IsGraphic(std::uint16_t flags) { return (flags & kGraphicFlag) != 0; }
constexpr bool HasConvert(std::uint16_t flags) {
  return (flags & kGraphicFlag) != 0 && (flags & kHasConvertFlag) != 0;
}
constexpr bool IsGridArray(std::uint16_t flags) { return (flags & kGridArrayFlag) != 0; }
constexpr std::uint8_t PartsPerPackage(std::uint16_t flags) {
  return static_cast<std::uint8_t>(flags & kPartsPerPackageMask);
}

// PinWord fields.
inline constexpr std::uint16_t kPinOffsetMask = 0x007F;  // bits 0-6, grid steps along the side
inline constexpr unsigned kPinSideShift = 7;             // bits 7-8
inline constexpr std::uint16_t kPinPositionMask = 0x01FF;
inline constexpr std::uint16_t kPinReservedBit = 0x0200;  // always 0
inline constexpr std::uint16_t kPinClockBit = 0x0400;
inline constexpr std::uint16_t kPinDotBit = 0x0800;
inline constexpr std::uint16_t kPinShortBit = 0x1000;
inline constexpr unsigned kPinTypeShift = 13;
inline constexpr std::uint8_t kPowerPinType = 7;

constexpr std::uint8_t PinSide(std::uint16_t pin_word) {
  return static_cast<std::uint8_t>((pin_word >> kPinSideShift) & 3);
}
constexpr std::uint8_t PinType(std::uint16_t pin_word) {
  return static_cast<std::uint8_t>(pin_word >> kPinTypeShift);
}

// The fixed words at the start of a SymbolRecord as they lie in the symbol
// space: a block part has the first 5, a graphic part the first 8, a
// graphic part with a convert body all 12. The reference prefix follows
// the last word the part has.
struct SymbolRecordHeader {
  LeWord XExtent;
  LeWord YExtent;
  LeWord PartFlags;
  LeWord PinCount;
  LeWord NormalPinList;                  // symbol space offset of the normal pins
  std::array<LeWord, 3> NormalBitmaps;   // graphic parts: body space offsets, scale 1, 1/2, 1/5
  LeWord ConvertPinList;                 // graphic parts with convert
  std::array<LeWord, 3> ConvertBitmaps;  // the convert body's bitmaps
};
static_assert(sizeof(SymbolRecordHeader) == 24);
static_assert(offsetof(SymbolRecordHeader, NormalBitmaps) == 10);
static_assert(offsetof(SymbolRecordHeader, ConvertPinList) == 16);
static_assert(offsetof(SymbolRecordHeader, ConvertBitmaps) == 18);
inline constexpr std::size_t kBlockSymbolHeaderBytes = offsetof(SymbolRecordHeader, NormalBitmaps);
inline constexpr std::size_t kGraphicSymbolHeaderBytes =
    offsetof(SymbolRecordHeader, ConvertPinList);
inline constexpr std::size_t kConvertSymbolHeaderBytes = sizeof(SymbolRecordHeader);

// The start of a BodyBlock in the body space: the body's VectorList (a
// vector space offset, FFFFh for none); the three bitmaps follow.
struct BodyBlockHeader {
  LeWord VectorList;
};
static_assert(sizeof(BodyBlockHeader) == 2);

// The same header words as numbers, for checking.
struct SymbolHeader {
  std::uint16_t XExtent = 0;
  std::uint16_t YExtent = 0;
  std::uint16_t PartFlags = 0;
  std::uint16_t PinCount = 0;
  std::uint16_t NormalPinList = 0;
  std::array<std::uint16_t, 3> NormalBitmaps{};  // graphic parts
  std::uint16_t ConvertPinList = 0;              // graphic parts with convert
  std::array<std::uint16_t, 3> ConvertBitmaps{};
};

constexpr std::size_t SymbolHeaderBytes(std::uint16_t flags) {
  return HasConvert(flags)  ? kConvertSymbolHeaderBytes
         : IsGraphic(flags) ? kGraphicSymbolHeaderBytes
                            : kBlockSymbolHeaderBytes;
}
constexpr std::size_t SymbolHeaderWords(std::uint16_t flags) {
  return SymbolHeaderBytes(flags) / 2;
}

// The header words of the record at the start of `record`, as many as its
// flags say it has and `record` holds (the rest read as 0).
inline SymbolHeader DecodeSymbolHeader(std::span<const std::uint8_t> record) {
  SymbolRecordHeader words;
  if (!record.empty()) {
    std::memcpy(&words, record.data(), std::min(record.size(), sizeof(SymbolRecordHeader)));
  }
  SymbolHeader header;
  header.XExtent = words.XExtent.Value();
  header.YExtent = words.YExtent.Value();
  header.PartFlags = words.PartFlags.Value();
  header.PinCount = words.PinCount.Value();
  header.NormalPinList = words.NormalPinList.Value();
  if (record.size() >= SymbolHeaderBytes(header.PartFlags) && IsGraphic(header.PartFlags)) {
    for (std::size_t k = 0; k < 3; ++k) header.NormalBitmaps[k] = words.NormalBitmaps[k].Value();
  }
  if (record.size() >= SymbolHeaderBytes(header.PartFlags) && HasConvert(header.PartFlags)) {
    header.ConvertPinList = words.ConvertPinList.Value();
    for (std::size_t k = 0; k < 3; ++k) header.ConvertBitmaps[k] = words.ConvertBitmaps[k].Value();
  }
  return header;
}

// Sizes of a body's three bitmaps for the part's extents.
struct BitmapShape {
  std::uint32_t BytesPerRow = 0;
  std::uint32_t Rows = 0;
  constexpr std::uint32_t Bytes() const { return BytesPerRow * Rows; }
};

struct BodyBitmapShapes {
  BitmapShape Full;   // scale 1
  BitmapShape Half;   // scale 1/2
  BitmapShape Fifth;  // scale 1/5
  constexpr std::uint32_t TotalBytes() const { return Full.Bytes() + Half.Bytes() + Fifth.Bytes(); }
};

constexpr BodyBitmapShapes BodyBitmapSizes(std::uint16_t x_extent, std::uint16_t y_extent) {
  BodyBitmapShapes shapes;
  shapes.Full = {x_extent / 8u + 1u, y_extent + 1u};
  shapes.Half = {(shapes.Full.BytesPerRow + 1) / 2, (shapes.Full.Rows + 1) / 2};
  shapes.Fifth = {(shapes.Full.BytesPerRow + 4) / 5, (shapes.Full.Rows + 4) / 5};
  return shapes;
}

// VectorList record types and the bytes that follow each type byte (a text
// adds its counted string to the fixed part).
enum class VectorType : std::uint8_t {
  kEnd = 0,
  kLine = 1,
  kCircle = 2,
  kText = 3,
  kArc = 4,
  kFill = 5,
};
constexpr std::size_t VectorFieldBytes(VectorType type) {
  switch (type) {
    case VectorType::kLine:
      return 8;
    case VectorType::kCircle:
      return 6;
    case VectorType::kText:
      return 5;  // x, y, size; the text follows
    case VectorType::kArc:
      return 14;
    case VectorType::kFill:
      return 4;
    case VectorType::kEnd:
      break;
  }
  return 0;
}

// Whether a whole counted string lies at `offset` inside `bytes`.
inline bool CountedStringFits(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return offset < bytes.size() && bytes[offset] < bytes.size() - offset;
}
// The characters of the counted string at `offset`; empty when it does not
// fit (callers that must tell the two apart check CountedStringFits).
inline std::string_view CountedStringAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (!CountedStringFits(bytes, offset)) return {};
  const std::span<const std::uint8_t> text = bytes.subspan(offset + 1, bytes[offset]);
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// The name hash: h = (13 h + c) mod 32 over the bytes of the name.
extern const std::array<std::uint8_t, 32> kHashMultiples;  // 13 i mod 32
std::uint8_t NameHash(std::string_view name);

// Chain order: a longer name is greater; names of equal length compare at
// their first differing byte. Chains run from the greatest name down.
std::strong_ordering ChainOrder(std::string_view a, std::string_view b);

// Library order key: the decimal digits of the name read as one number,
// wrapping at 32 bits.
std::uint32_t NumericKey(std::string_view name);
bool HasDigit(std::string_view name);

// The home directory rule: a name that neither starts with "\" nor has ":"
// as its second character is taken inside "Racod\".
inline constexpr std::string_view kHomeDirectory = "Racod\\";
std::string WithHomeDirectory(std::string_view name);

// The name with its extension (a "." among the last four characters of the
// last path component, and what follows) replaced by `extension`, or with
// `extension` appended when there is none: PARTS.LIB and PARTS give PARTS.BAK.
std::string ReplaceExtension(std::string_view name, std::string_view extension);
inline std::string BackupName(std::string_view name) { return ReplaceExtension(name, ".BAK"); }

}  // namespace partlib
