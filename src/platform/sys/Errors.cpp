/*
 * Keeps one last error code per thread and maps host errno values onto the classic system error
 * numbers of Errors.h. Each thread sees only its own code, so SetLastError in one thread never
 * changes what another thread's GetLastError returns.
 */
#include "platform/sys/Errors.h"

#include <cerrno>

namespace plat {
namespace {
thread_local int lastError = 0;
}

int GetLastError() { return lastError; }
void SetLastError(int code) { lastError = code; }

int ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // A folder where a file was expected reads as access denied, like a permission error.
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EIO: return ERROR_READ_FAULT;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    // Any errno not listed becomes ERROR_ACCESS_DENIED, so an unknown failure never reads as
    // success.
    default: return ERROR_ACCESS_DENIED;
  }
}

}  // namespace plat
