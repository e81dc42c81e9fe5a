/*
 * Pulls compressed bytes through the caller's fill function into a 64 KiB input buffer and
 * inflates them into the caller's output. Start must come before Read, and inflateEnd runs only
 * when Start succeeded.
 */
#include "unzlib/RawInflater.h"

#include <zlib.h>

namespace unz {

struct RawInflater::Stream {
  z_stream z{};
  // Left unfilled: zlib reads only what the source put in.
  std::uint8_t input[64 * 1024];
};

RawInflater::RawInflater() = default;

RawInflater::~RawInflater() {
  if (started_) inflateEnd(&z_->z);
}

bool RawInflater::Start() {
  z_.reset(new Stream);
  // Negative window bits make zlib expect no header and no trailing checksum.
  started_ = inflateInit2(&z_->z, -MAX_WBITS) == Z_OK;
  return started_;
}

std::int64_t RawInflater::Read(std::uint8_t* out, std::size_t size, Fill fill, void* source) {
  z_stream& z = z_->z;
  z.next_out = out;
  z.avail_out = static_cast<uInt>(size);
  while (z.avail_out > 0 && !finished_) {
    if (z.avail_in == 0) {
      const std::int64_t n = fill(source, z_->input, sizeof z_->input);
      if (n < 0) return kSourceError;
      if (n == 0) return kDamaged;  // the stream needs more than there is
      z.next_in = z_->input;
      z.avail_in = static_cast<uInt>(n);
    }
    // Z_BUF_ERROR only means no progress this round, so the loop goes on and refills the input.
    const int r = inflate(&z, Z_NO_FLUSH);
    if (r == Z_STREAM_END)
      finished_ = true;
    else if (r != Z_OK && r != Z_BUF_ERROR)
      return kDamaged;
  }
  return static_cast<std::int64_t>(size - z.avail_out);
}

}  // namespace unz
