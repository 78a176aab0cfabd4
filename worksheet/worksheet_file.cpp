#include "worksheet/worksheet_file.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "worksheet/file_options.h"
#include "worksheet/part_names.h"
#include "worksheet/sheet_geometry.h"

namespace worksheet {
namespace {

constexpr std::uint8_t kReadAccess = 0;
constexpr std::uint8_t kWriteAccess = 1;
constexpr dos::DosStatus kStatusNotFound = 2;
constexpr std::uint8_t kEndKind = static_cast<std::uint8_t>(ObjectKind::kEnd);

WorksheetFileState g_files;

// Where a read takes its bytes from: an open file or bytes in memory.
// Pieces go straight to their destination; small reads (record prefixes,
// names) come through a buffer of one piece.
class FileSource {
 public:
  static FileSource Handle(std::uint16_t handle) {
    FileSource source;
    source.handle_ = handle;
    return source;
  }
  static FileSource Memory(std::span<const std::uint8_t> bytes) {
    FileSource source;
    source.memory_ = bytes;
    return source;
  }

  // Exactly `count` bytes in reads of at most one piece each; false when a
  // read fails or the file ends first.
  bool ReadPieces(std::uint8_t* into, std::uint32_t count) {
    const std::uint32_t buffered = std::min(count, Buffered());
    std::memcpy(into, buffer_.data() + next_, buffered);
    next_ += buffered;
    into += buffered;
    count -= buffered;
    while (count > 0) {
      const auto piece = static_cast<std::uint16_t>(std::min(count, kImagePieceBytes));
      if (Fetch(into, piece) != piece) return false;
      into += piece;
      count -= piece;
    }
    return true;
  }

  // Exactly `count` bytes through the buffer.
  bool Read(std::uint8_t* into, std::uint32_t count) {
    while (count > 0) {
      if (Buffered() == 0) {
        filled_ = Fetch(buffer_.data(), kImagePieceBytes);
        next_ = 0;
        if (filled_ == 0) return false;
      }
      const std::uint32_t part = std::min(count, Buffered());
      std::memcpy(into, buffer_.data() + next_, part);
      next_ += part;
      into += part;
      count -= part;
    }
    return true;
  }

 private:
  std::uint32_t Buffered() const { return filled_ - next_; }

  // One read of at most `count` bytes; what it got (0 on a failure).
  std::uint16_t Fetch(std::uint8_t* into, std::uint16_t count) {
    if (handle_ == dos::kNoHandle) {
      const auto got = static_cast<std::uint16_t>(std::min<std::size_t>(count, memory_.size()));
      std::memcpy(into, memory_.data(), got);
      memory_ = memory_.subspan(got);
      return got;
    }
    dos::DosStatus status = 0;
    const std::uint16_t got = dos::FileRead(handle_, into, count, status);
    return status == 0 ? got : 0;
  }

  std::uint16_t handle_ = dos::kNoHandle;
  std::span<const std::uint8_t> memory_;
  std::array<std::uint8_t, kImagePieceBytes> buffer_{};
  std::uint32_t filled_ = 0;
  std::uint32_t next_ = 0;
};

// Buffered writes to a file; after the first failing write nothing more is
// written.
class FileSink {
 public:
  explicit FileSink(std::uint16_t handle) : handle_(handle) {}

  void Write(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0 && ok_) {
      const std::size_t part = std::min(count, buffer_.size() - filled_);
      std::memcpy(buffer_.data() + filled_, bytes, part);
      filled_ += part;
      bytes += part;
      count -= part;
      if (filled_ == buffer_.size()) Flush();
    }
  }
  void WriteByte(std::uint8_t value) { Write(&value, 1); }

  // Everything written; false when any write stored less than asked.
  bool Finish() {
    Flush();
    return ok_;
  }

