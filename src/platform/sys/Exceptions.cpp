/*
 * Turns I/O error codes into the library's message texts and builds EInOutError from them.
 */
#include "platform/sys/Exceptions.h"

#include "platform/sys/Errors.h"

namespace plat {

std::string InOutErrorMessage(int code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return "File not found";
    case ERROR_PATH_NOT_FOUND: return "Invalid filename";
    case ERROR_TOO_MANY_OPEN_FILES: return "Too many open files";
    case ERROR_ACCESS_DENIED: return "File access denied";
    case IO_DISK_READ_ERROR: return "Read beyond end of file";
    case IO_DISK_WRITE_ERROR: return "Disk full";
    case 106: return "Invalid numeric input";
    // A code without its own text, e.g. 183, reads "I/O error 183".
    default: return "I/O error " + std::to_string(code);
  }
}

// The message comes from InOutErrorMessage, so it always matches the code.
EInOutError::EInOutError(int errorCode) : Exception(InOutErrorMessage(errorCode)), ErrorCode(errorCode) {}

}  // namespace plat
