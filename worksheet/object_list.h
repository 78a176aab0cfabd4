// The worksheet being edited: one contiguous area of records in the memory
// arena, the header record first and an end record last.
//
// The list has no index. Records are found by walking from the first one;
// a position is the byte offset of a record from the start of the area and
// stays valid only until the next operation that moves records. The area
// grows in place by exactly what an addition needs (rounded up to a
// paragraph) and shrinks only when more than 2048 bytes are free.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "worksheet/object_records.h"

namespace worksheet {

using Position = std::uint32_t;

inline constexpr Position kHeaderPosition = 0;
// A new worksheet: the header record (338 bytes) and the end record (3).
inline constexpr std::uint32_t kHeaderRecordBytes = kRecordPrefixBytes + kHeaderDataLength;
inline constexpr std::uint32_t kNewListBytes = kHeaderRecordBytes + kRecordPrefixBytes;
static_assert(kNewListBytes == 341);
// What the area is set to for a new worksheet, and the free space beyond
// which a deletion gives memory back.
inline constexpr std::uint32_t kListStartBytes = 2048;
inline constexpr std::uint32_t kShrinkSlackBytes = 2048;
// Marked records folded into one deletion stay below this many bytes.
inline constexpr std::uint32_t kPurgeFoldLimit = 28672;

inline constexpr std::string_view kListFullMessage = "Not enough memory to add object to list";

struct ObjectList {
  std::uint16_t segment = 0;    // the area's block; 0 until the first worksheet
  std::uint32_t allocated = 0;  // bytes the area can hold
  std::uint32_t used = 0;       // bytes in use, the end record included
  Position end = 0;             // the end record
};

// Editor state that belongs to the list.
struct ListState {
  // Every change of the list or the header sets it; loading, saving and a
  // new worksheet clear it.
  bool WorksheetModified = false;
  // The record last made by Place or Get, for Repeat; cleared whenever
  // records can have moved.
  std::optional<Position> LastPlacedObject;
  // Set by every deletion and by a new worksheet; Find starts over on it.
  bool ListChanged = false;
  // The block buffer's non-empty mark (the Block commands keep it).
  bool BlockBufferFilled = false;
};

ObjectList& List();
ListState& ListFlags();

// --- reading records ---------------------------------------------------

std::uint8_t* ListBytes();
std::uint8_t FirstByte(Position position);
void SetFirstByte(Position position, std::uint8_t value);
ObjectKind KindAt(Position position);
std::uint16_t DataLength(Position position);
std::span<std::uint8_t> RecordData(Position position);
std::span<std::uint8_t> HeaderData();

// The record after it.
Position NextObject(Position position);

// --- operations ----------------------------------------------------------

// The list part of a new worksheet: a 2048-byte area (obtained the first
// time, set back to that size afterwards) holding a zeroed header and the
// end record, and the list flags of a new worksheet. Returns the DOS
// status of obtaining the area; the area is unchanged when that fails.
dos::DosStatus ResetObjectList();

// How an operation that may need more room ended.
enum class ListOutcome : std::uint8_t {
  kDone,
  // The area could not grow; the list is as it was. The command that asked
  // shows kListFullMessage and is abandoned.
  kListFull,
};

// The result of an operation that leaves a record somewhere: where, when
// it was done.
struct ListResult {
  ListOutcome outcome = ListOutcome::kDone;
  Position position = 0;  // the record; meaningful only when done

  constexpr bool Done() const { return outcome == ListOutcome::kDone; }
};

// Appends a record before the end record; sets WorksheetModified and clears
// LastPlacedObject. When the area cannot grow the result is kListFull and
// nothing is added.
ListResult AddObject(ObjectKind kind, std::span<const std::uint8_t> data);

// Grows the area to hold `bytes` bytes (rounded up to a paragraph) before a
// whole image is read into it; kListFull, and the area as it was, when it
// cannot grow. Nothing else changes.
ListOutcome ReserveList(std::uint32_t bytes);

// Removes a record and closes the gap; may give memory back.
void DeleteObject(Position position);

// Moves a record to the end of the list with a new data length; the bytes
// beyond its old length are zero. When the area cannot grow the result is
// kListFull, with the list as it was.
ListResult ResizeObject(Position position, std::uint16_t new_length);

// Recomputes `used` and `end` by walking to the first end record; false
// (and nothing changed) when no end record lies within the area.
bool RecountList();

// The recount of an image just read into the area: its records must fit
// together (the header record of its full length first, each record within
// the image, the end record of length 0 exactly at its end), and their flag
// bits are cleared on the way, so that a purge mark cannot pass for an end
// record. The part records' positions are collected on the way, for the
// part-name pass. False, with the list's count unchanged, when they do not
// fit.
bool RecountImage(std::uint32_t image_bytes, std::vector<Position>& parts);

// 1 + the highest sequence number among parts that are not Deleted or
// Retained; 1 when there are none.
std::uint16_t NextPartSequence();

// Copy-on-edit: an InBlock object stays in the block buffer, hidden, and a
// plain copy at the end of the list is edited instead (the result's
// position; the object itself when it is not in the block). Without room
// for the copy the result is kListFull and the object stays as it was.
ListResult PrepareForEdit(Position position);

// Removes every record marked with the PurgeMark.
void PurgeMarked();

// Gives the area back (tests and benchmarks; the program keeps it).
void ReleaseObjectList();

}  // namespace worksheet
