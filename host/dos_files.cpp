/*
 * Emulates the DOS file handle services over host descriptors. A table maps handles from
 * kFirstFileHandle up to host descriptors, with -1 marking a free slot; lower handles are the
 * standard streams, the auxiliary device and the printer. Opens take a free handle and map host
 * errors through DosErrorFromErrno, while reads, writes and seeks resolve the handle first and
 * report failures through the error out-parameter. DOS names become host paths under the file
 * root, and printer names go to the host printer instead of a file.
 */
#include "host/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "host/dos_names.h"
#include "host/printer.h"

namespace host {
namespace {

struct HandleTable {
  // fds[h] is the host descriptor of handle h, or -1 when free; the entries below kFirstFileHandle
  // are never written.
  std::array<int, kMaxHandles> fds;
  std::string root;
  // Called with each buffer written to handle 1; null means no echo.
  ConsoleEcho echo = nullptr;
  HandleTable() { fds.fill(-1); }
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// Host descriptor behind a handle; the auxiliary device has none (its
// output is discarded, its input is empty); the printer's is the host
// printer's, opened on first use.
int HostDescriptor(std::uint16_t handle, DosError& error) {
  if (handle < kFirstFileHandle) {
    error = DosError::kNone;
    if (handle == kPrinterHandle) return StandardPrinter(error);
    // Handles 0 to 2 are the host's own descriptors. Any other low handle except the printer gets
    // -1.
    return handle <= 2 ? static_cast<int>(handle) : -1;
  }
  if (handle >= kMaxHandles || Table().fds[handle] < 0) {
    error = DosError::kInvalidHandle;
    // -2 marks a bad handle, kept apart from the device's -1; callers check the error first.
    return -2;
  }
  error = DosError::kNone;
  return Table().fds[handle];
}

std::uint16_t TakeHandle(int fd, DosError& error) {
  for (std::uint16_t h = kFirstFileHandle; h < kMaxHandles; ++h) {
    if (Table().fds[h] < 0) {
      Table().fds[h] = fd;
      error = DosError::kNone;
      return h;
    }
  }
  ::close(fd);
  // With no free slot the descriptor is closed, so it does not leak.
  error = DosError::kTooManyOpenFiles;
  return kInvalidHandle;
}

bool HasFreeHandle() {
  for (std::uint16_t h = kFirstFileHandle; h < kMaxHandles; ++h) {
    if (Table().fds[h] < 0) return true;
  }
  return false;
}

}  // namespace

void SetFileRoot(std::string directory) { Table().root = std::move(directory); }
const std::string& FileRoot() { return Table().root; }
std::string HostPathOf(std::string_view dos_name) { return MapDosName(dos_name, Table().root); }

std::uint16_t DosCreate(std::string_view dos_name, std::uint16_t attribute, DosError& error) {
  // Checking before opening means a full table fails without creating or truncating the file.
  if (!HasFreeHandle()) {
    error = DosError::kTooManyOpenFiles;
    return kInvalidHandle;
  }
  if (IsPrinterDevice(dos_name)) {
    const int printer = OpenPrinter(error);
    return printer < 0 ? kInvalidHandle : TakeHandle(printer, error);
  }
  const std::string path = HostPathOf(dos_name);
  // The DOS read-only attribute bit gives a file without write permission; the umask may narrow
  // the mode further.
  const mode_t mode = (attribute & 1) ? 0444 : 0666;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    error = DosErrorFromErrno(errno);
    return kInvalidHandle;
  }
  return TakeHandle(fd, error);
}

std::uint16_t DosOpen(std::string_view dos_name, AccessMode mode, DosError& error) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case AccessMode::kRead:
      flags |= O_RDONLY;
      break;
    case AccessMode::kWrite:
      flags |= O_WRONLY;
      break;
    case AccessMode::kReadWrite:
      flags |= O_RDWR;
      break;
    default:
      error = DosError::kInvalidAccessCode;
      return kInvalidHandle;
  }
  if (!HasFreeHandle()) {
    error = DosError::kTooManyOpenFiles;
    return kInvalidHandle;
  }
  // The printer is opened only for writing. Reading a printer name falls through to an ordinary
  // file of that name.
  if (IsPrinterDevice(dos_name) && mode != AccessMode::kRead) {
    const int printer = OpenPrinter(error);
    return printer < 0 ? kInvalidHandle : TakeHandle(printer, error);
  }
  const std::string path = HostPathOf(dos_name);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    error = DosErrorFromErrno(errno);
    return kInvalidHandle;
  }
  struct stat info {};
  // A directory can be opened on the host, but here it is refused with access denied.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = DosError::kAccessDenied;
    return kInvalidHandle;
  }
  return TakeHandle(fd, error);
}

