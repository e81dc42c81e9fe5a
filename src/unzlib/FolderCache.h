// The folder of the last extracted entry, kept open for the entries after it.
// Archives list the files of a folder together, so most entries find their
// folder without opening its chain again. The handle was opened without
// following links, and writes go through it, so a folder swapped for a link
// in the meantime is never written through.
#pragma once

#include <string>
#include <vector>

#include "unzlib/TargetFile.h"

namespace unz {

class FolderCache {
 public:
  // The handle of `folders` below `base`, made when missing; -1 with `err` set.
  int Open(int base, const std::vector<std::string>& folders, int& err);

 private:
  int base_ = -1;
  std::vector<std::string> folders_;
  FolderHandle handle_;
};

}  // namespace unz