 private:
  void Flush() {
    if (!ok_ || filled_ == 0) return;
    dos::DosStatus status = 0;
    const std::uint16_t count = static_cast<std::uint16_t>(filled_);
    if (dos::FileWrite(handle_, buffer_.data(), count, status) != count || status != 0) {
      ok_ = false;
    }
    filled_ = 0;
  }

  std::uint16_t handle_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::size_t filled_ = 0;
  bool ok_ = true;
};

// --- reading -------------------------------------------------------------

// The off-sheet question's state during one read.
class OffSheetCheck {
 public:
  explicit OffSheetCheck(ReadEvents& events) : events_(events) {
    const SheetGeometry& sheet = CurrentSheet();
    sheet_ = {0, 0, sheet.MaxX, sheet.MaxY};
  }

  // Deletes the record when it lies off the sheet and the user wants such
  // objects gone; true when it was deleted.
  bool Apply(Position position) {
    if (HitTest(position, sheet_, LoadedSymbolExtents())) return false;
    switch (rule_) {
      case Rule::kDeleteAll:
        DeleteObject(position);
        return true;
      case Rule::kKeepAll:
        return false;
      case Rule::kAsk:
        break;
    }
    switch (events_.AskDeleteOffSheet()) {
      case OffSheetAnswer::kYes:
        rule_ = Rule::kDeleteAll;
        DeleteObject(position);
        return true;
      case OffSheetAnswer::kNo:
        rule_ = Rule::kKeepAll;
        return false;
      case OffSheetAnswer::kEscape:
        return false;
    }
    return false;
  }

 private:
  enum class Rule : std::uint8_t { kAsk, kDeleteAll, kKeepAll };
  ReadEvents& events_;
  HitRectangle sheet_;
  Rule rule_ = Rule::kAsk;
};

void MoveWord(std::span<std::uint8_t> data, std::size_t offset, std::int16_t by) {
  if (data.size() < offset + 2) return;
  bytes::WriteWord(data, offset, static_cast<std::uint16_t>(bytes::ReadWord(data, offset) + by));
}

void MovePoint(std::span<std::uint8_t> data, std::size_t x_offset, std::int16_t dx,
               std::int16_t dy) {
  if (data.size() < x_offset + 4) return;
  MoveWord(data, x_offset, dx);
  MoveWord(data, x_offset + 2, dy);
}

bool IsPart(Position position) { return KindAt(position) == ObjectKind::kPart; }

// Every part record from `from` on removed (their names were not resolved).
void RemoveParts(Position from) {
  for (Position p = from; p != List().end;) {
    if (IsPart(p)) {
      DeleteObject(p);
    } else {
      p = NextObject(p);
    }
  }
}

// Part records whose names are not resolved yet hold run-time fields from
// the file, which must never reach the editor: when a read is abandoned
// through an exception (the command abandoned while the off-sheet question
// is up), the parts from `first` on are removed on the way out.
class UnresolvedParts {
 public:
  explicit UnresolvedParts(Position first) : first_(first) {}
  UnresolvedParts(const UnresolvedParts&) = delete;
  UnresolvedParts& operator=(const UnresolvedParts&) = delete;
  ~UnresolvedParts() {
    if (std::uncaught_exceptions() > exceptions_) RemoveParts(first_);
  }

