// The archive file as libzip reads it: positioned reads on one descriptor
// through a block of our own. libzip seeks before every read of a header or
// of an entry's data; through a stdio stream each of those seeks is a system
// call, here it only moves a position, and blocks are read where the data is
// not yet in the block. Reads of a block's size or more go straight into the
// caller's buffer.
#pragma once

#include <cstdint>
#include <sys/types.h>
#include <vector>

struct zip_source;

namespace unz {

class ArchiveSource {
 public:
  // A libzip source over `fd` of `size` bytes, taking the descriptor (it is
  // closed when libzip frees the source); nullptr when libzip cannot make one.
  // `self` is set to the object behind the source, which lives as long as the source.
  static zip_source* Create(int fd, std::uint64_t size, ArchiveSource** self = nullptr);

  ~ArchiveSource();
  std::int64_t Call(void* data, std::uint64_t len, int command);
  // Bytes at `at`, through the same block, leaving libzip's position alone;
  // fewer than `len` only at the end of the file, -1 on a read error.
  std::int64_t ReadAt(std::uint64_t at, char* out, std::uint64_t len);
  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }

 private:
  ArchiveSource(int fd, std::uint64_t size);
  std::int64_t Read(char* out, std::uint64_t len);
  std::int64_t Fail(int zipError, int sysError);

  static constexpr std::size_t kBlock = 64 * 1024;
  int fd_;
  std::uint64_t size_;
  std::uint64_t pos_ = 0;
  std::uint64_t blockStart_ = 0;  // the block holds [blockStart_, blockStart_ + blockFill_)
  std::size_t blockFill_ = 0;
  std::vector<char> block_;
  int zipError_ = 0, sysError_ = 0;
};

}  // namespace unz
