/*
 * Lays a part library out as a header followed by its sections, each counted one led by a two-byte
 * length, and hands the pieces in order to a callback that can stop the sequence. EncodeLibrary
 * gathers the pieces into memory. WriteLibrary writes them to a temporary file and, only after a
 * clean close, deletes or backs up the old file and renames the temporary one over it. Every
 * failure comes back as a WriteReport, which WriteMessage turns into console text.
 */
#include "partlib/library_writer.h"

#include <array>
#include <cstring>
#include <span>

namespace partlib {
namespace {

// Calls `emit` with each piece of the file in order: the header, then
// sections 2 to 17.
template <class Emit>
void ForEachSection(const PartLibrary& library, Emit&& emit) {
  // Only the magic and the revision are set; the header's other fields keep the values
  // LibraryHeader starts with.
  LibraryHeader header;
  header.Magic = kLibraryMagic;
  header.LibraryRevision.Set(kLibraryRevision);
  std::array<std::uint8_t, sizeof(LibraryHeader)> header_bytes{};
  StoreRecord(std::span<std::uint8_t>(header_bytes), 0, header);
  if (!emit(std::span<const std::uint8_t>(header_bytes))) return;

  // The length goes out as a 16-bit word, so a counted section is read back whole only while it
  // stays under 65536 bytes.
  const auto length_word = [&](std::size_t length) {
    std::array<std::uint8_t, 2> word{};
    WriteWord(word, 0, static_cast<std::uint16_t>(length));
    return emit(std::span<const std::uint8_t>(word));
  };
  const auto counted = [&](std::span<const std::uint8_t> table, std::size_t length) {
    // Only the used part of a table is written: its first `length` bytes, after their length word.
    return length_word(length) && emit(table.first(length));
  };
  const std::size_t directory_bytes = std::size_t{library.entry_count} * kEntryBytes;
  const std::span<const std::uint8_t> directory = library.directory;
  const std::span<const std::uint8_t> name_pool = library.name_pool;
  const std::span<const std::uint8_t> symbol = library.symbol_space;
  const std::span<const std::uint8_t> body = library.body_space;
  const std::span<const std::uint8_t> vector = library.vector_space;
  const std::span<const std::uint8_t> path_index = library.sheet_path_index;
  const std::span<const std::uint8_t> path_pool = library.sheet_path_pool;
  // The && chain stops at the first emit that returns false, so no piece after a failed one is
  // sent; the hash, prefix and shorthand tables have fixed sizes and no length word.
  counted(directory, directory_bytes) &&                                      //
      counted(name_pool, library.name_pool_length) &&                         //
      emit(std::span<const std::uint8_t>(library.name_hash_table)) &&         //
      emit(std::span<const std::uint8_t>(library.prefix_table)) &&            //
      emit(std::span<const std::uint8_t>(library.shorthand_table)) &&         //
      counted(symbol, library.symbol_space_used) &&                           //
      counted(body, library.body_space_used) &&                               //
      counted(vector, library.vector_space_used) &&                           //
      emit(path_index.first(std::size_t{library.entry_count} * 2)) &&         //
      counted(path_pool, library.sheet_path_pool_length);
}

// Only a to z are folded to upper case before comparing, so "a.lib" and "A.LIB" match.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// A file counts as present when it opens with mode 0; the handle is closed at once.
bool FileExists(std::string name) {
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileOpen(name, 0, status);
  if (status != 0) return false;
  dos::FileClose(handle, status);
  return true;
}

void DeleteQuietly(std::string name) {
  dos::DosStatus ignored = 0;
  dos::FileDelete(name, ignored);
}

WriteReport Failed(WriteReport report, WriteFailure failure, dos::DosStatus status) {
  report.failure = failure;
  report.status = status;
  return report;
}

}  // namespace

std::vector<std::uint8_t> EncodeLibrary(const PartLibrary& library) {
  std::vector<std::uint8_t> bytes;
  // This callback always returns true, so the whole file is gathered; empty pieces add nothing.
  ForEachSection(library, [&](std::span<const std::uint8_t> piece) {
    if (piece.empty()) return true;
    const std::size_t start = bytes.size();
    bytes.resize(start + piece.size());
    std::memcpy(bytes.data() + start, piece.data(), piece.size());
    return true;
  });
  return bytes;
}

WriteReport WriteLibrary(PartLibrary& library, std::string name, BackupOption backup) {
  WriteReport report;
  if (name.empty()) return Failed(report, WriteFailure::kUnnamed, 0);
  std::string path = WithHomeDirectory(name);
  report.path = path;

  // Whether the target exists now decides, after writing, whether an old file has to be deleted or
  // backed up.
  const bool exists = FileExists(path);
  const std::string backup_path = BackupName(path);
  // A file whose own name is the backup name cannot be backed up onto
  // itself: deleting the old backup would delete the file.
  if (backup == BackupOption::kMakeBackup && exists && SameName(backup_path, path)) {
    return Failed(report, WriteFailure::kBackupFailed, 5);
  }

  std::string temporary = ReplaceExtension(path, ".$$$");
  // A target already named with .$$$ would be its own temporary file, so .$$@ is used instead.
  if (SameName(temporary, path)) temporary = ReplaceExtension(path, ".$$@");
  dos::DosStatus status = 0;
  const std::uint16_t handle = dos::FileCreate(temporary, 0, status);
  if (status != 0) return Failed(report, WriteFailure::kCreateFailed, status);

  // Reordering happens before the first byte goes out, so the file holds the library in library
  // order.
  if (library.changed) PutInLibraryOrder(library);

  dos::DosStatus write_status = 0;
  ForEachSection(library, [&](std::span<const std::uint8_t> piece) {
    if (piece.empty()) return true;
    // Each piece goes out in one call with its size cast to 16 bits; the first nonzero status
    // stops the remaining sections.
    dos::FileWrite(handle, piece.data(), static_cast<std::uint16_t>(piece.size()), write_status);
    return write_status == 0;
  });
  // The handle is closed even after a failed write, and a write failure is reported ahead of a
  // close failure.
  dos::DosStatus close_status = 0;
  dos::FileClose(handle, close_status);
  if (write_status != 0) {
    DeleteQuietly(temporary);
    return Failed(report, WriteFailure::kWriteFailed, write_status);
  }
  if (close_status != 0) {
    DeleteQuietly(temporary);
    return Failed(report, WriteFailure::kCloseFailed, close_status);
  }

  // Every byte is on disk: the old file makes way.
  if (exists) {
    std::string old_name = path;
    if (backup == BackupOption::kMakeBackup) {
      std::string old_backup = backup_path;
      // A delete of the old backup ending with status 0 or 2 lets the old file be renamed to the
      // backup name; any other status, or a failed rename, gives up with the old file still under
      // its own name.
      dos::FileDelete(old_backup, status);
      if (status == 0 || status == 2) {
        std::string new_backup = backup_path;
        dos::FileRename(old_name, new_backup, status);
      }
      if (status != 0) {
        DeleteQuietly(temporary);
        return Failed(report, WriteFailure::kBackupFailed, status);
      }
    } else {
      // Without a backup the old file is deleted; a failure here is reported as kCreateFailed.
      dos::FileDelete(old_name, status);
      if (status != 0) {
        DeleteQuietly(temporary);
        return Failed(report, WriteFailure::kCreateFailed, status);
      }
    }
  }
  std::string target = path;
  // Reached with no old file or after it was deleted or renamed, so the target name is free for
  // the temporary file.
  dos::FileRename(temporary, target, status);
  // Should the last step fail, the new library stays in the temporary file.
  if (status != 0) return Failed(report, WriteFailure::kCreateFailed, status);
  // Only a complete write clears the changed flag; every failure above returns before it.
  library.changed = false;
  return report;
}

// kNone and kUnnamed give empty text.
std::string_view WriteMessage(const WriteReport& report) {
  switch (report.failure) {
    case WriteFailure::kBackupFailed: return "<<<DOS Error>>> Unable to create .BAK file";
    case WriteFailure::kCreateFailed: return "<<<DOS Error>>> Unable to create file";
    case WriteFailure::kWriteFailed: return "<<<DOS Error>>> Unable to write file";
    case WriteFailure::kCloseFailed: return "<<<DOS Error>>> Unable to close file";
    case WriteFailure::kNone:
    case WriteFailure::kUnnamed: break;
  }
  return {};
}

}  // namespace partlib