void DosClose(std::uint16_t handle, DosError& error) {
  const int fd = HostDescriptor(handle, error);
  // Low handles are never closed; for them the call only checks the handle.
  if (error != DosError::kNone || handle < kFirstFileHandle) return;
  Table().fds[handle] = -1;
  // A printer descriptor is handed to ClosePrinter instead of close.
  if (IsPrinterDescriptor(fd)) {
    ClosePrinter(fd);
    return;
  }
  if (::close(fd) != 0) error = DosErrorFromErrno(errno);
}

std::size_t DosRead(std::uint16_t handle, void* buffer, std::size_t count, DosError& error) {
  if (handle == kPrinterHandle) {  // the printer gives no input
    error = DosError::kNone;
    return 0;
  }
  const int fd = HostDescriptor(handle, error);
  // The auxiliary device, at -1, reads as empty.
  if (error != DosError::kNone || fd < 0) return 0;
  std::size_t done = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(fd, bytes + done, count - done);
    if (n < 0) {
      // An interrupted call is retried; any other failure keeps the count of bytes already read.
      if (errno == EINTR) continue;
      error = DosErrorFromErrno(errno);
      return done;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    // Standard input returns after one successful read rather than waiting for all count bytes.
    if (fd == 0) break;  // console input returns what is there
  }
  return done;
}

std::size_t DosWrite(std::uint16_t handle, const void* buffer, std::size_t count,
                     DosError& error) {
  const int fd = HostDescriptor(handle, error);
  if (error != DosError::kNone) return 0;
  if (fd < 0) return count;  // the auxiliary device swallows output
  std::size_t done = 0;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const DosError failure = DosErrorFromErrno(errno);
      // A full disk is not an error to DOS: the write simply stores less.
      error = failure == DosError::kDiskFull ? DosError::kNone : failure;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The console shows everything written to it, whatever became of the
  // host's copy.
  if (handle == 1 && Table().echo != nullptr) Table().echo(buffer, count);
  return done;
}

void SetConsoleEcho(ConsoleEcho echo) { Table().echo = echo; }

std::uint32_t DosSeek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin,
                      DosError& error) {
  const int fd = HostDescriptor(handle, error);
  if (error != DosError::kNone) return 0;
  if (fd < 0) return 0;
  int whence = SEEK_SET;
  if (origin == SeekOrigin::kCurrent) whence = SEEK_CUR;
  if (origin == SeekOrigin::kEnd) whence = SEEK_END;
  const off_t position = ::lseek(fd, offset, whence);
  if (position < 0) {
    // A seek to a negative position reports kInvalidFunction instead of the general EINVAL
    // mapping.
    error = errno == EINVAL ? DosError::kInvalidFunction : DosErrorFromErrno(errno);
    return 0;
  }
  return static_cast<std::uint32_t>(position);
}

void DosDelete(std::string_view dos_name, DosError& error) {
  const std::string path = HostPathOf(dos_name);
  struct stat info {};
  // lstat looks at a link itself, so a symbolic link to a directory is unlinked rather than
  // refused.
  if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = DosError::kAccessDenied;
    return;
  }
  error = ::unlink(path.c_str()) == 0 ? DosError::kNone : DosErrorFromErrno(errno);
}

