/*
 * Implements the byte streams, where the base class builds ReadBuffer, WriteBuffer, CopyFrom,
 * Position and Size on each subclass's Read, Write and Seek. The handle stream moves bytes through
 * a POSIX descriptor and retries interrupted calls. The file stream adds Windows path mapping and
 * share modes, which live in a process-wide table keyed by device and inode; a stream enters the
 * table when it opens and leaves it when destroyed. The memory stream keeps a growable vector
 * whose position may pass its end, and the read-only stream reads bytes it does not own.
 */
#include "platform/sys/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "platform/sys/Errors.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Paths.h"

namespace plat {

// ---- TStream ---------------------------------------------------------------

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A count of 0 never calls Read, so an empty read succeeds even at the end; a negative count
  // throws.
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // Count 0 rewinds the source and takes its whole size.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  int64_t total = count;
  // The buffer is capped at 61441 bytes; for a 100000-byte source the loop moves 61441 and then
  // 38559 bytes.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count, 61440)) + 1);
  while (count > 0) {
    int64_t n = std::min<int64_t>(count, static_cast<int64_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return total;
}

int64_t TStream::Position() { return Seek(0, soFromCurrent); }

void TStream::SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }

// Three seeks: remember the position, find the end, go back; the size is whatever the end seek
// returns.
int64_t TStream::Size() {
  int64_t pos = Seek(0, soFromCurrent);
  int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

// ---- THandleStream ---------------------------------------------------------

int64_t THandleStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (done < count) {
    // The loop keeps going until count bytes are moved; end of file or an error stops it with the
    // bytes done so far, and EINTR is retried.
    ssize_t n = ::read(handle_, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t done = 0;
  auto* p = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::write(handle_, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t THandleStream::Seek(int64_t offset, int origin) {
  // Any origin other than current or end seeks from the start.
  int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(handle_, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

void THandleStream::SetSize(int64_t size) {
  // The position is taken before truncating; if it lay past the new end it is moved there, so
  // position 500 with size 200 becomes 200.
  int64_t pos = Position();
  if (size < 0 || ::ftruncate(handle_, static_cast<off_t>(size)) != 0) throw EWriteError();
  if (pos > size) Seek(size, soFromBeginning);
}

// ---- Share modes -----------------------------------------------------------

namespace {

// owner tells apart several entries for the same file, so a destructor removes only its own.
struct OpenEntry {
  bool read, write;          // access the stream has
  bool shareRead, shareWrite;  // what it lets others do
  const TFileStream* owner;
};

struct ShareTable {
  std::mutex mutex;
  // Keying by device and inode makes different paths to one file share a single key.
  std::multimap<std::pair<uint64_t, uint64_t>, OpenEntry> open;
};

ShareTable& Shares() {
  static ShareTable t;
  return t;
}

void ShareOf(uint16_t mode, bool& read, bool& write, bool& shareRead, bool& shareWrite) {
  // fmCreate is tested first because its low nibble 0xF matches no access value and would give
  // neither read nor write.
  if (mode == fmCreate) {
    read = write = true;
    shareRead = shareWrite = false;
    return;
  }
  int access = mode & 0x0F;
  read = access == fmOpenRead || access == fmOpenReadWrite;
  write = access == fmOpenWrite || access == fmOpenReadWrite;
  switch (mode & 0xF0) {
    case fmShareDenyWrite: shareRead = true, shareWrite = false; break;
    case fmShareDenyRead: shareRead = false, shareWrite = true; break;
    case fmShareDenyNone: shareRead = true, shareWrite = true; break;
    // fmShareCompat (0x00), fmShareExclusive (0x10) and any unlisted value share nothing.
    default: shareRead = false, shareWrite = false; break;  // compat, exclusive
  }
}

}  // namespace

// ---- TFileStream -----------------------------------------------------------

TFileStream::TFileStream(std::string_view fileName, uint16_t mode) : THandleStream(-1), fileName_(fileName), mode_(mode) {
  bool create = mode == fmCreate;
  auto fail = [&]() -> void {
    if (create) throw EFCreateError("Cannot create file " + fileName_);
    throw EFOpenError("Cannot open file " + fileName_);
  };
  PathResult host = HostPath(fileName_);
  if (!host) {
    SetLastError(host.error);
    fail();
  }
  bool read, write, shareRead, shareWrite;
  ShareOf(mode, read, write, shareRead, shareWrite);
  int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  // The share test comes before a create truncates anything.
  struct stat st;
  ShareTable& t = Shares();
  // The lock is held from the share check to the insert, so two streams cannot both pass the check
  // for one file; fail() throws and the guard releases it.
  std::lock_guard lock(t.mutex);
  // A file that does not exist yet has no entries to conflict with.
  if (stat(host.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      fail();
    }
    auto range = t.open.equal_range({st.st_dev, st.st_ino});
    for (auto it = range.first; it != range.second; ++it) {
      const OpenEntry& e = it->second;
      // For example, an open stream with fmOpenRead | fmShareDenyWrite has shareWrite false, so a
      // new fmOpenReadWrite stream fails on write && !e.shareWrite.
      if ((read && !e.shareRead) || (write && !e.shareWrite) || (e.read && !shareRead) || (e.write && !shareWrite)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        fail();
      }
    }
  }
  // Only fmCreate adds O_CREAT | O_TRUNC, and the umask applies to 0666.
  handle_ = ::open(host.path.c_str(), flags | (create ? O_CREAT | O_TRUNC : 0), 0666);
  if (handle_ < 0) {
    SetLastError(ErrorFromErrno(errno));
    fail();
  }
  // The key comes from the open descriptor so a file created just now also gets one; a directory
  // can open read-only, so it is refused here and its descriptor closed.
  if (fstat(handle_, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(handle_);
    handle_ = -1;
    SetLastError(ERROR_ACCESS_DENIED);
    fail();
  }
  shareKey_[0] = st.st_dev;
  shareKey_[1] = st.st_ino;
  t.open.insert({{shareKey_[0], shareKey_[1]}, OpenEntry{read, write, shareRead, shareWrite, this}});
}

TFileStream::~TFileStream() {
  if (handle_ < 0) return;
  {
    ShareTable& t = Shares();
    std::lock_guard lock(t.mutex);
    auto range = t.open.equal_range({shareKey_[0], shareKey_[1]});
    for (auto it = range.first; it != range.second; ++it) {
      // Only the first entry owned by this stream is erased; other streams on the file keep
      // theirs.
      if (it->second.owner == this) {
        t.open.erase(it);
        break;
      }
    }
  }
  ::close(handle_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  // errno is cleared so a stale value is not blamed; a short read at end of file leaves it 0, and
  // lastError_ becomes 0.
  errno = 0;
  int64_t n = THandleStream::Read(buffer, count);
  lastError_ = n < count && errno ? ErrorFromErrno(errno) : 0;
  return n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  errno = 0;
  int64_t n = THandleStream::Write(buffer, count);
  // A short write with errno unset, such as write returning 0, reports ERROR_WRITE_FAULT.
  lastError_ = n < count ? (errno ? ErrorFromErrno(errno) : ERROR_WRITE_FAULT) : 0;
  return n;
}

// ---- TMemoryStream ---------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  int64_t size = Size();
  // Seek allows positions past the end, and reading there gives 0.
  if (count <= 0 || pos_ >= size) return 0;
  int64_t n = std::min(count, size - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = pos_ + count;
  // Growing fills any gap with zeros: size 10, position 20, writing 5 gives size 25 with bytes
  // 10..19 zero.
  if (end > Size()) SetSize(end);
  std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
  pos_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, int origin) {
  int64_t base = origin == soFromCurrent ? pos_ : origin == soFromEnd ? Size() : 0;
  int64_t p = base + offset;
  // A negative target returns -1 and leaves the position unchanged.
  if (p < 0) return -1;
  pos_ = p;
  return pos_;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Out of memory while expanding memory stream");
  // Allocation failure and an oversized length both become EStreamError; the position is then
  // clamped to the new size.
  try {
    data_.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw EStreamError("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
  if (pos_ > size) pos_ = size;
}

void TMemoryStream::Clear() {
  data_.clear();
  // Asks the vector to release its capacity, not just empty it.
  data_.shrink_to_fit();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  // The source is rewound and read whole, then this stream's position goes back to 0; an empty
  // source skips the read.
  stream.SetPosition(0);
  int64_t n = stream.Size();
  SetSize(n);
  if (n) stream.ReadBuffer(data_.data(), n);
  pos_ = 0;
}

void TMemoryStream::SaveToStream(TStream& stream) {
  // The whole buffer is written from its start, whatever pos_ is, at the target's current
  // position.
  if (!data_.empty()) stream.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::LoadFromFile(std::string_view fileName) {
  // fmShareDenyWrite keeps other streams of this process from writing the file while it is read.
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TMemoryStream::SaveToFile(std::string_view fileName) {
  // fmCreate truncates the file and shares nothing until this function returns.
  TFileStream f(fileName, fmCreate);
  SaveToStream(f);
}

// ---- TReadOnlyMemoryStream ---------------------------------------------------

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count) {
  // The same bounds as the memory stream: a position past the end reads 0 bytes.
  if (count <= 0 || pos_ >= size_) return 0;
  int64_t n = std::min(count, size_ - pos_);
  std::memcpy(buffer, data_ + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, int origin) {
  int64_t base = origin == soFromCurrent ? pos_ : origin == soFromEnd ? size_ : 0;
  int64_t p = base + offset;
  // Positions past size_ are allowed; only negative ones return -1.
  if (p < 0) return -1;
  pos_ = p;
  return pos_;
}

}  // namespace plat
