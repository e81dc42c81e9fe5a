#include "installer/FolderWalk.h"

#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"

namespace inst {

void AppendRow(ctl::TStringTable& table, const std::string& first, const std::string& second) {
  table.SetRowCount(table.RowCount() + 1);
  const int row = table.RowCount() - 1;
  table.SetCells(0, row, first);
  if (table.ColCount() > 1) table.SetCells(1, row, second);
}

bool WalkFolders(std::string path, ctl::TStringTable& folderList, TFolderWalk& walk) {
  walk.FailedFolder.clear();
  if (path.empty() || path.back() != '\\') path += '\\';
  std::string acc;
  for (std::size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\')) {
    acc = plat::Trim(acc + path.substr(0, cut + 1));
    walk.LastFolderName = path;
    path = plat::Trim(path.substr(cut + 1));
    if (plat::DirectoryExists(acc)) {
      AppendRow(folderList, acc, "1");
      continue;
    }
    plat::MkDir(acc);
    if (plat::IOResult() != 0) {
      walk.FailedFolder = acc;
      return false;
    }
    AppendRow(folderList, acc, "0");
  }
  return true;
}

}  // namespace inst