 private:
  Position first_;
  int exceptions_ = std::uncaught_exceptions();
};

// Reads one library name per part record, in list order: found, the part
// is tied to its library; not found, it is reported and deleted. `parts`
// holds the part records' positions (their flag bits already cleared, as
// the recount and the stream leave them) and is left holding those of the
// parts that stay, where they are now. False when a read fails.
//
// Only the parts are visited, not every record of an image of up to
// 512 KiB; a deletion moves the records after it down by its size.
bool ResolvePartNames(std::vector<Position>& parts, FileSource& source, ReadEvents& events) {
  std::uint32_t removed_bytes = 0;
  std::size_t kept = 0;
  for (const Position found_at : parts) {
    const Position p = found_at - removed_bytes;
    std::uint8_t name_length = 0;
    std::array<std::uint8_t, 255> name{};
    if (!source.Read(&name_length, 1) || !source.Read(name.data(), name_length)) return false;
    const std::string_view text(reinterpret_cast<const char*>(name.data()), name_length);
    if (ResolvePart(text, RecordData(p))) {
      parts[kept++] = p;
    } else {
      events.PartNotInLibrary(text);
      removed_bytes += kRecordPrefixBytes + DataLength(p);
      DeleteObject(p);
    }
  }
  parts.resize(kept);
  return true;
}

// Records one after another up to an end record, added with the offset;
// then the parts' names, and the parts moved. On a failure the parts among
// the added records are removed.
FileOutcome ReadRecordStream(FileSource& source, std::int16_t dx, std::int16_t dy,
                             ReadEvents& events) {
  const Position first = List().end;
  const UnresolvedParts unresolved(first);
  OffSheetCheck off_sheet(events);
  std::vector<std::uint8_t> data;
  // Records are only ever deleted right after they were added, so the
  // parts' positions stay as they were found.
  std::vector<Position> parts;
  for (;;) {
    std::array<std::uint8_t, kRecordPrefixBytes> prefix{};
    if (!source.Read(prefix.data(), kRecordPrefixBytes)) {
      RemoveParts(first);
      return FileOutcome::kReadFailed;
    }
    const std::uint8_t kind = KindOf(prefix[0]);
    if (kind == kEndKind) break;
    data.resize(bytes::ReadWord(prefix, 1));
    if (!source.Read(data.data(), static_cast<std::uint32_t>(data.size()))) {
      RemoveParts(first);
      return FileOutcome::kReadFailed;
    }
    const ListResult added = AddObject(static_cast<ObjectKind>(kind), data);
    if (!added.Done()) {
      RemoveParts(first);
      return FileOutcome::kListFull;
    }
    const std::span<std::uint8_t> record = RecordData(added.position);
    switch (static_cast<ObjectKind>(kind)) {
      case ObjectKind::kHeader:
        DeleteObject(added.position);
        continue;
      case ObjectKind::kPart:
        parts.push_back(added.position);
        continue;
      case ObjectKind::kWire:
      case ObjectKind::kBus:
      case ObjectKind::kDashedLine:
        if (record.size() >= line::kDataLength) {
          MovePoint(record, line::kX1, dx, dy);
          MovePoint(record, line::kX2, dx, dy);
        }
        break;
      case ObjectKind::kSheet:
      case ObjectKind::kJunction:
      case ObjectKind::kModulePort:
      case ObjectKind::kLabel:
      case ObjectKind::kBusEntry:
      case ObjectKind::kPower:
      case ObjectKind::kText:
        MovePoint(record, 0, dx, dy);
        break;
      default:  // kinds 12 to 14 mean nothing
        DeleteObject(added.position);
        continue;
    }
    off_sheet.Apply(added.position);
  }

  if (!ResolvePartNames(parts, source, events)) {
    RemoveParts(first);
    return FileOutcome::kReadFailed;
  }
  std::uint32_t removed_bytes = 0;
  for (const Position found_at : parts) {
    const Position p = found_at - removed_bytes;
    MovePoint(RecordData(p), part::kX, dx, dy);
    const std::uint32_t size = kRecordPrefixBytes + DataLength(p);
    if (off_sheet.Apply(p)) removed_bytes += size;
  }
  return FileOutcome::kDone;
}

FileOutcome ReadImage(FileSource& source, std::uint32_t image_bytes, ReadEvents& events) {
  if (ReserveList(image_bytes) != ListOutcome::kDone) return FileOutcome::kListFull;
  if (!source.ReadPieces(ListBytes(), image_bytes)) return FileOutcome::kReadFailed;
  std::vector<Position> parts;
  if (!RecountImage(image_bytes, parts)) return FileOutcome::kNotAWorksheet;
  return ResolvePartNames(parts, source, events) ? FileOutcome::kDone : FileOutcome::kReadFailed;
}

bool ReadHeader(FileSource& source, FileHeader& header) {
  std::array<std::uint8_t, kFileHeaderBytes> bytes{};
  if (!source.ReadPieces(bytes.data(), kFileHeaderBytes)) return false;
  std::memcpy(&header, bytes.data(), kFileHeaderBytes);
  return true;
}

FileOutcome LoadFrom(FileSource& source, ReadEvents& events, FileHeader& header) {
  if (!ReadHeader(source, header)) return FileOutcome::kReadFailed;
  if (!CheckHeader(header)) return FileOutcome::kNotAWorksheet;
  const std::uint32_t image_bytes = header.ImageSize.Value();
  if (image_bytes == 0) return ReadRecordStream(source, 0, 0, events);
  return ReadImage(source, image_bytes, events);
}

FileOutcome ImportFrom(FileSource& source, std::int16_t cx, std::int16_t cy, ReadEvents& events) {
  FileHeader header{};
  if (!ReadHeader(source, header)) return FileOutcome::kReadFailed;
  if (!CheckHeader(header)) return FileOutcome::kNotAWorksheet;
  if (header.ImageSize.Value() == 0) {
    return ReadRecordStream(source, static_cast<std::int16_t>(cx - header.X.Signed()),
                            static_cast<std::int16_t>(cy - header.Y.Signed()), events);
  }
  return ReadRecordStream(source, cx, cy, events);
}

// Opens a file for a load or import and sets the file-open mark.
std::uint16_t OpenMarked(std::string& name, dos::DosStatus& status) {
  const std::uint16_t handle = dos::FileOpen(name, kReadAccess, status);
  if (status == 0) g_files.OpenHandle = handle;
  return handle;
}

// Closes the marked file; a failing close turns a success into kCloseFailed.
FileOutcome CloseMarked(FileOutcome outcome) {
  dos::DosStatus status = 0;
  dos::FileClose(g_files.OpenHandle, status);
  g_files.OpenHandle = dos::kNoHandle;
  if (status != 0 && outcome == FileOutcome::kDone) return FileOutcome::kCloseFailed;
  return outcome;
}

// --- writing -------------------------------------------------------------

// The folder part of a DOS name: up to its last "\" or its drive's ":".
std::string FolderOf(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? std::string_view{} : name.substr(0, cut + 1));
}

