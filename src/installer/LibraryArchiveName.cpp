#include "installer/LibraryArchiveName.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/sys/Paths.h"

namespace inst {

namespace {

// Opens `path` (absolute) one name at a time, so that no call sees more than
// one name of it and the system's limit on path lengths never applies; -1
// when a part cannot be opened. Links on the way are followed, as a plain
// open would.
int OpenByParts(const std::string& path) {
  if (path.empty() || path.front() != '/') return -1;
  int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  std::size_t start = 1;
  while (at >= 0 && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const bool last = start >= path.size();
    const int next = ::openat(at, part.c_str(), O_PATH | O_CLOEXEC | (last ? 0 : O_DIRECTORY));
    ::close(at);
    at = next;
  }
  return at;
}

}  // namespace

TLibraryArchiveName::TLibraryArchiveName(const std::string& windowsName) {
  const plat::PathResult host = plat::HostPath(windowsName);
  text_ = host ? host.path : windowsName;
  if (!host) return;
  handle_ = OpenByParts(host.path);
  // The library opens this name anew, with its own checks of what it finds.
  if (handle_ >= 0) text_ = "/proc/self/fd/" + std::to_string(handle_);
}

TLibraryArchiveName::~TLibraryArchiveName() {
  if (handle_ >= 0) ::close(handle_);
}

}  // namespace inst
