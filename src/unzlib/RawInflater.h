// Inflating an entry's raw deflate stream (no zlib header) as the caller asks
// for output, pulling compressed bytes from the caller's source as it needs
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace unz {

class RawInflater {
 public:
  // Compressed bytes into `buffer`, at most `size`: the count, 0 at the end of
  // the source, or -1 on an error the source keeps.
  using Fill = std::int64_t (*)(void* source, std::uint8_t* buffer, std::size_t size);

  static constexpr std::int64_t kSourceError = -1;
  static constexpr std::int64_t kDamaged = -2;

  RawInflater();
  ~RawInflater();
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // False when zlib cannot start (out of memory).
  bool Start();
  // Output into `out`, at most `size` bytes: the count, 0 once the stream has
  // ended, kSourceError when the source failed, kDamaged when the stream is
  // broken or ends early.
  std::int64_t Read(std::uint8_t* out, std::size_t size, Fill fill, void* source);
  bool Finished() const { return finished_; }

 private:
  struct Stream;
  std::unique_ptr<Stream> z_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace unz
