/*
 * Translates an errno value into a DOS error number. Zero is no error, and several host failures
 * share one DOS number. EIO, like any unlisted value, becomes kInvalidData.
 */
#include "host/dos_error.h"

#include <cerrno>

namespace host {

DosError DosErrorFromErrno(int errno_value) {
  switch (errno_value) {
    case 0:
      return DosError::kNone;
    case ENOENT:
      return DosError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case ENOTEMPTY:
    case EBUSY:
      // Failures of permission, existence or busy files all read as access denied to a DOS
      // program.
      return DosError::kAccessDenied;
    case EBADF:
      return DosError::kInvalidHandle;
    case ENOMEM:
      return DosError::kInsufficientMemory;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DosError::kDiskFull;
    case EXDEV:
      return DosError::kNotSameDevice;
    case EINVAL:
      return DosError::kInvalidAccessCode;
    case EIO:
    default:
      return DosError::kInvalidData;
  }
}

}  // namespace host
