// The record the unzip library hands to the installer's callback, the kinds of
// event it reports and the error numbers that come with its messages.
// Shared by the archive component and by Install.uzl, so both see one layout.
#pragma once

#include <cstdint>

namespace inst {

// Size of the callback record's text field, the terminating NUL included.
inline constexpr int UnzMessageTextSize = 512;

// One progress step is reported for every this many bytes written.
inline constexpr int UnzStepBytes = 32 * 1024;

enum UnzEventKind : std::int32_t {
  UnzEventNewFile = 1,    // a file begins: MessageText is its name, EntrySize64 its size
  UnzEventStep = 2,       // another UnzStepBytes of the current file were written
  UnzEventBatchEnd = 3,   // the batch is over
  UnzEventInfo = 4,       // a notice: an entry was left out, a trace line
  UnzEventError = 5,      // a failure: ErrorNumber says which
};

// ErrorNumber of a message, also the library's result (0: every entry done).
enum UnzErrorNumber : std::int32_t {
  UnzErrNone = 0,
  UnzErrParams = 1,        // the parameter record is unusable
  UnzErrOpenArchive = 2,   // the archive cannot be opened or is no ZIP archive
  UnzErrDamaged = 3,       // the archive or an entry's data is damaged or truncated
  UnzErrWrongPassword = 4, // no or a wrong password for an encrypted entry
  UnzErrCrc = 5,           // the data read does not match its checksum
  UnzErrUnsupported = 6,   // compression or encryption method not supported
  UnzErrUnsafeName = 7,    // the entry's name would leave the current folder
  UnzErrCreateFile = 8,    // the file or one of its folders cannot be made
  UnzErrDiskFull = 9,      // writing failed: the disk is full or the file too large
  UnzErrWrite = 10,        // writing failed for another reason
  UnzErrExists = 11,       // an existing file was kept (no overwrite)
  UnzErrCancelled = 12,    // a callback asked to stop
};

struct UnzCallbackInfo {
  std::int32_t Spare1;
  void* OwnerComponent;       // handed back untouched, for the caller's dispatch
  std::int32_t Spare2;
  std::int32_t Spare3;
  std::int32_t EventKind;     // UnzEventKind
  std::int32_t ErrorNumber;   // UnzErrorNumber, with a message
  std::int32_t EntrySize;     // size of the new file in bytes, at most INT32_MAX
  char MessageText[UnzMessageTextSize];
  // The whole size of the new file, also where it is 2 GiB or more.
  std::int64_t EntrySize64;
};

// The callback answers -1 to make the library stop, otherwise 0.
using UnzCallbackProc = std::int32_t (*)(UnzCallbackInfo* info);

}  // namespace inst
