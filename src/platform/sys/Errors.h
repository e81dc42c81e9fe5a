#pragma once
// System error numbers as the run-time routines report them through
// IOResult and GetLastError. The numbers are the classic ones, so that a
// caller that tests for "path not found" or "disk full" reads as it always has.
#include <cstdint>

namespace plat {

constexpr int ERROR_SUCCESS = 0;
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr int ERROR_ACCESS_DENIED = 5;
constexpr int ERROR_INVALID_HANDLE = 6;
constexpr int ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int ERROR_BAD_FORMAT = 11;
constexpr int ERROR_INVALID_DRIVE = 15;
constexpr int ERROR_CURRENT_DIRECTORY = 16;
constexpr int ERROR_NOT_SAME_DEVICE = 17;
constexpr int ERROR_WRITE_PROTECT = 19;
constexpr int ERROR_NOT_READY = 21;
constexpr int ERROR_WRITE_FAULT = 29;
constexpr int ERROR_READ_FAULT = 30;
constexpr int ERROR_SHARING_VIOLATION = 32;
constexpr int ERROR_HANDLE_EOF = 38;
constexpr int ERROR_BAD_NETPATH = 53;
constexpr int ERROR_FILE_EXISTS = 80;
constexpr int ERROR_INVALID_PARAMETER = 87;
constexpr int ERROR_DISK_FULL = 112;
constexpr int ERROR_INVALID_NAME = 123;
constexpr int ERROR_MOD_NOT_FOUND = 126;
constexpr int ERROR_PROC_NOT_FOUND = 127;
constexpr int ERROR_DIR_NOT_EMPTY = 145;
constexpr int ERROR_BAD_PATHNAME = 161;
constexpr int ERROR_ALREADY_EXISTS = 183;
constexpr int ERROR_BAD_EXE_FORMAT = 193;
constexpr int ERROR_FILENAME_EXCED_RANGE = 206;
constexpr int ERROR_FILE_TOO_LARGE = 223;
constexpr int ERROR_DIRECTORY = 267;
constexpr int ERROR_NO_UNICODE_TRANSLATION = 1113;

// Run-time I/O result codes that are not system error numbers.
constexpr int IO_DISK_READ_ERROR = 100;
constexpr int IO_DISK_WRITE_ERROR = 101;
constexpr int IO_FILE_NOT_ASSIGNED = 102;
constexpr int IO_FILE_NOT_OPEN = 103;
constexpr int IO_FILE_NOT_OPEN_FOR_INPUT = 104;
constexpr int IO_FILE_NOT_OPEN_FOR_OUTPUT = 105;

// The thread's last system error (set by the library, registry and sound calls).
int GetLastError();
void SetLastError(int code);

// The system error number for a host errno value.
int ErrorFromErrno(int err);

}  // namespace plat
