// The name by which the unzip library opens the archive. The parameter record
// has 256 bytes for it, and the host path of a medium can be far longer (a
// drive mapped to a folder deep in the user's home): the archive is opened
// here, folder by folder, and the library is given the short name of that
// open handle of this process, which reaches the file however deep it lies.
#pragma once

#include <string>

namespace inst {

class TLibraryArchiveName {
 public:
  // `windowsName` names the archive inside the system.
  explicit TLibraryArchiveName(const std::string& windowsName);
  // The handle stays open as long as this lives: while the library runs.
  ~TLibraryArchiveName();
  TLibraryArchiveName(const TLibraryArchiveName&) = delete;
  TLibraryArchiveName& operator=(const TLibraryArchiveName&) = delete;

  // The name for the record. When the archive cannot be reached, its host
  // path (or the Windows name) as it is, for the library to report.
  const std::string& Text() const { return text_; }

 private:
  int handle_ = -1;
  std::string text_;
};

}  // namespace inst