void DosRename(std::string_view old_name, std::string_view new_name, DosError& error) {
  const std::string from = HostPathOf(old_name);
  const std::string to = HostPathOf(new_name);
  struct stat info {};
  // A missing source reports its own error before the target is looked at.
  if (::lstat(from.c_str(), &info) != 0) {
    error = DosErrorFromErrno(errno);
    return;
  }
  // DOS refuses to rename onto an existing name.
  if (::lstat(to.c_str(), &info) == 0) {
    error = DosError::kAccessDenied;
    return;
  }
  error = ::rename(from.c_str(), to.c_str()) == 0 ? DosError::kNone : DosErrorFromErrno(errno);
}

std::uint16_t DosCreateTemporary(std::string_view dos_folder, std::string& dos_name,
                                 DosError& error) {
  if (!HasFreeHandle()) {
    error = DosError::kTooManyOpenFiles;
    return kInvalidHandle;
  }
  // Eight hexadecimal digits from a counter mixed with the process and the
  // time, and the extension ".$$$" that marks a file being written; a name
  // that exists is skipped.
  static std::uint32_t counter = 0;
  const auto seed = static_cast<std::uint32_t>(::getpid()) * 2654435761u ^
                    static_cast<std::uint32_t>(std::time(nullptr));
  for (int attempt = 0; attempt < 64; ++attempt) {
    // Each attempt advances the counter by one, and the counter persists across calls, so later
    // calls go on from where earlier ones stopped.
    const std::uint32_t number = seed + 0x9E3779B9u * ++counter;
    char digits[9];
    // %08X writes eight digits, so 0x1A becomes 0000001A.
    std::snprintf(digits, sizeof digits, "%08X", number);
    std::string name(dos_folder);
    name += digits;
    name += ".$$$";
    const std::string path = HostPathOf(name);
    // O_EXCL makes creation fail with EEXIST on an existing name, which moves on to the next
    // number.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      dos_name = std::move(name);
      return TakeHandle(fd, error);
    }
    if (errno != EEXIST) {
      error = DosErrorFromErrno(errno);
      return kInvalidHandle;
    }
  }
  // After 64 names that all exist, the call gives up with access denied.
  error = DosError::kAccessDenied;
  return kInvalidHandle;
}

void DosReplace(std::string_view old_name, std::string_view new_name, DosError& error) {
  const std::string from = HostPathOf(old_name);
  const std::string to = HostPathOf(new_name);
  // Unlike DosRename, an existing target is replaced, as the host's rename replaces it.
  error = ::rename(from.c_str(), to.c_str()) == 0 ? DosError::kNone : DosErrorFromErrno(errno);
}

DosFileStamp DosGetFileStamp(std::uint16_t handle, DosError& error) {
  const int fd = HostDescriptor(handle, error);
  if (error != DosError::kNone || fd < 0) return {};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = DosErrorFromErrno(errno);
    return {};
  }
  std::tm local {};
  const std::time_t seconds = info.st_mtime;
  ::localtime_r(&seconds, &local);
  DosFileStamp stamp;
  const int year = local.tm_year + 1900;
  // Years are clamped to the 7-bit DOS range 1980 to 2107, so 1975 stores 0 and 2110 stores 127.
  const int year_offset = year < 1980 ? 0 : (year > 2107 ? 127 : year - 1980);
  // The date keeps the year offset in bits 9 to 15, the month in bits 5 to 8 and the day in bits 0
  // to 4.
  stamp.date = static_cast<std::uint16_t>((year_offset << 9) | ((local.tm_mon + 1) << 5) |
                                          local.tm_mday);
  // The time keeps seconds in 2-second steps: 59 seconds stores 29, so odd seconds are lost.
  stamp.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                          (local.tm_sec / 2));
  return stamp;
}

bool DosFileExists(std::string_view dos_name) {
  struct stat info {};
  const std::string path = HostPathOf(dos_name);
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void CloseAllFiles() {
  for (std::uint16_t h = kFirstFileHandle; h < kMaxHandles; ++h) {
    const int fd = Table().fds[h];
    // Printer descriptors go back through ClosePrinter. Every slot ends free, and then the
    // standard printer is released.
    if (IsPrinterDescriptor(fd)) {
      ClosePrinter(fd);
    } else if (fd >= 0) {
      ::close(fd);
    }
    Table().fds[h] = -1;
  }
  ReleaseStandardPrinter();
}

}  // namespace host
