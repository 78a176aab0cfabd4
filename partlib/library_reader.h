// Reading a library file into the library editor's tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "partlib/library_check.h"
#include "partlib/part_library.h"

namespace partlib {

// Where sections come from: an open DOS file, or bytes in memory (the tool
// and fuzzing).
class SectionSource {
 public:
  static SectionSource File(std::uint16_t handle);
  static SectionSource Memory(std::span<const std::uint8_t> bytes);

  // Reads up to `count` bytes; returns how many arrived. A DOS failure sets
  // `status`; a short count with status 0 means the file has ended.
  std::uint16_t Read(std::span<std::uint8_t> into, dos::DosStatus& status);
  // Bytes after the last section (memory only; 0 for files).
  std::size_t Remaining() const;

 private:
  std::uint16_t handle_ = dos::kNoHandle;
  std::span<const std::uint8_t> memory_;
  std::size_t position_ = 0;
};

enum class ReadFailure : std::uint8_t {
  kNone,
  kUnnamed,           // an empty name: the result is an empty, unnamed library
  kOpenFailed,        // "<<<DOS Error>>> Unable to open file"
  kNotLibrary,        // "<<<DOS Error>>> File is NOT Library"
  kRevisionMismatch,  // "<<<ERROR>>> Library REVISION mismatch"
  kReadFailed,        // a DOS read error after the header: no message
  kEndsEarly,         // "<<<ERROR>>> Library file is incomplete"
  kBeyondCapacity,    // a section longer than its table: "<<<ERROR>>> Library file is damaged"
  kDamaged,           // tables that would lead outside themselves: the same message
};

struct ReadReport {
  ReadFailure failure = ReadFailure::kNone;
  dos::DosStatus status = 0;       // the DOS error of an open or read failure
  bool close_failed = false;       // "<<<DOS Error>>> Unable to close file"
  std::string detail;              // what is wrong, for kEndsEarly, kBeyondCapacity, kDamaged
  std::size_t trailing_bytes = 0;  // bytes after the last section (memory images)
  // Damaged tables kept for a checker (DamagedTables::kKeep, and every
  // section read); when false after kDamaged, the tables are cleared and
  // `detail` is all there is to say.
  bool damaged_tables_kept = false;
};

// Reads the library file `name` into `library` (the library editor's Read):
// the name becomes the library's name and the library is cleared; an empty
// name ends there. The home directory rule applies to the name. After any
// failure the library is empty and not loaded; the name is kept except when
// the file cannot be opened or closed. A loaded library has passed the
// damage checks of library_check.h.
ReadReport ReadLibrary(PartLibrary& library, std::string name);

// What becomes of tables that fail the damage checks.
enum class DamagedTables : std::uint8_t {
  kClear,  // cleared, as any failed read leaves them
  kKeep,   // kept (not loaded) so that a checker can say what is wrong
};

// The same reading from bytes in memory; the name is left as it is.
ReadReport ReadLibraryImage(PartLibrary& library, std::span<const std::uint8_t> bytes,
                            DamagedTables damaged = DamagedTables::kClear);

// The messages to show for a report, in order (none for success).
std::vector<std::string_view> ReadMessages(const ReadReport& report);

// Reads and checks the 27-byte header.
ReadFailure ReadLibraryHeader(SectionSource& source, dos::DosStatus& status);

// Reads a section's length word; a length above `capacity` fails with
// kBeyondCapacity, so that nothing is ever read past a table.
ReadFailure ReadSectionLength(SectionSource& source, std::size_t capacity, std::uint16_t& length,
                              dos::DosStatus& status);
// Reads exactly table.size() bytes.
ReadFailure ReadFixedSection(SectionSource& source, std::span<std::uint8_t> table,
                             dos::DosStatus& status);

}  // namespace partlib
