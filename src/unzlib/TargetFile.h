// Writing one extracted file. The data goes into a hidden temporary file next
// to the target; only a complete, checked file is renamed to its name, so a
// failed or cancelled extraction leaves nothing that looks finished.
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

class TargetFile {
 public:
  TargetFile() = default;
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;
  ~TargetFile();  // removes the temporary file unless committed

  bool Create(int folder, const std::string& name, int& err);
  bool Write(const char* data, std::size_t size, int& err);
  // Sets the modification time, closes, and renames the file into place.
  bool Commit(std::time_t mtime, int& err);

 private:
  void Discard();

  int folder_ = -1;
  int fd_ = -1;
  std::string name_;
  std::string tempName_;
};

}  // namespace unz
