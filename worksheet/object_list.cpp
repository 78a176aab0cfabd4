#include "worksheet/object_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bytes/little_endian.h"
#include "host/memory_arena.h"

namespace worksheet {
namespace {

ObjectList g_list;
ListState g_flags;

constexpr std::uint32_t kParagraphBytes = 16;
constexpr std::uint32_t kMostParagraphs = 0xFFFF;

std::uint32_t RecordBytes(Position position) { return kRecordPrefixBytes + DataLength(position); }

// The whole area as bytes.
std::span<std::uint8_t> AreaBytes() { return {ListBytes(), g_list.allocated}; }

void WriteRecordPrefix(Position position, std::uint8_t first_byte, std::uint16_t length) {
  const std::span<std::uint8_t> area = AreaBytes();
  area[position] = first_byte;
  bytes::WriteWord(area, position + 1, length);
}

// Sets the area to a number of paragraphs in place; on refusal the area
// keeps its size. Returns whether the area now has that size.
bool ResizeArea(std::uint32_t paragraphs) {
  if (paragraphs > kMostParagraphs) return false;
  dos::DosStatus status = 0;
  dos::MemResize(g_list.segment, static_cast<std::uint16_t>(paragraphs), status);
  if (status != 0) return false;
  g_list.allocated = paragraphs * kParagraphBytes;
  return true;
}

// Makes room for `needed` bytes in use, growing to exactly that rounded up
// to a paragraph. False when the area cannot grow.
[[nodiscard]] bool EnsureRoom(std::uint32_t needed) {
  if (needed <= g_list.allocated) return true;
  return ResizeArea((needed + kParagraphBytes - 1) / kParagraphBytes);
}

constexpr ListResult kListFullResult{ListOutcome::kListFull, 0};

// Gives memory back when more than 2048 bytes are free: the area is cut to
// the bytes in use plus 63, rounded down to a paragraph. A refused shrink
// leaves the area as it was.
void ShrinkIfSlack() {
  if (g_list.allocated - g_list.used > kShrinkSlackBytes) {
    ResizeArea((g_list.used + 63) / kParagraphBytes);
  }
}

// Removes the record's bytes and closes the gap; no flags, no shrink.
void CutRecord(Position position) {
  const std::uint32_t size = RecordBytes(position);
  std::uint8_t* bytes = ListBytes();
  std::memmove(bytes + position, bytes + position + size, g_list.used - position - size);
  g_list.used -= size;
  g_list.end -= size;
}

// Writes a record over the end record and a new end record after it.
Position AppendRecord(std::uint8_t kind, std::span<const std::uint8_t> data) {
  const Position position = g_list.end;
  const std::uint16_t length = static_cast<std::uint16_t>(data.size());
  WriteRecordPrefix(position, kind, length);
  if (!data.empty()) std::memcpy(ListBytes() + position + kRecordPrefixBytes, data.data(), length);
  g_list.end = position + kRecordPrefixBytes + length;
  WriteRecordPrefix(g_list.end, kEndRecordByte, 0);
  g_list.used += kRecordPrefixBytes + length;
  return position;
}

}  // namespace

ObjectList& List() { return g_list; }
ListState& ListFlags() { return g_flags; }

std::uint8_t* ListBytes() { return host::ArenaAddress(g_list.segment); }
std::uint8_t FirstByte(Position position) { return ListBytes()[position]; }
void SetFirstByte(Position position, std::uint8_t value) { ListBytes()[position] = value; }
ObjectKind KindAt(Position position) {
  return static_cast<ObjectKind>(KindOf(FirstByte(position)));
}
std::uint16_t DataLength(Position position) { return bytes::ReadWord(AreaBytes(), position + 1); }

std::span<std::uint8_t> RecordData(Position position) {
  return {ListBytes() + position + kRecordPrefixBytes, DataLength(position)};
}

std::span<std::uint8_t> HeaderData() { return RecordData(kHeaderPosition); }

Position NextObject(Position position) { return position + RecordBytes(position); }

dos::DosStatus ResetObjectList() {
  constexpr std::uint16_t kStartParagraphs = kListStartBytes / kParagraphBytes;
  dos::DosStatus status = 0;
  if (g_list.segment == 0) {
    const std::uint16_t segment = dos::MemAlloc(kStartParagraphs, status);
    if (status != 0) return status;
    g_list.segment = segment;
    g_list.allocated = kListStartBytes;
  } else {
    // Normally a shrink; an area that had shrunk below 2048 bytes grows back
    // if it can and otherwise keeps its size, which always holds a new list.
    ResizeArea(kStartParagraphs);
  }
  std::memset(ListBytes(), 0, kHeaderRecordBytes);
  WriteRecordPrefix(kHeaderPosition, static_cast<std::uint8_t>(ObjectKind::kHeader),
                    kHeaderDataLength);
  WriteRecordPrefix(kHeaderRecordBytes, kEndRecordByte, 0);
  RecountList();

  g_flags.WorksheetModified = false;
  g_flags.BlockBufferFilled = false;
  g_flags.ListChanged = true;
  g_flags.LastPlacedObject.reset();
  return 0;
}

ListResult AddObject(ObjectKind kind, std::span<const std::uint8_t> data) {
  // A record's length is a 16-bit field.
  data = data.first(std::min<std::size_t>(data.size(), 0xFFFF));
  if (!EnsureRoom(g_list.used + static_cast<std::uint32_t>(data.size()) + kRecordPrefixBytes)) {
    return kListFullResult;
  }
  g_flags.LastPlacedObject.reset();
  const Position position = AppendRecord(static_cast<std::uint8_t>(kind), data);
  g_flags.WorksheetModified = true;
  return {ListOutcome::kDone, position};
}

ListOutcome ReserveList(std::uint32_t bytes) {
  return EnsureRoom(bytes) ? ListOutcome::kDone : ListOutcome::kListFull;
}

void DeleteObject(Position position) {
  CutRecord(position);
  ShrinkIfSlack();
  g_flags.WorksheetModified = true;
  g_flags.ListChanged = true;
  g_flags.LastPlacedObject.reset();
}

ListResult ResizeObject(Position position, std::uint16_t new_length) {
  const std::uint16_t old_length = DataLength(position);
  // Room is made before anything moves, so that a refusal loses nothing.
  if (!EnsureRoom(g_list.used - old_length + new_length)) return kListFullResult;

  const std::uint8_t kind = KindOf(FirstByte(position));
  std::vector<std::uint8_t> scratch(new_length, 0);
  std::memcpy(scratch.data(), ListBytes() + position + kRecordPrefixBytes,
              std::min(old_length, new_length));
  CutRecord(position);
  const Position moved = AppendRecord(kind, scratch);
  ShrinkIfSlack();
  g_flags.WorksheetModified = true;
  g_flags.ListChanged = true;
  g_flags.LastPlacedObject.reset();
  return {ListOutcome::kDone, moved};
}

bool RecountList() {
  const std::span<const std::uint8_t> area = AreaBytes();
  Position position = 0;
  while (position + kRecordPrefixBytes <= g_list.allocated) {
    if (IsEndRecord(area[position])) {
      g_list.end = position;
      g_list.used = position + kRecordPrefixBytes;
      return true;
    }
    position += kRecordPrefixBytes + bytes::ReadWord(area, position + 1);
  }
  return false;
}

bool RecountImage(std::uint32_t image_bytes, std::vector<Position>& parts) {
  constexpr auto kPartKind = static_cast<std::uint8_t>(ObjectKind::kPart);
  if (image_bytes < kNewListBytes || image_bytes > g_list.allocated) return false;
  std::uint8_t* const image = ListBytes();
  if (KindOf(image[0]) != static_cast<std::uint8_t>(ObjectKind::kHeader) ||
      (image[1] | image[2] << 8) != kHeaderDataLength) {
    return false;
  }
  std::uint32_t position = 0;
  for (;;) {
    if (position + kRecordPrefixBytes > image_bytes) return false;
    image[position] = KindOf(image[position]);
    const std::uint32_t length = image[position + 1] | (std::uint32_t{image[position + 2]} << 8);
    if (image[position] == kPartKind) parts.push_back(position);
    if (image[position] == kEndRecordByte) {
      if (length != 0 || position + kRecordPrefixBytes != image_bytes) return false;
      g_list.end = position;
      g_list.used = image_bytes;
      return true;
    }
    position += kRecordPrefixBytes + length;
  }
}

std::uint16_t NextPartSequence() {
  std::uint16_t highest = 0;
  for (Position p = NextObject(kHeaderPosition); p != g_list.end; p = NextObject(p)) {
    const std::uint8_t first = FirstByte(p);
    if (KindOf(first) != static_cast<std::uint8_t>(ObjectKind::kPart) || !IsVisible(first)) {
      continue;
    }
    const std::span<const std::uint8_t> data = RecordData(p);
    if (data.size() < part::kSequence + 2) continue;
    highest = std::max(highest, bytes::ReadWord(data, part::kSequence));
  }
  return static_cast<std::uint16_t>(highest + 1);
}

ListResult PrepareForEdit(Position position) {
  const std::uint8_t first = FirstByte(position);
  if ((first & kInBlock) == 0) return {ListOutcome::kDone, position};
  // The copy is made before the original is hidden: if the list cannot grow
  // the object stays as it was.
  const std::vector<std::uint8_t> data(RecordData(position).begin(), RecordData(position).end());
  const ListResult copy = AddObject(static_cast<ObjectKind>(KindOf(first)), data);
  if (!copy.Done()) return copy;
  SetFirstByte(position, static_cast<std::uint8_t>(KindOf(first) | kInBlock | kRetained));
  return copy;
}

void PurgeMarked() {
  Position position = 0;
  while (position != g_list.end) {
    if (FirstByte(position) != kPurgeMark) {
      position = NextObject(position);
      continue;
    }
    std::uint32_t combined = RecordBytes(position);
    Position next = position + combined;
    while (next != g_list.end && FirstByte(next) == kPurgeMark &&
           combined + RecordBytes(next) < kPurgeFoldLimit) {
      combined += RecordBytes(next);
      next += RecordBytes(next);
    }
    bytes::WriteWord(AreaBytes(), position + 1,
                     static_cast<std::uint16_t>(combined - kRecordPrefixBytes));
    DeleteObject(position);
  }
}

void ReleaseObjectList() {
  if (g_list.segment != 0) {
    dos::DosStatus status = 0;
    dos::MemFree(g_list.segment, status);
  }
  g_list = {};
  g_flags = {};
}

}  // namespace worksheet
