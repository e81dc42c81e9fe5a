#include "unzlib/DecryptAhead.h"

#include <algorithm>

#include "unzlib/ArchiveSource.h"

namespace unz {

void DecryptAhead::Plan(ArchiveSource& archive, std::uint64_t index, const EntryData& data,
                        const std::string& password) {
  archive_ = &archive;
  index_ = index;
  data_ = data;
  filled_ = 0;
  cipher_ = TraditionalCipher(password);
  // Too short to hold the cipher's header: its own reading will say so.
  planned_ = data.size >= TraditionalCipher::kHeaderSize;
}

void DecryptAhead::DecryptBeside(TraditionalCipher& cipher, std::uint8_t* data, std::size_t size) {
  std::size_t beside = 0;
  if (planned_ && !serving_) {
    if (!buffer_) buffer_.reset(new std::uint8_t[kCapacity]);
    auto read = [&](std::size_t n) {
      const std::int64_t got = archive_->ReadAt(data_.start + filled_, reinterpret_cast<char*>(buffer_.get() + filled_), n);
      // A read that fails is left to the entry's own reading, which reports it.
      if (got != static_cast<std::int64_t>(n)) planned_ = false;
      return planned_;
    };
    // The header alone first, for the first key where the data starts.
    if (filled_ == 0 && read(TraditionalCipher::kHeaderSize)) {
      cipher_.Decrypt(buffer_.get(), TraditionalCipher::kHeaderSize);
      dataKey0_ = cipher_.Key0();
      filled_ = TraditionalCipher::kHeaderSize;
    }
    if (planned_) {
      const std::size_t n = std::min<std::uint64_t>({size, kCapacity - filled_, data_.size - filled_});
      if (n > 0 && read(n)) {
        TraditionalCipher::DecryptTwo(cipher, data, cipher_, buffer_.get() + filled_, n);
        filled_ += n;
        beside = n;
      }
    }
  }
  cipher.Decrypt(data + beside, size - beside);
}

bool DecryptAhead::Take(std::uint64_t index, const EntryData& data, Held& held) {
  if (!planned_ || serving_ || index != index_ || data.start != data_.start || data.size != data_.size ||
      filled_ == 0)
    return false;
  held.bytes = buffer_.get();
  held.count = filled_;
  held.cipher = cipher_;
  held.dataKey0 = dataKey0_;
  planned_ = false;
  serving_ = true;
  filled_ = 0;
  return true;
}

}  // namespace unz
