#include "unzlib/FolderCache.h"

namespace unz {

int FolderCache::Open(int base, const std::vector<std::string>& folders, int& err) {
  if (handle_.valid() && base == base_ && folders == folders_) {
    err = 0;
    return handle_.fd();
  }
  if (folders.empty()) {
    // The base itself: no handle of its own is needed.
    handle_ = FolderHandle();
    err = 0;
    return base;
  }
  handle_ = FolderHandle::OpenBelow(base, folders, true, err);
  if (!handle_.valid()) {
    folders_.clear();
    return -1;
  }
  base_ = base;
  folders_ = folders;
  return handle_.fd();
}

}  // namespace unz
