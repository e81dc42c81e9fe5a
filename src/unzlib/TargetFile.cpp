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

namespace {

bool LinkAnonymous(LinkWay way, int fd, int folder, const char* name) {
  if (way == LinkWay::EmptyPath) return ::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0;
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW) == 0;
}

// A file that never had a name can be given one with or without privileges,
// depending on the system; which way works here is found once, on a file of
// its own, so that no extracted data depends on the answer.
LinkWay FindLinkWay(int folder, const char* probeName) {
  static LinkWay found = LinkWay::Unknown;
  if (found != LinkWay::Unknown) return found;
  const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return LinkWay::None;  // not on this file system: asked again for the next folder
  bool taken = false;  // the probe's name was there already: no answer yet
  for (LinkWay way : {LinkWay::EmptyPath, LinkWay::ProcPath}) {
    if (LinkAnonymous(way, fd, folder, probeName)) {
      ::unlinkat(folder, probeName, 0);
      found = way;
      break;
    }
    if ((taken = errno == EEXIST)) break;
  }
  ::close(fd);
  if (found == LinkWay::Unknown && !taken) found = LinkWay::None;
  return found == LinkWay::Unknown ? LinkWay::None : found;
}

}  // namespace

bool TargetFile::NextTempName(char (&buf)[48]) {
  static unsigned counter = 0;
  static const int pid = static_cast<int>(::getpid());  // asked once, not for every file
  return std::snprintf(buf, sizeof buf, ".uzl%d-%u.part", pid, counter++) > 0;
}

bool TargetFile::Create(int folder, const std::string& name, int& err) {
  Discard();
  folder_ = folder;
  name_ = name;
  char buf[48];
  // The data goes into a file without a name, which is given its name only
  // when complete: nothing is ever visible that is not finished, and a failed
  // or cancelled file vanishes with its descriptor.
  NextTempName(buf);
  linkWay_ = FindLinkWay(folder, buf);
  if (linkWay_ != LinkWay::None) {
    fd_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      err = 0;
      return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      err = errno;
      return false;
    }
    linkWay_ = LinkWay::None;
  }
  // Otherwise a hidden temporary name; short, so even a 255-character target name leaves room.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (attempt > 0) NextTempName(buf);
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
  if (tempName_.empty()) {
    // A file without a name: linked to its name when that is free, else to a
    // temporary name that is then renamed over what is there (a file, or a
    // link, which is replaced itself, never written through).
    const LinkWay way = linkWay_;
    if (!LinkAnonymous(way, fd_, folder_, name_.c_str())) {
      if (errno != EEXIST) return Fail(err);
      char buf[48];
      for (int attempt = 0; attempt < 100 && tempName_.empty(); ++attempt) {
        NextTempName(buf);
        if (LinkAnonymous(way, fd_, folder_, buf)) tempName_ = buf;
        else if (errno != EEXIST) break;
      }
      if (tempName_.empty()) return Fail(err);
      if (!Rename(err)) return false;
    }
    const int fd = fd_;
    fd_ = -1;
    // A delayed write failure (a full disk on some file systems) takes the file away again.
    if (::close(fd) != 0) {
      err = errno;
      ::unlinkat(folder_, name_.c_str(), 0);
      return false;
    }
    err = 0;
    return true;
  }
  const int fd = fd_;
  fd_ = -1;
  // close reports a delayed write failure (a full disk on some file systems).
  if (::close(fd) != 0) return Fail(err);
  return Rename(err);
}

bool TargetFile::Rename(int& err) {
  if (::renameat(folder_, tempName_.c_str(), folder_, name_.c_str()) != 0) return Fail(err);
  tempName_.clear();
  err = 0;
  return true;
}

bool TargetFile::Fail(int& err) {
  err = errno;
  Discard();
  return false;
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
