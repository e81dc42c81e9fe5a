#include "installer/FolderWalk.h"

#include <vector>

#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace inst {

void AppendRow(ctl::TStringTable& table, const std::string& first, const std::string& second) {
  table.SetRowCount(table.RowCount() + 1);
  const int row = table.RowCount() - 1;
  table.SetCells(0, row, first);
  if (table.ColCount() > 1) table.SetCells(1, row, second);
}

namespace {

// Windows makes no folder whose path is longer: room is kept for the files in it.
constexpr std::size_t kMaxFolderPath = 248;

// The folders of a path that ends in "\", drive root first.
std::vector<std::string> FoldersOf(const std::string& path) {
  std::vector<std::string> folders;
  for (std::size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1))
    folders.push_back(path.substr(0, cut + 1));
  return folders;
}

bool CanBeNamed(const std::string& folder) {
  return folder.size() <= kMaxFolderPath && plat::HostPath(folder);
}

}  // namespace

bool WalkFolders(const std::string& path, ctl::TStringTable& folderList, TFolderWalk& walk) {
  walk.FailedFolder.clear();
  const std::string full = plat::IncludeTrailingBackslash(path);
  const std::vector<std::string> folders = FoldersOf(full);
  // A folder that cannot have a name on the drive stops the walk before it makes any.
  for (const std::string& folder : folders)
    if (!CanBeNamed(folder)) {
      walk.FailedFolder = folder;
      return false;
    }
  std::size_t walked = 0;
  for (const std::string& folder : folders) {
    walk.LastFolderName = full.substr(walked);
    walked = folder.size();
    if (plat::DirectoryExists(folder)) {
      AppendRow(folderList, folder, "1");
      continue;
    }
    plat::MkDir(folder);
    if (plat::IOResult() != 0) {
      walk.FailedFolder = folder;
      return false;
    }
    AppendRow(folderList, folder, "0");
  }
  return true;
}

}  // namespace inst
