// Turns an entry's stored name into the place it is written to, below the
// current folder and never outside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unz {

struct TargetName {
  std::vector<std::string> folders;  // folders below the current one, outermost first
  std::string file;                  // file name inside the innermost folder
  std::string reported;              // the name given to the caller ("\" between folders)
};

enum class NameKind {
  File,    // write `file` inside `folders`
  Folder,  // a folder entry: only `folders` is made (nothing at all when flat)
  Unsafe,  // the name climbs out of the current folder or names no file
};

// Flat (keepFolders false): the last part of the name, after any "/", "\" or
// drive colon, goes straight into the current folder. With folders: only
// relative names whose parts are neither ".." nor carry a drive colon.
NameKind MapEntryName(std::string_view stored, bool keepFolders, TargetName& out);

}  // namespace unz
