#pragma once
// The folder walk of the install procedure: the target path is walked folder
// by folder from its drive root; folders that exist are recorded with "1",
// missing ones are made and recorded with "0", so that a later cleanup knows
// which folders are the installer's own.
#include <string>

#include "controls/StrTable.h"

namespace inst {

struct TFolderWalk {
  // Shrinks as folders are made; at the end it holds the final folder's name and
  // its backslash, which later steps need.
  std::string LastFolderName;
  // The folder that could not be made; empty when the walk went through.
  std::string FailedFolder;
};

// Walks path (a target folder as TargetFolderOf makes it; a missing trailing
// "\" gives the same walk) and appends one row (folder, "1" or "0") per folder
// to folderList. A folder that cannot be named on its drive (a character no
// name may hold, a name or a path too long) is found before anything is made;
// otherwise the walk stops at the first folder that cannot be made. Either
// way it returns false with that folder; the folders made before it stay on
// disk and in the list.
bool WalkFolders(const std::string& path, ctl::TStringTable& folderList, TFolderWalk& walk);

// Appends a row to a string table: one more row, its cells written.
void AppendRow(ctl::TStringTable& table, const std::string& first, const std::string& second = {});

}  // namespace inst
