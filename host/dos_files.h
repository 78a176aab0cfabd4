// DOS file handles over host files.
//
// Handles 0 to 4 are the standard devices (input, output, error, auxiliary,
// printer); files get handles 5 and up, at most `kMaxHandles` in all, as
// with a FILES=20 configuration. Every call reports its DOS error through
// `error` (kNone on success) and returns what DOS would: a handle, a byte
// count, a date and time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dos_error.h"

namespace host {

inline constexpr std::uint16_t kMaxHandles = 20;
inline constexpr std::uint16_t kFirstFileHandle = 5;
inline constexpr std::uint16_t kInvalidHandle = 0xFFFF;

enum class AccessMode : std::uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum class SeekOrigin : std::uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

struct DosFileStamp {
  std::uint16_t date = 0;  // bits 15-9 year - 1980, 8-5 month, 4-0 day
  std::uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
};

// The folder DOS names are resolved in; empty means the working directory.
void SetFileRoot(std::string directory);
const std::string& FileRoot();
// The host path a DOS name resolves to (see dos_names.h).
std::string HostPathOf(std::string_view dos_name);

std::uint16_t DosCreate(std::string_view dos_name, std::uint16_t attribute, DosError& error);
std::uint16_t DosOpen(std::string_view dos_name, AccessMode mode, DosError& error);
void DosClose(std::uint16_t handle, DosError& error);
std::size_t DosRead(std::uint16_t handle, void* buffer, std::size_t count, DosError& error);
// Writes as much as the disk takes. A short write returns the bytes stored;
// the caller decides what to make of it (the program's wrapper reports 14).
std::size_t DosWrite(std::uint16_t handle, const void* buffer, std::size_t count,
                     DosError& error);
std::uint32_t DosSeek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin,
                      DosError& error);
void DosDelete(std::string_view dos_name, DosError& error);
void DosRename(std::string_view old_name, std::string_view new_name, DosError& error);
// Creates a new file with a name no other file in the folder has (the DOS
// "create temporary file" service; the name is eight hexadecimal digits and
// ".$$$"): `dos_folder` is the folder part of a DOS
// name, empty or ending in "\"; on success `dos_name` is the whole DOS name
// of the new file, open for reading and writing.
std::uint16_t DosCreateTemporary(std::string_view dos_folder, std::string& dos_name,
                                 DosError& error);
// Renames a file onto a name that may exist, replacing that file in one
// step: the host's atomic rename. Both names must lie in the same folder's
// file system (cross-device 17 otherwise).
void DosReplace(std::string_view old_name, std::string_view new_name, DosError& error);
DosFileStamp DosGetFileStamp(std::uint16_t handle, DosError& error);
bool DosFileExists(std::string_view dos_name);

// The console's screen: every byte written to handle 1 is also handed to
// this function (the text screen shows it), after the same bytes went to
// standard output unchanged. None by default.
using ConsoleEcho = void (*)(const void* bytes, std::size_t count);
void SetConsoleEcho(ConsoleEcho echo);

// Closes every file handle (used between tests and at program exit).
void CloseAllFiles();

}  // namespace host
