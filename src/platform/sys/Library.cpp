/*
 * Loads shared libraries through dlopen, and looks up and frees their symbols. Each failure gives
 * nullptr or false and stores a Windows error number for GetLastError. A name with a separator or
 * drive colon is mapped to a host path and opened directly. A bare name is tried in the program
 * folder before the host's library search. GetProcAddress and FreeLibrary refuse a null handle and
 * HInstance, and the error mode is only stored.
 */
#include "platform/sys/Library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/sys/Errors.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace plat {
namespace {

// Atomic, so the exchange in SetErrorMode returns the previous mode even when calls overlap.
std::atomic<uint32_t> errorMode{0};

bool HasDelimiter(std::string_view name) {
  return name.find_first_of("\\/:") != std::string_view::npos;
}

HMODULE OpenHostFile(const std::string& host) {
  struct stat st;
  // A missing file or a folder counts as not found; only a regular file reaches dlopen.
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than at its
  // first call.
  void* h = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) SetLastError(ERROR_BAD_EXE_FORMAT);
  return h;
}

}  // namespace

HMODULE LoadLibrary(std::string_view fileName) {
  if (fileName.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (HasDelimiter(fileName)) {
    PathResult host = HostPath(fileName);
    if (!host) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    return OpenHostFile(host.path);
  }
  // A bare name: the program's folder first (found without regard to case),
  // never the current folder in its stead.
  const std::string folder = ProgramFolder();
  const std::string local = folder + std::string(fileName);
  if (!folder.empty() && FileExists(local)) {
    PathResult host = HostPath(local);
    if (host) return OpenHostFile(host.path);
  }
  // Then the host's own library search, which never looks in the current folder.
  std::string name(fileName);
  void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) SetLastError(ERROR_MOD_NOT_FOUND);
  return h;
}

FARPROC GetProcAddress(HMODULE module, std::string_view procName) {
  if (!module || module == HInstance) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::string name(procName);
  // Clears any pending dlerror state before the lookup.
  dlerror();
  void* p = dlsym(module, name.c_str());
  if (!p) SetLastError(ERROR_PROC_NOT_FOUND);
  return p;
}

bool FreeLibrary(HMODULE module) {
  if (!module || module == HInstance) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // dlclose gives 0 on success; on failure no error number is stored here.
  return dlclose(module) == 0;
}

uint32_t SetErrorMode(uint32_t mode) { return errorMode.exchange(mode); }

}  // namespace plat
