/*
 * Wraps each host file and memory call in one calling shape. Names are upper-cased in the caller's
 * own string, and the host error becomes a status byte through host::ToStatus. On failure most
 * file calls return a fixed value instead of the host's result. Callers must test the status;
 * nothing is thrown and no message is printed here.
 */
#include "dos/dos_services.h"

#include "host/dos_files.h"
#include "host/dos_names.h"
#include "host/memory_arena.h"

namespace dos {
namespace {

DosStatus StatusOf(host::DosError error) { return host::ToStatus(error); }

}  // namespace

std::uint16_t FileCreate(std::string& name, std::uint16_t attribute, DosStatus& status) {
  host::UpperCaseDosName(name);
  host::DosError error;
  const std::uint16_t handle = host::DosCreate(name, attribute, error);
  status = StatusOf(error);
  // On any error the host's handle is dropped and FFFFh is returned, which CreateListFile stores
  // as the channel's handle.
  return status == 0 ? handle : kNoHandle;
}

std::uint16_t FileOpen(std::string& name, std::uint8_t access_mode, DosStatus& status) {
  host::UpperCaseDosName(name);
  host::DosError error;
  const std::uint16_t handle =
      host::DosOpen(name, static_cast<host::AccessMode>(access_mode & 7), error);
  status = StatusOf(error);
  return status == 0 ? handle : kNoHandle;
}

void FileClose(std::uint16_t handle, DosStatus& status) {
  // Handles up to 4 report success without reaching the host, so closing a channel still on handle
  // 1 does nothing.
  if (handle <= 4) {
    status = 0;
    return;
  }
  host::DosError error;
  host::DosClose(handle, error);
  status = StatusOf(error);
}

std::uint16_t FileRead(std::uint16_t handle, void* buffer, std::uint16_t count,
                       DosStatus& status) {
  host::DosError error;
  const std::size_t done = host::DosRead(handle, buffer, count, error);
  status = StatusOf(error);
  return status == 0 ? static_cast<std::uint16_t>(done) : 0;
}

std::uint16_t FileWrite(std::uint16_t handle, const void* buffer, std::uint16_t count,
                        DosStatus& status) {
  host::DosError error;
  const std::size_t done = host::DosWrite(handle, buffer, count, error);
  status = StatusOf(error);
  if (status != 0) return 0;
  // A short write with no host error still counts as a failure: asking for 512 bytes and storing
  // 300 gives status 14 yet returns 300.
  if (done < count) status = kStatusDiskFull;
  return static_cast<std::uint16_t>(done);
}

std::uint32_t FileSeek(std::uint16_t handle, std::int32_t offset, std::uint8_t origin,
                       DosStatus& status) {
  host::DosError error;
  const std::uint32_t position =
      host::DosSeek(handle, offset, static_cast<host::SeekOrigin>(origin), error);
  status = StatusOf(error);
  return status == 0 ? position : 0;
}

void FileDelete(std::string& name, DosStatus& status) {
  host::UpperCaseDosName(name);
  host::DosError error;
  host::DosDelete(name, error);
  status = StatusOf(error);
}

void FileRename(std::string& old_name, std::string& new_name, DosStatus& status) {
  host::UpperCaseDosName(old_name);
  host::UpperCaseDosName(new_name);
  host::DosError error;
  host::DosRename(old_name, new_name, error);
  status = StatusOf(error);
}

std::uint16_t FileCreateTemporary(std::string& name, DosStatus& status) {
  host::UpperCaseDosName(name);
  host::DosError error;
  std::string created;
  const std::uint16_t handle = host::DosCreateTemporary(name, created, error);
  status = StatusOf(error);
  // On failure the caller's folder name is left as it was; it is replaced by the created name only
  // on success.
  if (status != 0) return kNoHandle;
  name = std::move(created);
  return handle;
}

void FileReplace(std::string& old_name, std::string& new_name, DosStatus& status) {
  host::UpperCaseDosName(old_name);
  host::UpperCaseDosName(new_name);
  host::DosError error;
  host::DosReplace(old_name, new_name, error);
  status = StatusOf(error);
}

void FileDateTime(std::uint16_t handle, std::uint16_t& date, std::uint16_t& time,
                  DosStatus& status) {
  host::DosError error;
  const host::DosFileStamp stamp = host::DosGetFileStamp(handle, error);
  status = StatusOf(error);
  date = status == 0 ? stamp.date : 0;
  time = status == 0 ? stamp.time : 0;
}

std::uint16_t MemAlloc(std::uint16_t paragraphs, DosStatus& status) {
  host::DosError error;
  const std::uint16_t result = host::ArenaAllocate(paragraphs, error);
  status = StatusOf(error);
  // The arena's result is returned even when status is set; FreeMemory reads that value as the
  // largest free block.
  return result;
}

void MemFree(std::uint16_t segment, DosStatus& status) {
  host::DosError error;
  host::ArenaFree(segment, error);
  status = StatusOf(error);
}

std::uint16_t MemResize(std::uint16_t segment, std::uint16_t paragraphs, DosStatus& status) {
  host::DosError error;
  const std::uint16_t result = host::ArenaResize(segment, paragraphs, error);
  status = StatusOf(error);
  return result;
}

std::uint16_t FreeMemory() {
  constexpr std::uint16_t kAskFor = 65280;
  DosStatus status;
  const std::uint16_t result = MemAlloc(kAskFor, status);
  // The request is 65,280 paragraphs (1,044,480 bytes). If it fails, the returned figure is taken
  // as the largest block. If it succeeds, the block is freed again and the request size itself is
  // reported.
  if (status != 0) return result;
  MemFree(result, status);
  return kAskFor;
}

}  // namespace dos
