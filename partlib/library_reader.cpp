/*
 * Reads a library, from a DOS file or from bytes in memory, into the PartLibrary tables. The
 * 27-byte header is checked first. The sections then follow in file order, each either counted (a
 * length word bounded by its table, then that many bytes) or of fixed size. Once one section
 * fails, every later read is skipped, so the report names the first failure. After every section
 * is read, a safety-depth damage check runs, and only a library that passes it is marked loaded.
 * Any other outcome clears the tables, unless kKeep was asked for and every section arrived.
 */
#include "partlib/library_reader.h"

#include <algorithm>
#include <cstring>

namespace partlib {

// memory_ stays empty, so reads go through the handle.
SectionSource SectionSource::File(std::uint16_t handle) {
  SectionSource source;
  source.handle_ = handle;
  return source;
}

SectionSource SectionSource::Memory(std::span<const std::uint8_t> bytes) {
  SectionSource source;
  source.memory_ = bytes;
  return source;
}

std::uint16_t SectionSource::Read(std::span<std::uint8_t> into, dos::DosStatus& status) {
  status = 0;
  if (into.empty()) return 0;
  if (handle_ != dos::kNoHandle) {
    return dos::FileRead(handle_, into.data(), static_cast<std::uint16_t>(into.size()), status);
  }
  // Copies what is left, so a short count tells the caller the image has ended, as it would for a
  // file. Because count never exceeds what remains, position_ never passes the end.
  const std::size_t count = std::min(into.size(), memory_.size() - position_);
  if (count > 0) std::memcpy(into.data(), memory_.subspan(position_, count).data(), count);
  position_ += count;
  return static_cast<std::uint16_t>(count);
}

std::size_t SectionSource::Remaining() const {
  // Only images report leftover bytes; a file always gives 0.
  return handle_ != dos::kNoHandle ? 0 : memory_.size() - position_;
}

ReadFailure ReadLibraryHeader(SectionSource& source, dos::DosStatus& status) {
  std::array<std::uint8_t, sizeof(LibraryHeader)> bytes{};
  const std::uint16_t count = source.Read(bytes, status);
  if (status != 0) return ReadFailure::kReadFailed;
  // A file shorter than the header cannot hold the magic.
  if (count < bytes.size()) return ReadFailure::kNotLibrary;
  const auto header = LoadRecord<LibraryHeader>(bytes, 0);
  if (header.Magic != kLibraryMagic) return ReadFailure::kNotLibrary;
  // The revision is compared only after the magic matches, so a file that is not a library is
  // never reported as a revision mismatch.
  if (header.LibraryRevision.Value() != kLibraryRevision) return ReadFailure::kRevisionMismatch;
  return ReadFailure::kNone;
}

ReadFailure ReadFixedSection(SectionSource& source, std::span<std::uint8_t> table,
                             dos::DosStatus& status) {
  const std::uint16_t count = source.Read(table, status);
  if (status != 0) return ReadFailure::kReadFailed;
  // A short count with status 0 means the source ran out inside this section.
  return count == table.size() ? ReadFailure::kNone : ReadFailure::kEndsEarly;
}

ReadFailure ReadSectionLength(SectionSource& source, std::size_t capacity, std::uint16_t& length,
                              dos::DosStatus& status) {
  std::array<std::uint8_t, 2> word{};
  const ReadFailure failure = ReadFixedSection(source, word, status);
  if (failure != ReadFailure::kNone) return failure;
  length = ReadWord(word, 0);
  // For example, a symbol space length of 65521 against a 65520-byte table fails here, before any
  // of its bytes are read.
  return length <= capacity ? ReadFailure::kNone : ReadFailure::kBeyondCapacity;
}

namespace {

const char* SectionName(int section) {
  switch (section) {
    case 2:
      return "directory";
    case 4:
      return "name pool";
    case 6:
      return "name hash table";
    case 7:
      return "prefix table";
    case 8:
      return "shorthand table";
    case 9:
      return "symbol space";
    case 11:
      return "body space";
    case 13:
      return "vector space";
    case 15:
      return "sheet-path index";
    case 16:
      return "sheet-path pool";
    default:
      return "file";
  }
}

// Only kEndsEarly and kBeyondCapacity get a detail here; any other failure leaves detail as the
// caller set it.
ReadFailure Fail(ReadReport& report, ReadFailure failure, int section) {
  report.failure = failure;
  if (failure == ReadFailure::kEndsEarly) {
    report.detail = std::string("the file ends inside the ") + SectionName(section);
  } else if (failure == ReadFailure::kBeyondCapacity) {
    report.detail = std::string("the ") + SectionName(section) + " is longer than its table";
  }
  return failure;
}

// Sections 2 to 17 into the tables, then the damage checks.
// Returns whether every section was read (the tables then hold the whole
// file, loaded or not).
bool ReadSections(SectionSource& source, PartLibrary& library, ReadReport& report) {
  dos::DosStatus& status = report.status;
  ReadFailure failure = ReadFailure::kNone;
  // The length is stored only when the whole section arrived, so a failed section leaves the
  // library's length as it was.
  const auto counted = [&](int section, std::span<std::uint8_t> table, std::uint16_t& length) {
    if (failure != ReadFailure::kNone) return;
    std::uint16_t declared = 0;
    failure = ReadSectionLength(source, table.size(), declared, status);
    if (failure == ReadFailure::kNone)
      failure = ReadFixedSection(source, table.first(declared), status);
    if (failure != ReadFailure::kNone) {
      Fail(report, failure, section);
      return;
    }
    length = declared;
  };
  const auto fixed = [&](int section, std::span<std::uint8_t> table) {
    if (failure != ReadFailure::kNone) return;
    failure = ReadFixedSection(source, table, status);
    if (failure != ReadFailure::kNone) Fail(report, failure, section);
  };

  std::uint16_t directory_length = 0;
  counted(2, library.directory, directory_length);
  // A 20-byte directory would hold two and a half entries and fails here. Setting failure also
  // skips every later section.
  if (failure == ReadFailure::kNone && directory_length % kEntryBytes != 0) {
    failure = ReadFailure::kDamaged;
    report.failure = failure;
    report.detail = "the directory length is not a multiple of 8";
  }
  // Failing here means the remaining sections are never read, so even kKeep cannot keep these
  // tables.
  if (failure == ReadFailure::kNone && directory_length == 0) {
    failure = ReadFailure::kDamaged;
    report.failure = failure;
    report.detail = "the directory has no sentinel entry";
  }
  // The sheet-path index holds one word per entry, so 10 entries read 20 bytes of it.
  const auto entries = static_cast<std::uint16_t>(directory_length / kEntryBytes);
  counted(4, library.name_pool, library.name_pool_length);
  fixed(6, library.name_hash_table);
  fixed(7, library.prefix_table);
  fixed(8, library.shorthand_table);
  counted(9, library.symbol_space, library.symbol_space_used);
  counted(11, library.body_space, library.body_space_used);
  counted(13, library.vector_space, library.vector_space_used);
  fixed(15, library.sheet_path_index.first(std::size_t{entries} * 2));
  counted(16, library.sheet_path_pool, library.sheet_path_pool_length);
  if (failure != ReadFailure::kNone) return false;

  // Recorded before the check, so the count is reported whether or not damage is found.
  report.trailing_bytes = source.Remaining();
  library.entry_count = entries;
  // kSafety stops at the first damage, so at most one finding explains the refusal.
  const CheckReport check = CheckLibrary(ViewOf(library), CheckDepth::kSafety);
  if (check.damaged) {
    report.failure = ReadFailure::kDamaged;
    report.detail = check.findings.empty() ? std::string("damaged") : check.findings.front().text;
    // True because every section was read: ReadFrom may still keep these tables, while loaded
    // stays false.
    return true;
  }
  // The index beyond N stays FFFFh, as inserting names expects.
  std::fill(library.sheet_path_index.begin() + std::size_t{entries} * 2,
            library.sheet_path_index.end(), std::uint8_t{0xFF});
  library.loaded = true;
  // Prefixes are counted only for a library that passed the check.
  library.defined_prefixes = CountDefinedPrefixes(library);
  return true;
}

void ReadFrom(SectionSource& source, PartLibrary& library, ReadReport& report,
              DamagedTables damaged) {
  const ReadFailure header = ReadLibraryHeader(source, report.status);
  // The header failure returns before any section is read; both callers have already cleared the
  // library.
  if (header != ReadFailure::kNone) {
    report.failure = header;
    return;
  }
  const bool complete = ReadSections(source, library, report);
  // Whatever was read before a failure is not left behind: the tables would
  // hold a library that is neither the file's nor empty.
  const bool keep = complete && damaged == DamagedTables::kKeep;
  if (!library.loaded && !keep) ClearLibrary(library);
  // True only for tables that were kept but not loaded; a successful read leaves it false.
  report.damaged_tables_kept = !library.loaded && keep;
}

}  // namespace

ReadReport ReadLibrary(PartLibrary& library, std::string name) {
  ReadReport report;
  // The name is stored before the library is cleared, so an empty name still yields the unnamed,
  // empty library.
  library.name = name;
  ClearLibrary(library);
  if (name.empty()) {
    report.failure = ReadFailure::kUnnamed;
    return report;
  }
  // The home directory rule changes only the path opened; library.name keeps the name as given.
  std::string path = WithHomeDirectory(name);
  const std::uint16_t handle = dos::FileOpen(path, 0, report.status);
  if (report.status != 0) {
    report.failure = ReadFailure::kOpenFailed;
    library.name.clear();
    return report;
  }
  SectionSource source = SectionSource::File(handle);
  // File reads always clear damaged tables; only images can keep them.
  ReadFrom(source, library, report, DamagedTables::kClear);
  dos::DosStatus close_status = 0;
  // The file is closed even after a failed read. A failed close clears the name and the library
  // even when the read itself succeeded.
  dos::FileClose(handle, close_status);
  if (close_status != 0) {
    report.close_failed = true;
    library.name.clear();
    ClearLibrary(library);
  }
  return report;
}

ReadReport ReadLibraryImage(PartLibrary& library, std::span<const std::uint8_t> bytes,
                            DamagedTables damaged) {
  ReadReport report;
  // Unlike a file read, the library's name is left untouched.
  ClearLibrary(library);
  SectionSource source = SectionSource::Memory(bytes);
  ReadFrom(source, library, report, damaged);
  return report;
}

std::vector<std::string_view> ReadMessages(const ReadReport& report) {
  std::vector<std::string_view> messages;
  // detail is not part of these messages; the tool prints it separately. kBeyondCapacity and
  // kDamaged share one message.
  switch (report.failure) {
    case ReadFailure::kOpenFailed:
      messages.push_back("<<<DOS Error>>> Unable to open file");
      break;
    case ReadFailure::kNotLibrary:
      messages.push_back("<<<DOS Error>>> File is NOT Library");
      break;
    case ReadFailure::kRevisionMismatch:
      messages.push_back("<<<ERROR>>> Library REVISION mismatch");
      break;
    case ReadFailure::kEndsEarly:
      messages.push_back("<<<ERROR>>> Library file is incomplete");
      break;
    case ReadFailure::kBeyondCapacity:
    case ReadFailure::kDamaged:
      messages.push_back("<<<ERROR>>> Library file is damaged");
      break;
    case ReadFailure::kNone:
    case ReadFailure::kUnnamed:
    case ReadFailure::kReadFailed:
      break;
  }
  // A close failure is appended after any read message.
  if (report.close_failed) messages.push_back("<<<DOS Error>>> Unable to close file");
  return messages;
}

}  // namespace partlib
