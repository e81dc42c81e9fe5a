// The archive as the entry-header scan reads it: through a buffer, so that the
// byte-wise search for a header does not cost a system call per byte.
// Positions are those of the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {
class TStream;
}

namespace inst {

class ZipHeaderInput {
 public:
  // Reads from the stream's current position on.
  explicit ZipHeaderInput(plat::TStream& stream);

  std::int64_t Size() const { return size_; }
  std::int64_t Position() const { return pos_; }
  // Fewer bytes than asked for only at the end of the file.
  std::int64_t Read(void* out, std::int64_t count);
  bool ReadByte(std::uint8_t& b) { return Read(&b, 1) == 1; }
  // Moves by `delta` bytes; the new position as the stream reports it.
  std::int64_t SeekRelative(std::int64_t delta);
  // The stream itself, for reading elsewhere in the file; the next Read
  // goes on from Position() whatever was done with it.
  plat::TStream& Stream() { return stream_; }

 private:
  bool Fill();

  plat::TStream& stream_;
  std::int64_t size_ = 0;
  std::int64_t pos_ = 0;
  std::uint8_t buffer_[8192];
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace inst