// Which records a file holds (in list order, with the names of the parts
// among them).
class RecordSelection {
 public:
  virtual ~RecordSelection() = default;
  virtual bool Takes(Position position) const = 0;
};

void WriteRecord(FileSink& sink, Position position) {
  sink.WriteByte(KindOf(FirstByte(position)));
  sink.Write(ListBytes() + position + 1, kRecordPrefixBytes - 1 + DataLength(position));
}

void WriteNames(FileSink& sink, const RecordSelection& selection) {
  for (Position p = NextObject(kHeaderPosition); p != List().end; p = NextObject(p)) {
    if (!IsPart(p) || !selection.Takes(p)) continue;
    const std::string name = LibraryNameOf(RecordData(p));
    sink.WriteByte(static_cast<std::uint8_t>(name.size()));
    sink.Write(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
  }
}

void WriteEndRecord(FileSink& sink) {
  const std::array<std::uint8_t, kRecordPrefixBytes> end = {kEndRecordByte, 0, 0};
  sink.Write(end.data(), end.size());
}

class VisibleRecords final : public RecordSelection {
 public:
  bool Takes(Position position) const override { return IsVisible(FirstByte(position)); }
};

class BlockRecords final : public RecordSelection {
 public:
  explicit BlockRecords(const HitRectangle& rectangle) : rectangle_(rectangle) {}
  bool Takes(Position position) const override {
    return IsVisible(FirstByte(position)) && HitTest(position, rectangle_, LoadedSymbolExtents());
  }

 private:
  HitRectangle rectangle_;
};

// A worksheet file's bytes after the header: the image and the names.
void WriteWorksheetBody(FileSink& sink) {
  const VisibleRecords visible;
  WriteRecord(sink, kHeaderPosition);
  for (Position p = NextObject(kHeaderPosition); p != List().end; p = NextObject(p)) {
    if (visible.Takes(p)) WriteRecord(sink, p);
  }
  WriteEndRecord(sink);
  WriteNames(sink, visible);
}

std::uint32_t ImageBytes() {
  std::uint32_t total = kHeaderRecordBytes + kRecordPrefixBytes;
  for (Position p = NextObject(kHeaderPosition); p != List().end; p = NextObject(p)) {
    if (IsVisible(FirstByte(p))) total += kRecordPrefixBytes + DataLength(p);
  }
  return total;
}

FileHeader HeaderWith(std::uint32_t image_bytes, std::int16_t x, std::int16_t y,
                      std::uint16_t zoom) {
  FileHeader header{};
  header.Magic = kFileMagic;
  header.Reserved = g_files.Reserved;
  header.ImageSize.Set(image_bytes);
  header.X.Set(static_cast<std::uint16_t>(x));
  header.Y.Set(static_cast<std::uint16_t>(y));
  header.Zoom.Set(zoom);
  return header;
}

// A DOS name whose file can be written over: absent, or open for writing.
// DOS refuses to create a file over a read-only one.
bool MayReplace(std::string name) {
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileOpen(name, kReadAccess, status);
  if (status != 0) return true;
  dos::FileClose(handle, status);
  const std::uint16_t writable = dos::FileOpen(name, kWriteAccess, status);
  if (status != 0) return false;
  dos::FileClose(writable, status);
  return true;
}

// The safe write: header and body into a new temporary file beside the
// target, closed, then the backup rule, then the rename onto the target.
template <class WriteBody>
FileOutcome WriteReplacing(std::string name, const FileHeader& header, WriteBody write_body) {
  if (!WorksheetFileOptions().BackupFile && !MayReplace(name)) return FileOutcome::kCreateFailed;
  std::string temporary = FolderOf(name);
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileCreateTemporary(temporary, status);
  if (status != 0) return FileOutcome::kCreateFailed;

  FileSink sink(handle);
  sink.Write(reinterpret_cast<const std::uint8_t*>(&header), kFileHeaderBytes);
  write_body(sink);
  const bool written = sink.Finish();
  dos::FileClose(handle, status);
  FileOutcome outcome = FileOutcome::kDone;
  if (!written) {
    outcome = FileOutcome::kWriteFailed;
  } else if (status != 0) {
    outcome = FileOutcome::kCloseFailed;
  } else if (!MakeBackup(name)) {
    outcome = FileOutcome::kBackupFailed;
  } else {
    dos::FileReplace(temporary, name, status);
    if (status != 0) outcome = FileOutcome::kCreateFailed;
  }
  if (outcome != FileOutcome::kDone) dos::FileDelete(temporary, status);
  return outcome;
}

}  // namespace

