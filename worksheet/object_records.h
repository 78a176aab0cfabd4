// The records of a worksheet's object list, byte for byte.
//
// Every object is one record: a first byte holding the kind (bits 0-3) and
// the state flags (bits 4-7), a little-endian 16-bit data length L, then L
// bytes laid out per kind. The same bytes are the object image of a
// worksheet file, so every offset below is a storage format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "bytes/little_endian.h"

namespace worksheet {

enum class ObjectKind : std::uint8_t {
  kHeader = 0,
  kSheet = 1,
  kPart = 2,
  kWire = 3,
  kBus = 4,
  kJunction = 5,
  kModulePort = 6,
  kLabel = 7,
  kBusEntry = 8,
  kDashedLine = 9,
  kPower = 10,
  kText = 11,
  kEnd = 15,
};

inline constexpr std::uint8_t kKindMask = 0x0F;
// State flags of the first byte; they exist only in memory.
inline constexpr std::uint8_t kInBlock = 0x10;
inline constexpr std::uint8_t kDeleted = 0x20;
inline constexpr std::uint8_t kRetained = 0x40;
// The whole first byte of a record that the next purge removes.
inline constexpr std::uint8_t kPurgeMark = 0x8F;
inline constexpr std::uint8_t kEndRecordByte = 0x0F;

// First byte and length word.
inline constexpr std::uint32_t kRecordPrefixBytes = 3;

constexpr std::uint8_t KindOf(std::uint8_t first_byte) { return first_byte & kKindMask; }
// Shown, hit, searched and edited: neither Deleted nor Retained.
constexpr bool IsVisible(std::uint8_t first_byte) {
  return (first_byte & (kDeleted | kRetained)) == 0;
}
// The list ends at a record of kind 15 that is not marked for purging.
constexpr bool IsEndRecord(std::uint8_t first_byte) {
  return KindOf(first_byte) == static_cast<std::uint8_t>(ObjectKind::kEnd) &&
         first_byte != kPurgeMark;
}

// Kind names of kinds 1 to 11 as menus show them, 11 characters each.
inline constexpr std::array<std::string_view, 12> kKindNames = {
    "",
    "Sheet      ",
    "Part       ",
    "Wire       ",
    "Bus        ",
    "Junction   ",
    "Module Port",
    "Label      ",
    "Entry      ",
    "Dashed Line",
    "Power      ",
    "Text       ",
};

// Little-endian fields come from the shared toolkit.
using bytes::LeWord;

// --- the header record (kind 0) --------------------------------------------

// A counted string in a fixed slot: a length byte and room for Capacity
// characters.
template <std::size_t Capacity>
struct CountedSlot {
  std::uint8_t length;
  std::array<std::uint8_t, Capacity> text;
};

// The data of the WorksheetHeader record, always the first record.
struct WorksheetHeaderData {
  LeWord SheetNumber;              // 0: shown in the title block; 0 = not shown
  LeWord SheetCount;               // 2: number of sheets; 0 = not shown
  std::uint8_t SizeByte;           // 4: bits 0-6 size 0-4 (A-E); bit 7 title block not drawn
  CountedSlot<18> Date;            // 5
  CountedSlot<36> DocumentNumber;  // 24
  CountedSlot<3> RevisionCode;     // 61
  CountedSlot<44> Title;           // 65
  CountedSlot<44> Organization;    // 110
  std::array<CountedSlot<44>, 4> Address;  // 155, 200, 245, 290: 1st to 4th line
};
static_assert(sizeof(WorksheetHeaderData) == 335);
static_assert(offsetof(WorksheetHeaderData, Date) == 5);
static_assert(offsetof(WorksheetHeaderData, DocumentNumber) == 24);
static_assert(offsetof(WorksheetHeaderData, RevisionCode) == 61);
static_assert(offsetof(WorksheetHeaderData, Title) == 65);
static_assert(offsetof(WorksheetHeaderData, Organization) == 110);
static_assert(offsetof(WorksheetHeaderData, Address) == 155);

inline constexpr std::uint16_t kHeaderDataLength = sizeof(WorksheetHeaderData);
inline constexpr std::uint8_t kSizeMask = 0x7F;
inline constexpr std::uint8_t kNoTitleBlock = 0x80;
inline constexpr std::uint8_t kDateLength = 18;

// Header texts by their data offset and capacity.
struct HeaderText {
  std::size_t offset;
  std::uint8_t capacity;
};
inline constexpr HeaderText kHeaderDate{offsetof(WorksheetHeaderData, Date), 18};
inline constexpr HeaderText kHeaderDocumentNumber{offsetof(WorksheetHeaderData, DocumentNumber),
                                                  36};
inline constexpr HeaderText kHeaderRevisionCode{offsetof(WorksheetHeaderData, RevisionCode), 3};
inline constexpr HeaderText kHeaderTitle{offsetof(WorksheetHeaderData, Title), 44};
inline constexpr HeaderText kHeaderOrganization{offsetof(WorksheetHeaderData, Organization), 44};
constexpr HeaderText HeaderAddress(std::size_t line_index) {  // 0 = 1st line
  return {offsetof(WorksheetHeaderData, Address) + line_index * sizeof(CountedSlot<44>), 44};
}
inline constexpr std::size_t kHeaderSheetNumber = offsetof(WorksheetHeaderData, SheetNumber);
inline constexpr std::size_t kHeaderSheetCount = offsetof(WorksheetHeaderData, SheetCount);
inline constexpr std::size_t kHeaderSizeByte = offsetof(WorksheetHeaderData, SizeByte);

// The text of a header slot. A length byte beyond the slot's capacity (only
// a damaged file can hold one) is read as the capacity, so that nothing
// beyond the slot is ever taken for text.
std::string_view HeaderTextOf(const std::uint8_t* header_data, HeaderText field);
// Stores a text, cut to the slot's capacity.
void SetHeaderText(std::uint8_t* header_data, HeaderText field, std::string_view text);

// --- the other kinds: their fixed fields -----------------------------------

// Each kind's data starts with fixed fields, mirrored byte for byte by a
// struct of little-endian words and bytes; counted strings and lists may
// follow. The offsets in the namespaces are those of the struct's fields.

// The fixed fields of a record's data, copied out; nothing when the data is
// shorter than they are.
template <class Fields>
std::optional<Fields> FieldsOf(std::span<const std::uint8_t> data) {
  if (data.size() < sizeof(Fields)) return std::nullopt;
  return bytes::LoadRecord<Fields>(data, 0);
}

// Sheet (kind 1): the file name (a counted string) and the net entries
// follow.
struct SheetFields {
  LeWord X;
  LeWord Y;
  LeWord Width;
  LeWord Height;
  std::uint8_t NetCount;
};
static_assert(sizeof(SheetFields) == 9);
// A net entry of a sheet: its name (a counted string) follows.
struct NetEntryFields {
  LeWord TextDx;
  LeWord TextDy;
  std::uint8_t NetType;
};
static_assert(sizeof(NetEntryFields) == 5);
namespace sheet {
inline constexpr std::size_t kX = offsetof(SheetFields, X), kY = offsetof(SheetFields, Y),
                             kWidth = offsetof(SheetFields, Width),
                             kHeight = offsetof(SheetFields, Height),
                             kNetCount = offsetof(SheetFields, NetCount),
                             kFileName = sizeof(SheetFields);
// NetEntry, relative to its start.
inline constexpr std::size_t kNetTextDx = offsetof(NetEntryFields, TextDx),
                             kNetTextDy = offsetof(NetEntryFields, TextDy),
                             kNetType = offsetof(NetEntryFields, NetType),
                             kNetName = sizeof(NetEntryFields);
}  // namespace sheet

// Part (kind 2): the reference, the value and the fields (counted strings)
// follow.
struct PartFields {
  LeWord X;
  LeWord Y;
  LeWord ReferenceDx;
  LeWord ReferenceDy;
  LeWord ValueDx;
  LeWord ValueDy;
  LeWord PlacementFlags;
  std::uint8_t Library;  // load order of the part's library
  std::uint8_t Prefix;   // prefix slot, FFh for none
  LeWord Entry;          // directory entry in that library
  std::array<std::uint8_t, 4> SymbolReference;
  LeWord Sequence;
};
static_assert(sizeof(PartFields) == 24);
namespace part {
inline constexpr std::size_t kX = offsetof(PartFields, X), kY = offsetof(PartFields, Y),
                             kReferenceDx = offsetof(PartFields, ReferenceDx),
                             kReferenceDy = offsetof(PartFields, ReferenceDy),
                             kValueDx = offsetof(PartFields, ValueDx),
                             kValueDy = offsetof(PartFields, ValueDy),
                             kPlacementFlags = offsetof(PartFields, PlacementFlags),
                             kLibrary = offsetof(PartFields, Library),
                             kPrefix = offsetof(PartFields, Prefix),
                             kEntry = offsetof(PartFields, Entry),
                             kSymbolReference = offsetof(PartFields, SymbolReference),
                             kSequence = offsetof(PartFields, Sequence),
                             kReference = sizeof(PartFields);
static_assert(kPlacementFlags == 12 && kLibrary == 14 && kEntry == 16 && kSequence == 22);
inline constexpr std::uint16_t kDeviceMask = 0x001F;
inline constexpr unsigned kRotationShift = 5;
inline constexpr std::uint16_t kMirrored = 0x0080;
inline constexpr std::uint16_t kConvertShown = 0x0100;
inline constexpr std::uint16_t kReferenceHidden = 0x0200;
inline constexpr std::uint16_t kValueHidden = 0x0400;
inline constexpr std::uint16_t kFieldsPresent = 0x4000;
inline constexpr std::uint16_t kDeviceLettered = 0x8000;
inline constexpr std::size_t kFieldCount = 8;
}  // namespace part

// Wire, bus, dashed line (kinds 3, 4, 9): the whole data.
struct LineFields {
  LeWord X1;
  LeWord Y1;
  LeWord X2;
  LeWord Y2;
};
static_assert(sizeof(LineFields) == 8);
namespace line {
inline constexpr std::size_t kX1 = offsetof(LineFields, X1), kY1 = offsetof(LineFields, Y1),
                             kX2 = offsetof(LineFields, X2), kY2 = offsetof(LineFields, Y2);
inline constexpr std::uint16_t kDataLength = sizeof(LineFields);
}  // namespace line

// Junction (kind 5): the whole data.
struct JunctionFields {
  LeWord X;
  LeWord Y;
};
static_assert(sizeof(JunctionFields) == 4);
namespace junction {
inline constexpr std::size_t kX = offsetof(JunctionFields, X), kY = offsetof(JunctionFields, Y);
inline constexpr std::uint16_t kDataLength = sizeof(JunctionFields);
}  // namespace junction

// Module port (kind 6): the name (a counted string) follows.
struct PortFields {
  LeWord X;
  LeWord Y;
  LeWord Shape;  // length and the bits below
};
static_assert(sizeof(PortFields) == 6);
namespace port {
inline constexpr std::size_t kX = offsetof(PortFields, X), kY = offsetof(PortFields, Y),
                             kShape = offsetof(PortFields, Shape), kName = sizeof(PortFields);
inline constexpr std::uint16_t kLengthMask = 0x0FFF;
inline constexpr std::uint16_t kLeftPointing = 0x1000;
inline constexpr std::uint16_t kRightPointing = 0x2000;
inline constexpr std::uint16_t kOutput = 0x4000;
inline constexpr std::uint16_t kInput = 0x8000;
}  // namespace port

// Label and text (kinds 7, 11): the sign of Size gives the direction; the
// text (a counted string) follows.
struct TextFields {
  LeWord X;
  LeWord Y;
  LeWord Size;
};
static_assert(sizeof(TextFields) == 6);
namespace text {
inline constexpr std::size_t kX = offsetof(TextFields, X), kY = offsetof(TextFields, Y),
                             kSize = offsetof(TextFields, Size), kText = sizeof(TextFields);
}  // namespace text

// Bus entry (kind 8): the whole data.
struct EntryFields {
  LeWord X;
  LeWord Y;
  std::uint8_t Style;
};
static_assert(sizeof(EntryFields) == 5);
namespace entry {
inline constexpr std::size_t kX = offsetof(EntryFields, X), kY = offsetof(EntryFields, Y),
                             kStyle = offsetof(EntryFields, Style);
inline constexpr std::uint16_t kDataLength = sizeof(EntryFields);
inline constexpr std::uint8_t kBackslash = 0x01;  // clear: "/" down-left; set: "\" up-left
inline constexpr std::uint8_t kBusEntry = 0x02;
}  // namespace entry

// Power symbol (kind 10): the value (a counted string) follows.
struct PowerFields {
  LeWord X;
  LeWord Y;
  std::uint8_t Style;
};
static_assert(sizeof(PowerFields) == 5);
namespace power {
inline constexpr std::size_t kX = offsetof(PowerFields, X), kY = offsetof(PowerFields, Y),
                             kStyle = offsetof(PowerFields, Style), kValue = sizeof(PowerFields);
inline constexpr unsigned kSideShift = 2;
enum class Side : std::uint8_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
}  // namespace power

// A counted string inside a record's data, bounded by the data: nothing
// when its length byte would run past the end of the record.
struct CountedText {
  bool present = false;
  std::string_view text;
  std::size_t next = 0;  // data offset just after the string
};
CountedText CountedTextAt(std::span<const std::uint8_t> data, std::size_t offset);

}  // namespace worksheet
