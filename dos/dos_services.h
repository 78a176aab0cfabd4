// The program's wrappers around the operating system.
//
// Every wrapper takes the caller's status byte last and sets it to 0 or to
// the DOS error number; the returned value on failure is fixed per call (a
// handle of FFFFh, a count of 0, the largest free block). Nothing is thrown:
// the caller tests the status and picks its own message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos {

using DosStatus = std::uint8_t;

inline constexpr DosStatus kStatusDiskFull = 14;
inline constexpr std::uint16_t kNoHandle = 0xFFFF;

// File names are upper-cased in place before use, as the program does.
std::uint16_t FileCreate(std::string& name, std::uint16_t attribute, DosStatus& status);
std::uint16_t FileOpen(std::string& name, std::uint8_t access_mode, DosStatus& status);
// Handles 0 to 4 are the standard devices: never closed, always success.
void FileClose(std::uint16_t handle, DosStatus& status);
std::uint16_t FileRead(std::uint16_t handle, void* buffer, std::uint16_t count,
                       DosStatus& status);
// Fewer bytes stored than asked sets status 14 ("Disk Is Full").
std::uint16_t FileWrite(std::uint16_t handle, const void* buffer, std::uint16_t count,
                        DosStatus& status);
// Moves the file position; returns the new position from the start.
std::uint32_t FileSeek(std::uint16_t handle, std::int32_t offset, std::uint8_t origin,
                       DosStatus& status);
void FileDelete(std::string& name, DosStatus& status);
void FileRename(std::string& old_name, std::string& new_name, DosStatus& status);
// A new file of a name no file in the folder has; `name` holds the folder
// part of a DOS name ("" or ending in "\") and on success the new file's
// whole name.
std::uint16_t FileCreateTemporary(std::string& name, DosStatus& status);
// Renames a file onto a name that may exist, replacing that file at once.
void FileReplace(std::string& old_name, std::string& new_name, DosStatus& status);
// Date and time words of the file, both 0 on failure.
void FileDateTime(std::uint16_t handle, std::uint16_t& date, std::uint16_t& time,
                  DosStatus& status);

// Memory in paragraphs; blocks are named by segment.
std::uint16_t MemAlloc(std::uint16_t paragraphs, DosStatus& status);
void MemFree(std::uint16_t segment, DosStatus& status);
std::uint16_t MemResize(std::uint16_t segment, std::uint16_t paragraphs, DosStatus& status);
// The largest free block, found by asking for 65,280 paragraphs.
std::uint16_t FreeMemory();

}  // namespace dos
