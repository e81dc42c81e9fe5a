#include "platform/sys/FileRoutines.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/PathState.h"
#include "platform/sys/Paths.h"

namespace plat {
namespace {

thread_local int inOutRes = 0;

bool Fail(int code) {
  inOutRes = code;
  SetLastError(code);
  return false;
}

// Host path of a name, or the error (stored in the I/O result when asked).
bool Resolve(std::string_view name, std::string& host, int& error) {
  PathResult r = HostPath(name);
  if (!r) {
    error = r.error;
    return false;
  }
  // A mapped drive whose folder is missing is a drive without a medium.
  std::string full = ExpandFileName(name);
  if (!detail::DriveRootExists(full[0])) {
    error = ERROR_NOT_READY;
    return false;
  }
  host = r.path;
  return true;
}

bool IsDir(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when folder a is b or lies inside it (host paths).
bool Within(const std::string& inner, const std::string& outer) {
  if (inner.compare(0, outer.size(), outer) != 0) return false;
  return inner.size() == outer.size() || inner[outer.size()] == '/' || outer == "/";
}

}  // namespace

int IOResult() {
  int r = inOutRes;
  inOutRes = 0;
  return r;
}

void SetInOutRes(int code) { inOutRes = code; }

void ChDir(std::string_view dir) { SetCurrentDir(dir); }

bool SetCurrentDir(std::string_view dir) {
  std::string d = Trim(dir);
  if (d.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  // "C:" alone: that drive's own current folder.
  std::string full = d.size() == 2 && d[1] == ':' ? detail::CurrentDirOf(AnsiUpperChar(d[0])) : ExpandFileName(d);
  std::string host;
  int error = 0;
  if (!Resolve(full, host, error)) return Fail(error);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return Fail(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  if (chdir(host.c_str()) != 0) return Fail(ErrorFromErrno(errno));
  detail::SetCurrentDirState(full);
  return true;
}

void MkDir(std::string_view dir) { CreateDir(dir); }

bool CreateDir(std::string_view dir) {
  std::string host;
  int error = 0;
  if (!Resolve(dir, host, error)) return Fail(error);
  if (mkdir(host.c_str(), 0777) != 0) {
    int e = errno;
    return Fail(e == ENOENT || e == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(e));
  }
  return true;
}

void RmDir(std::string_view dir) { RemoveDir(dir); }

bool RemoveDir(std::string_view dir) {
  std::string host;
  int error = 0;
  if (!Resolve(dir, host, error)) return Fail(error);
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return Fail(ERROR_FILE_NOT_FOUND);
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  // A folder that is current (or holds the current folder) is in use.
  PathResult cur = HostPath(GetCurrentDir());
  if (cur && Within(cur.path, host)) return Fail(ERROR_SHARING_VIOLATION);
  if (rmdir(host.c_str()) != 0) return Fail(ErrorFromErrno(errno));
  return true;
}

bool ForceDirectories(std::string_view dir) {
  std::string full = ExcludeTrailingBackslash(ExpandFileName(dir));
  if (full.size() < 3) return DirectoryExists(full);
  if (DirectoryExists(full)) return true;
  std::string parent = ExtractFileDir(full);
  if (parent != full && !ForceDirectories(parent)) return false;
  return CreateDir(full);
}

std::string GetCurrentDir() { return detail::CurrentDirOf(0); }

void GetDir(int drive, std::string& dir) {
  dir = detail::CurrentDirOf(drive <= 0 ? 0 : static_cast<char>('A' + drive - 1));
}

bool FileExists(std::string_view name) {
  // "x\" names a folder, never a file.
  if (!name.empty() && (name.back() == '\\' || name.back() == '/')) return false;
  PathResult r = HostPath(name);
  if (!r) return false;
  struct stat st;
  return stat(r.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view name) {
  PathResult r = HostPath(name);
  return r && IsDir(r.path);
}

bool DeleteFile(std::string_view name) {
  std::string host;
  int error = 0;
  if (!Resolve(name, host, error)) {
    SetLastError(error);
    return false;
  }
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (unlink(host.c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  return true;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
  std::string from, to;
  int error = 0;
  if (!Resolve(oldName, from, error) || !Resolve(newName, to, error)) {
    SetLastError(error);
    return false;
  }
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  if (rename(from.c_str(), to.c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  return true;
}

int64_t FileSizeOf(std::string_view name) {
  PathResult r = HostPath(name);
  struct stat st;
  if (!r || stat(r.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

namespace {
bool DriveStat(int drive, struct statvfs& vfs) {
  std::string where;
  if (drive <= 0) {
    PathResult cur = HostPath(GetCurrentDir());
    if (!cur) return false;
    where = cur.path;
  } else {
    if (drive > 26) return false;
    where = DriveRoot(static_cast<char>('A' + drive - 1));
    if (where.empty()) return false;
  }
  return statvfs(where.c_str(), &vfs) == 0;
}
}  // namespace

int64_t DiskFree(int drive) {
  struct statvfs vfs;
  if (!DriveStat(drive, vfs)) return -1;
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

int64_t DiskSize(int drive) {
  struct statvfs vfs;
  if (!DriveStat(drive, vfs)) return -1;
  return static_cast<int64_t>(vfs.f_blocks) * static_cast<int64_t>(vfs.f_frsize);
}

bool ReadFileBytes(std::string_view name, std::vector<uint8_t>& bytes, int* error) {
  bytes.clear();
  auto fail = [&](int code) {
    if (error) *error = code;
    SetLastError(code);
    return false;
  };
  PathResult r = HostPath(name);
  if (!r) return fail(r.error);
  int fd = open(r.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(ErrorFromErrno(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return fail(ERROR_ACCESS_DENIED);
  }
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      bytes.clear();
      return fail(ErrorFromErrno(e));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  close(fd);
  if (error) *error = 0;
  return true;
}

bool ReadRegularFile(std::string_view name, std::vector<uint8_t>& bytes, size_t maxBytes, int* error) {
  return ReadRegularFileHead(name, bytes, maxBytes, maxBytes, error);
}

bool ReadRegularFileHead(std::string_view name, std::vector<uint8_t>& bytes, size_t headBytes, size_t maxBytes,
                         int* error) {
  bytes.clear();
  auto fail = [&](int code) {
    if (error) *error = code;
    SetLastError(code);
    bytes.clear();
    return false;
  };
  PathResult r = HostPath(name);
  if (!r) return fail(r.error);
  // Non-blocking, so that opening a FIFO returns at once; for a regular file
  // the flag changes nothing.
  int fd = open(r.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(ErrorFromErrno(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return fail(ERROR_ACCESS_DENIED);
  }
  if (uint64_t(st.st_size) > maxBytes) {
    close(fd);
    return fail(ERROR_FILE_TOO_LARGE);
  }
  bytes.resize(std::min(size_t(st.st_size), headBytes));
  size_t got = 0;
  // The file may grow while it is read: never past the size seen, nor maxBytes.
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      return fail(ErrorFromErrno(e));
    }
    if (n == 0) break;
    got += size_t(n);
  }
  close(fd);
  bytes.resize(got);
  if (error) *error = 0;
  return true;
}

bool WriteFileBytes(std::string_view name, const void* data, size_t size, int* error) {
  auto fail = [&](int code) {
    if (error) *error = code;
    SetLastError(code);
    return false;
  };
  std::string host;
  int err = 0;
  if (!Resolve(name, host, err)) return fail(err);
  err = detail::ReplaceHostFile(host, data, size);
  if (err) return fail(err);
  if (error) *error = 0;
  return true;
}

namespace detail {

int WriteAll(int fd, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorFromErrno(errno);
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

namespace {

// Where a chain of symbolic links ends (the file may not exist yet); empty for
// a chain that loops or cannot be read.
std::string LinkChainEnd(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string to(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), to.data(), to.size());
    if (n <= 0 || size_t(n) >= to.size()) return "";
    to.resize(size_t(n));
    if (to[0] != '/') {
      size_t slash = path.rfind('/');
      to = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + to;
    }
    path = to;
  }
  return "";
}

// A new file beside target under a name nobody can guess, created exclusively
// and without following links, so nothing planted in the folder beforehand
// can redirect the write. The descriptor, or -1 with errno set.
int CreateUniqueBeside(const std::string& target, mode_t mode, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", unsigned(random()), unsigned(random()));
    name = target + ".kelvaro-tmp-" + suffix;
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Makes a completed rename survive a crash: the folder's entry is synced too.
void SyncFolderOf(const std::string& file) {
  size_t slash = file.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int ReplaceHostFile(const std::string& host, const void* data, size_t size, bool keepLink) {
  // A link the user made stays a link: its target gets the new content.
  const std::string target = keepLink ? LinkChainEnd(host) : host;
  if (target.empty()) return ERROR_ACCESS_DENIED;
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or pipe is written in place; it cannot be replaced.
    int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return ErrorFromErrno(errno);
    int e = WriteAll(fd, data, size);
    if (close(fd) != 0 && !e) e = ErrorFromErrno(errno);
    return e;
  }
  // The new content goes to a file beside the old one and replaces it only
  // when complete, so that a full disk leaves the old file as it was.
  std::string tmp;
  int fd = CreateUniqueBeside(target, exists ? (st.st_mode & 07777) : 0666, tmp);
  if (fd < 0) return ErrorFromErrno(errno);
  int e = 0;
  // The umask may have narrowed the mode: a replaced file keeps exactly its own.
  if (exists && fchmod(fd, st.st_mode & 07777) != 0) e = ErrorFromErrno(errno);
  if (!e) e = WriteAll(fd, data, size);
  if (!e && fsync(fd) != 0) e = ErrorFromErrno(errno);
  if (close(fd) != 0 && !e) e = ErrorFromErrno(errno);
  if (!e && rename(tmp.c_str(), target.c_str()) != 0) e = ErrorFromErrno(errno);
  if (e)
    unlink(tmp.c_str());
  else
    SyncFolderOf(target);
  return e;
}

}  // namespace detail

}  // namespace plat
