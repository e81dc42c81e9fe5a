// The unzip library's parameter record and entry points. Address fields are
// native pointers; the other fields keep their widths and their order.
// Flags are 32-bit: -1 is true, 0 false.
#pragma once

#include <cstdint>

#include "unzproto/UnzCallbackDecl.h"

namespace inst {

inline constexpr std::int32_t UnzParamsVersion = 140;
inline constexpr std::int32_t UnzParamsMarker = 7;
inline constexpr int UnzMaxSpecs = 4097;
// Sizes of the text buffers the parameter record points to, NUL included.
inline constexpr int UnzNameBufferSize = 256;
inline constexpr int UnzPasswordBufferSize = 81;
inline constexpr int UnzSpecBufferSize = 256;

inline constexpr std::int32_t UnzTrue = -1;
inline constexpr std::int32_t UnzFalse = 0;

struct UnzExecParams {
  void* WindowHandle;
  void* OwnerComponent;        // handed back in every callback
  std::int32_t ParamsVersion;  // UnzParamsVersion
  UnzCallbackProc CallbackAddr;
  std::int32_t TraceFlag;
  std::int32_t Reserved1;
  char* PasswordText;          // UnzPasswordBufferSize bytes
  std::int32_t TestFlag;       // only read and check the entries
  std::int32_t Reserved2;
  std::int32_t Reserved3;
  std::int32_t QuietFlag;
  std::int32_t VerboseFlag;
  std::int32_t UpdateFlag;     // extract when newer than the file on disk, or missing
  std::int32_t FreshenFlag;    // extract only over an older file on disk
  std::int32_t DirNamesFlag;   // recreate the stored folders
  std::int32_t OverwriteFlag;  // replace existing files
  std::int32_t SpecCount;      // used entries of SpecTexts
  char* ZipNameText;           // UnzNameBufferSize bytes
  std::int32_t Marker;         // UnzParamsMarker
  char* SpecTexts[UnzMaxSpecs];  // UnzSpecBufferSize bytes each
};

// Entry points, looked up by these names.
using UnzLibExecProc = std::int32_t (*)(UnzExecParams* params);
using GetUnzLibVersionProc = std::int32_t (*)();
inline constexpr const char* UnzLibExecName = "UnzLibExec";
inline constexpr const char* GetUnzLibVersionName = "GetUnzLibVersion";

}  // namespace inst
