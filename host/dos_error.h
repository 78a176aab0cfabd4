// DOS error numbers as the host layer reports them, and the mapping from
// host (errno) failures onto them.
#pragma once

#include <cstdint>

namespace host {

enum class DosError : std::uint8_t {
  kNone = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kMemoryBlocksDestroyed = 7,
  kInsufficientMemory = 8,
  kInvalidMemoryBlock = 9,
  kInvalidEnvironment = 10,
  kInvalidFormat = 11,
  kInvalidAccessCode = 12,
  kInvalidData = 13,
  kDiskFull = 14,  // produced by the file layer for a short write
  kInvalidDrive = 15,
  kCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
};

// Maps a host errno value onto the DOS error number a program would have seen.
DosError DosErrorFromErrno(int errno_value);

inline std::uint8_t ToStatus(DosError error) { return static_cast<std::uint8_t>(error); }

}  // namespace host
