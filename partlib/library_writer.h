// Writing the library editor's tables to a library file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "partlib/part_library.h"
#include "dos/dos_services.h"

namespace partlib {

enum class BackupOption : std::uint8_t { kNoBackup, kMakeBackup };

enum class WriteFailure : std::uint8_t {
  kNone,
  kUnnamed,       // no name given: the caller asks "Write to?" first
  kBackupFailed,  // "<<<DOS Error>>> Unable to create .BAK file"
  kCreateFailed,  // "<<<DOS Error>>> Unable to create file"
  kWriteFailed,   // "<<<DOS Error>>> Unable to write file"
  kCloseFailed,   // "<<<DOS Error>>> Unable to close file"
};

struct WriteReport {
  WriteFailure failure = WriteFailure::kNone;
  dos::DosStatus status = 0;
  std::string path;  // the file written (after the home directory rule)
};

// Writes the library to the file `name` (home directory rule applied). A
// changed library is put in library order first. The bytes go to a
// temporary file beside the target (".$$$"); only when all of them are on
// disk does the old file become the backup (with kMakeBackup) or go, and
// the temporary file take its name. So a full disk or a failed write never
// costs the file that was there. A successful write marks the library
// unchanged; a failed one leaves it changed.
WriteReport WriteLibrary(PartLibrary& library, std::string name, BackupOption backup);

// The bytes of the library file as the writer lays them out.
std::vector<std::uint8_t> EncodeLibrary(const PartLibrary& library);

std::string_view WriteMessage(const WriteReport& report);

}  // namespace partlib
