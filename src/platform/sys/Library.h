#pragma once
// Shared libraries over dlopen: LoadLibrary by Windows path or by bare name
// (looked up first in the program folder, then the host's library search),
// GetProcAddress, FreeLibrary. Failure gives nullptr and GetLastError:
// ERROR_MOD_NOT_FOUND (no such file), ERROR_BAD_EXE_FORMAT (not a library),
// ERROR_PROC_NOT_FOUND (no such entry point).
#include <cstdint>
#include <string_view>

#include "platform/sys/Resources.h"

namespace plat {

using FARPROC = void*;

HMODULE LoadLibrary(std::string_view fileName);
FARPROC GetProcAddress(HMODULE module, std::string_view procName);
bool FreeLibrary(HMODULE module);

// The process error mode: stored and returned, nothing else (there are no
// system error boxes here).
constexpr uint32_t SEM_FAILCRITICALERRORS = 0x0001;
constexpr uint32_t SEM_NOGPFAULTERRORBOX = 0x0002;
constexpr uint32_t SEM_NOOPENFILEERRORBOX = 0x8000;
uint32_t SetErrorMode(uint32_t mode);

}  // namespace plat
