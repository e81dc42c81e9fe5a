#include "unzlib/TargetFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unz {

FolderHandle& FolderHandle::operator=(FolderHandle&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FolderHandle FolderHandle::OpenCurrent(int& err) {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  err = fd < 0 ? errno : 0;
  return FolderHandle(fd);
}

FolderHandle FolderHandle::OpenBelow(int base, const std::vector<std::string>& folders,
                                     bool create, int& err) {
  FolderHandle cur(::dup(base));
  if (!cur.valid()) {
    err = errno;
    return cur;
  }
  for (const std::string& f : folders) {
    if (create && ::mkdirat(cur.fd(), f.c_str(), 0777) != 0 && errno != EEXIST) {
      err = errno;
      return FolderHandle();
    }
    // O_NOFOLLOW: a planted link to elsewhere is refused, not followed.
    FolderHandle next(::openat(cur.fd(), f.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) {
      err = errno;
      return FolderHandle();
    }
    cur = std::move(next);
  }
  err = 0;
  return cur;
}

Existing Probe(int folder, const std::string& name, std::time_t& mtime) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Existing::None;
  if (!S_ISREG(st.st_mode)) return Existing::Other;
  mtime = st.st_mtim.tv_sec;
  return Existing::File;
}

TargetFile::~TargetFile() { Discard(); }

bool TargetFile::Create(int folder, const std::string& name, int& err) {
  Discard();
  folder_ = folder;
  name_ = name;
  // Short hidden names, so even a 255-character target name leaves room.
  static unsigned counter = 0;
  static const int pid = static_cast<int>(::getpid());  // asked once, not for every file
  for (int attempt = 0; attempt < 100; ++attempt) {
    char buf[48];
    std::snprintf(buf, sizeof buf, ".uzl%d-%u.part", pid, counter++);
    fd_ = ::openat(folder, buf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      tempName_ = buf;
      err = 0;
      return true;
    }
    if (errno != EEXIST) break;
  }
  err = errno;
  return false;
}

bool TargetFile::Write(const char* data, std::size_t size, int& err) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  err = 0;
  return true;
}

bool TargetFile::Commit(std::time_t mtime, int& err) {
  const struct timespec times[2] = {{0, UTIME_NOW}, {mtime, 0}};
  if (mtime > 0) ::futimens(fd_, times);
  const int fd = fd_;
  fd_ = -1;
  // close reports a delayed write failure (a full disk on some file systems).
  if (::close(fd) != 0) {
    err = errno;
    Discard();
    return false;
  }
  if (::renameat(folder_, tempName_.c_str(), folder_, name_.c_str()) != 0) {
    err = errno;
    Discard();
    return false;
  }
  tempName_.clear();
  err = 0;
  return true;
}

void TargetFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempName_.empty()) {
    ::unlinkat(folder_, tempName_.c_str(), 0);
    tempName_.clear();
  }
}

}  // namespace unz
