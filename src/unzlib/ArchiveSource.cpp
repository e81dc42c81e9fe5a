/*
 * Gives libzip a function source over a file descriptor. Callback forwards each command to Call,
 * which keeps the position and serves reads through ReadAt. ReadAt copies from the 64 KiB block
 * when the bytes lie in it; otherwise it reads straight into the caller's buffer or refills the
 * block. Fail records errors for the ERROR command. The object owns the descriptor and deletes
 * itself on FREE.
 */
#include "unzlib/ArchiveSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>
#include <zip.h>

namespace unz {
namespace {

zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t command) {
  return static_cast<ArchiveSource*>(self)->Call(data, len, command);
}

}  // namespace

// blockFill_ starts at 0, so the first read always misses the block.
ArchiveSource::ArchiveSource(int fd, std::uint64_t size) : fd_(fd), size_(size), block_(kBlock) {}

ArchiveSource::~ArchiveSource() {
  if (fd_ >= 0) ::close(fd_);
}

// The descriptor is consumed either way. It is closed directly if allocation fails, or by the
// destructor if libzip makes no source. *made is set to nullptr whenever no source is returned.
zip_source_t* ArchiveSource::Create(int fd, std::uint64_t size, ArchiveSource** made) {
  auto* self = new (std::nothrow) ArchiveSource(fd, size);
  if (!self) {
    ::close(fd);
    return nullptr;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(Callback, self, &error);
  zip_error_fini(&error);
  if (!source) delete self;
  if (made) *made = source ? self : nullptr;
  return source;
}

// Keeps both codes for a later ZIP_SOURCE_ERROR and returns libzip's failure value.
std::int64_t ArchiveSource::Fail(int zipError, int sysError) {
  zipError_ = zipError;
  sysError_ = sysError;
  return -1;
}

std::int64_t ArchiveSource::Read(char* out, std::uint64_t len) {
  const std::int64_t n = ReadAt(pos_, out, len);
  // Errors and end of file leave pos_ unchanged.
  if (n > 0) pos_ += static_cast<std::uint64_t>(n);
  return n;
}

std::int64_t ArchiveSource::ReadAt(std::uint64_t from, char* out, std::uint64_t len) {
  if (from >= size_) return 0;
  // Example: size 100, from 90, len 20 is clamped to 10 bytes.
  if (len > size_ - from) len = size_ - from;
  std::uint64_t done = 0;
  while (done < len) {
    const std::uint64_t at = from + done;
    // Example: a block at 0 filled with 65536 bytes and a read at 65000 of 1000 copies 536 bytes
    // here; the rest misses.
    if (at >= blockStart_ && at < blockStart_ + blockFill_) {
      const std::uint64_t n = std::min<std::uint64_t>(len - done, blockStart_ + blockFill_ - at);
      std::memcpy(out + done, block_.data() + (at - blockStart_), n);
      done += n;
      continue;
    }
    // Requests of a whole block or more bypass the block and leave its contents valid.
    const bool direct = len - done >= kBlock;
    char* const into = direct ? out + done : block_.data();
    const std::size_t want = direct ? static_cast<std::size_t>(len - done) : kBlock;
    const ssize_t n = ::pread(fd_, into, want, static_cast<off_t>(at));
    if (n < 0) {
      // An interrupted read is retried.
      if (errno == EINTR) continue;
      return Fail(ZIP_ER_READ, errno);
    }
    if (n == 0) break;  // the file became shorter than it was
    if (direct) {
      done += static_cast<std::uint64_t>(n);
    } else {
      // A refill only loads the block; the next pass copies from it through the hit branch.
      blockStart_ = at;
      blockFill_ = static_cast<std::size_t>(n);
    }
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t ArchiveSource::Call(void* data, std::uint64_t len, int command) {
  switch (command) {
    case ZIP_SOURCE_OPEN:
      pos_ = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return Read(static_cast<char*>(data), len);
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_SEEK: {
      zip_error_t error;
      zip_error_init(&error);
      // The libzip helper turns the seek arguments in data into an absolute offset. When it fails,
      // its error code is used, or ZIP_ER_SEEK if it gave none.
      const zip_int64_t to = zip_source_seek_compute_offset(pos_, size_, data, len, &error);
      const int code = zip_error_code_zip(&error);
      zip_error_fini(&error);
      if (to < 0) return Fail(code ? code : ZIP_ER_SEEK, EINVAL);
      pos_ = static_cast<std::uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<std::int64_t>(pos_);
    case ZIP_SOURCE_STAT: {
      if (len < sizeof(zip_stat_t)) return Fail(ZIP_ER_INVAL, 0);
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      // Only the total size is reported valid.
      st->size = size_;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
      zip_error_t error;
      zip_error_init(&error);
      zip_error_set(&error, zipError_, sysError_);
      const zip_int64_t n = zip_error_to_data(&error, data, len);
      zip_error_fini(&error);
      return n;
    }
    case ZIP_SOURCE_FREE:
      // Nothing touches members after this.
      delete this;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // Lists exactly the commands handled above; -1 ends the list.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK,
                                            ZIP_SOURCE_TELL, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                            ZIP_SOURCE_SUPPORTS, -1);
    default:
      return Fail(ZIP_ER_OPNOTSUPP, 0);
  }
}

}  // namespace unz