bool CheckHeader(const FileHeader& header) {
  const std::uint16_t zoom = header.Zoom.Value();
  const std::uint32_t image_bytes = header.ImageSize.Value();
  if (header.Magic != kFileMagic) return false;
  if ((zoom == 0) != (image_bytes == 0)) return false;
  if (zoom != 0 && zoom != 1 && zoom != 2 && zoom != 5 && zoom != 10 && zoom != 20) return false;
  if (image_bytes > kLargestImageBytes) return false;
  return true;
}

std::string_view FileOutcomeMessage(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::kDone:
      return {};
    case FileOutcome::kNotFound:
      return kNewWorksheetNotice;
    case FileOutcome::kOpenFailed:
      return "<<<DOS Error>>> Unable to open file";
    case FileOutcome::kNotAWorksheet:
      return "<<<ERROR>>> File Is NOT a Worksheet";
    case FileOutcome::kReadFailed:
      return "<<<DOS Error>>> Unable to read file";
    case FileOutcome::kCloseFailed:
      return "<<<DOS Error>>> Unable to close file";
    case FileOutcome::kListFull:
      return kListFullMessage;
    case FileOutcome::kBackupFailed:
      return "<<<DOS Error>>>  Unable to create .BAK file";
    case FileOutcome::kCreateFailed:
      return "<<<DOS Error>>> Unable to create file";
    case FileOutcome::kWriteFailed:
      return "<<<DOS Error>>> Unable to write file";
  }
  return {};
}

