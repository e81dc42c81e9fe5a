// ByteReader: little-endian numbers and byte runs read from a block of memory
// it does not own, never past the block's end.
//
// A read that does not fit reads nothing, yields zero (or an empty run) and
// marks the reader failed. The failure is sticky: every later read fails too,
// so a parser can read a whole record and check Ok() once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace plat {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}
  explicit ByteReader(std::span<const std::uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

  std::size_t Size() const { return size_; }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return size_ - pos_; }
  bool Ok() const { return ok_; }
  // Whether `count` more bytes can be read.
  bool Has(std::size_t count) const { return ok_ && count <= size_ - pos_; }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::uint64_t U64() { return Little(8); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // The next `count` bytes in place; empty when fewer remain.
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    if (!Claim(count)) return {};
    std::span<const std::uint8_t> run(data_ + pos_, count);
    pos_ += count;
    return run;
  }
  // Copies the next `count` bytes to `out`, which is left alone on failure.
  bool Read(void* out, std::size_t count) {
    if (!Claim(count)) return false;
    if (count > 0) std::memcpy(out, data_ + pos_, count);
    pos_ += count;
    return true;
  }
  bool Skip(std::size_t count) {
    if (!Claim(count)) return false;
    pos_ += count;
    return true;
  }
  // Moves to an offset from the start of the block; the end itself is allowed.
  bool Seek(std::size_t position) {
    if (!ok_ || position > size_) return ok_ = false;
    pos_ = position;
    return true;
  }
  // A reader over the next `count` bytes, which this one then passes over.
  ByteReader Sub(std::size_t count) {
    std::span<const std::uint8_t> run = Bytes(count);
    ByteReader sub(run.data(), run.size());
    sub.ok_ = ok_;
    return sub;
  }

 private:
  bool Claim(std::size_t count) {
    if (!Has(count)) ok_ = false;
    return ok_;
  }
  std::uint64_t Little(std::size_t width) {
    if (!Claim(width)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | data_[pos_ + i];
    pos_ += width;
    return value;
  }

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace plat
