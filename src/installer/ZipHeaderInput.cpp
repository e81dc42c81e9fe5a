/*
 * Buffers reads of a stream for the header scan. Read copies from an 8 KB buffer and refills it
 * from the stream at pos_. SeekRelative moves inside the buffer when it can; otherwise it seeks
 * the stream and drops the buffer. Throughout, pos_ holds the file offset of the next byte handed
 * out.
 */
#include "installer/ZipHeaderInput.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/Streams.h"

namespace inst {

ZipHeaderInput::ZipHeaderInput(plat::TStream& stream) : stream_(stream) {
  size_ = stream_.Size();
  pos_ = stream_.Position();
}

std::int64_t ZipHeaderInput::Read(void* out, std::int64_t count) {
  auto* dst = static_cast<std::uint8_t*>(out);
  std::int64_t done = 0;
  while (done < count) {
    if (next_ == filled_ && !Fill()) break;
    const std::int64_t n = std::min<std::int64_t>(count - done, filled_ - next_);
    std::memcpy(dst + done, buffer_ + next_, static_cast<std::size_t>(n));
    next_ += static_cast<std::size_t>(n);
    done += n;
    pos_ += n;
  }
  return done;
}

std::int64_t ZipHeaderInput::SeekRelative(std::int64_t delta) {
  const std::int64_t target = pos_ + delta;
  // bufferStart is the file offset of buffer_[0]. With pos_ 1000, next_ 200 and filled_ 8192, any
  // target from 800 to 8992 is reached without a system call.
  const std::int64_t bufferStart = pos_ - static_cast<std::int64_t>(next_);
  if (target >= bufferStart && target <= bufferStart + static_cast<std::int64_t>(filled_)) {
    next_ = static_cast<std::size_t>(target - bufferStart);
    pos_ = target;
    return pos_;
  }
  const std::int64_t landed = stream_.Seek(target, plat::soFromBeginning);
  next_ = filled_ = 0;
  // After a failed seek pos_ stays where it was, and callers compare the return value with the
  // offset they wanted.
  if (landed >= 0) pos_ = landed;
  return landed;
}

bool ZipHeaderInput::Fill() {
  // Whoever read the stream elsewhere left it anywhere.
  if (stream_.Position() != pos_) stream_.Seek(pos_, plat::soFromBeginning);
  const std::int64_t n = stream_.Read(buffer_, sizeof buffer_);
  next_ = 0;
  filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  return filled_ > 0;
}

}  // namespace inst