WorksheetFileState& WorksheetFiles() { return g_files; }

void CloseOpenWorksheetFile() {
  if (g_files.OpenHandle == dos::kNoHandle) return;
  CloseMarked(FileOutcome::kDone);
}

FileOutcome LoadWorksheetFile(std::string name, ReadEvents& events, FileHeader& header) {
  dos::DosStatus status = 0;
  const std::uint16_t handle = OpenMarked(name, status);
  if (status == kStatusNotFound) return FileOutcome::kNotFound;
  if (status != 0) return FileOutcome::kOpenFailed;
  FileSource source = FileSource::Handle(handle);
  return CloseMarked(LoadFrom(source, events, header));
}

FileOutcome ImportFile(std::string name, std::int16_t cx, std::int16_t cy, ReadEvents& events) {
  dos::DosStatus status = 0;
  const std::uint16_t handle = OpenMarked(name, status);
  if (status != 0) return FileOutcome::kOpenFailed;
  FileSource source = FileSource::Handle(handle);
  return CloseMarked(ImportFrom(source, cx, cy, events));
}

FileOutcome LoadWorksheetBytes(std::span<const std::uint8_t> file, ReadEvents& events,
                               FileHeader& header) {
  FileSource source = FileSource::Memory(file);
  return LoadFrom(source, events, header);
}

FileOutcome ImportBytes(std::span<const std::uint8_t> file, std::int16_t cx, std::int16_t cy,
                        ReadEvents& events) {
  FileSource source = FileSource::Memory(file);
  return ImportFrom(source, cx, cy, events);
}

FileOutcome SaveWorksheetFile(std::string name, const FilePlace& place) {
  const FileHeader header = HeaderWith(ImageBytes(), place.x, place.y, place.zoom);
  const FileOutcome outcome = WriteReplacing(name, header, WriteWorksheetBody);
  if (outcome == FileOutcome::kDone) ListFlags().WorksheetModified = false;
  return outcome;
}

FileOutcome ExportBlockFile(std::string name, const HitRectangle& rectangle, std::int16_t x,
                            std::int16_t y) {
  const HitRectangle block{std::min(rectangle.xmin, rectangle.xmax),
                           std::min(rectangle.ymin, rectangle.ymax),
                           std::max(rectangle.xmin, rectangle.xmax),
                           std::max(rectangle.ymin, rectangle.ymax)};
  const BlockRecords selection(block);
  FileHeader header = HeaderWith(0, x, y, 0);
  return WriteReplacing(name, header, [&selection](FileSink& sink) {
    for (Position p = NextObject(kHeaderPosition); p != List().end; p = NextObject(p)) {
      if (selection.Takes(p)) WriteRecord(sink, p);
    }
    WriteEndRecord(sink);
    WriteNames(sink, selection);
  });
}

std::string BackupName(std::string_view name) {
  std::string backup(name);
  const std::size_t dot = backup.rfind('.');
  if (dot != std::string::npos && dot + 4 >= backup.size()) backup.resize(dot);
  return backup + ".BAK";
}

bool MakeBackup(std::string name) {
  if (!WorksheetFileOptions().BackupFile) return true;
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileOpen(name, kReadAccess, status);
  if (status != 0) return true;
  dos::FileClose(handle, status);
  std::string backup = BackupName(name);
  dos::FileDelete(backup, status);
  if (status != 0 && status != kStatusNotFound) return false;
  dos::FileRename(name, backup, status);
  return status == 0;
}

}  // namespace worksheet
