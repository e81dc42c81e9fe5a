// Loading and freeing the unzip library for the archive component.
#include "installer/UnzLibrary.h"

#include <cstdint>
#include <string>

#include "installer/ZipMessage.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Library.h"

namespace inst {

void* UnzLibHandle = nullptr;
UnzLibExecProc UnzLibExec = nullptr;
GetUnzLibVersionProc GetUnzLibVersion = nullptr;

namespace {
constexpr const char* kLibraryName = "Install.uzl";
}

// Prefers Install.uzl in dllDirectory_ when that file exists there; otherwise it passes the bare
// name to the loader's own search.
void TZipUnpacker::LoadUnzipLibrary() {
  std::string name;
  if (!dllDirectory_.empty() && plat::FileExists(dllDirectory_ + "\\" + kLibraryName))
    name = dllDirectory_ + "\\" + kLibraryName;
  else
    name = kLibraryName;

  // The error mode suppresses the system's error boxes during loading and is reset to 0 on both
  // the normal and the exception path.
  plat::SetErrorMode(plat::SEM_FAILCRITICALERRORS | plat::SEM_NOGPFAULTERRORBOX);
  void* handle = nullptr;
  try {
    handle = plat::LoadLibrary(name);
  } catch (...) {
    plat::SetErrorMode(0);
    throw;
  }
  plat::SetErrorMode(0);
  // A handle up to 32 counts as failure: UnzLibHandle is set to null, a message is shown, and
  // nothing is thrown.
  if (reinterpret_cast<std::uintptr_t>(handle) <= 32) {
    UnzLibHandle = nullptr;
    ShowZipMessage("Install.uzl not found");
    return;
  }
  UnzLibHandle = handle;
  if (Trace) ShowZipMessage("UNZ DLL Loaded");
  // A missing entry point leaves its pointer null and only shows a message; the library stays
  // loaded.
  UnzLibExec = reinterpret_cast<UnzLibExecProc>(plat::GetProcAddress(UnzLibHandle, UnzLibExecName));
  if (!UnzLibExec) ShowZipMessage(std::string(UnzLibExecName) + " function not found in " + kLibraryName);
  GetUnzLibVersion =
      reinterpret_cast<GetUnzLibVersionProc>(plat::GetProcAddress(UnzLibHandle, GetUnzLibVersionName));
  if (!GetUnzLibVersion)
    ShowZipMessage(std::string(GetUnzLibVersionName) + " function not found in " + kLibraryName);
}

// Clears all three globals, even when nothing was loaded, so a repeated call does nothing more.
void TZipUnpacker::UnloadUnzipLibrary() {
  if (UnzLibHandle) plat::FreeLibrary(UnzLibHandle);
  UnzLibHandle = nullptr;
  UnzLibExec = nullptr;
  GetUnzLibVersion = nullptr;
}

}  // namespace inst
