// Writing one extracted file. The data goes into a file without a name in the
// target's folder (or, where the file system has no such files, a hidden
// temporary one); only a complete, checked file gets its name, so a failed or
// cancelled extraction leaves nothing that looks finished.
// Every step works relative to a folder descriptor and follows no symbolic
// link, so nothing can be written outside the current folder.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace unz {

// An open folder descriptor, closed on destruction.
class FolderHandle {
 public:
  FolderHandle() = default;
  explicit FolderHandle(int fd) : fd_(fd) {}
  FolderHandle(FolderHandle&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  FolderHandle& operator=(FolderHandle&& o) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  ~FolderHandle();

  // The current folder.
  static FolderHandle OpenCurrent(int& err);
  // `folders` below `base`, each made when missing and `create` is set.
  static FolderHandle OpenBelow(int base, const std::vector<std::string>& folders, bool create,
                                int& err);

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

enum class Existing { None, File, Other };

// What lies at `name` in the folder, without following a link; `mtime` is set for a file.
Existing Probe(int folder, const std::string& name, std::time_t& mtime);

// How a file without a name is given one here; found once per process.
enum class LinkWay { Unknown, EmptyPath, ProcPath, None };

class TargetFile {
 public:
  TargetFile() = default;
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;
  ~TargetFile();  // removes the temporary file unless committed

  bool Create(int folder, const std::string& name, int& err);
  bool Write(const char* data, std::size_t size, int& err);
  // Sets the modification time and puts the file in place under its name.
  bool Commit(std::time_t mtime, int& err);

 private:
  static bool NextTempName(char (&buf)[48]);
  bool Rename(int& err);
  bool Fail(int& err);  // errno into `err`, the file discarded
  void Discard();

  int folder_ = -1;
  int fd_ = -1;
  LinkWay linkWay_ = LinkWay::None;  // None: the data is under a temporary name
  std::string name_;
  std::string tempName_;
};

}  // namespace unz
