#include "unzlib/DecryptAhead.h"

#include <algorithm>

#include "unzlib/ArchiveSource.h"

namespace unz {

void DecryptAhead::Plan(ArchiveSource& archive, std::uint64_t index, const EntryData& data,
                        const std::string& password) {
  archive_ = &archive;
  // Too short to hold the cipher's header: its own reading will say so.
  if (data.size < TraditionalCipher::kHeaderSize) return;
  Planned p;
  p.index = index;
  p.data = data;
  p.cipher = TraditionalCipher(password);
  planned_.push_back(p);
}

bool DecryptAhead::WantsMore() const {
  if (stopped_ || planned_.size() >= kMaxPlanned) return false;
  std::uint64_t ahead = 0;  // bytes the planned entries will take
  for (const Planned& p : planned_) ahead += p.data.size;
  return ahead < kCapacity;
}

DecryptAhead::Planned* DecryptAhead::Target() {
  for (Planned& p : planned_)
    if (!p.started || p.filled < p.data.size) return &p;
  return nullptr;
}

bool DecryptAhead::ReadInto(Planned& p, std::size_t n) {
  if (!buffer_) buffer_.reset(new std::uint8_t[kCapacity]);
  const std::int64_t got =
      archive_->ReadAt(p.data.start + p.filled, reinterpret_cast<char*>(buffer_.get() + p.offset + p.filled), n);
  // A read that fails is left to the entry's own reading, which reports it.
  if (got != static_cast<std::int64_t>(n)) stopped_ = true;
  return !stopped_;
}

void DecryptAhead::DecryptBeside(TraditionalCipher& cipher, std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size && !serving_ && !stopped_) {
    Planned* p = Target();
    if (!p) break;
    if (!p->started) {
      // Entries are decrypted in order, so a started one lies at the end of the buffer.
      if (kCapacity - used_ < TraditionalCipher::kHeaderSize) break;
      p->offset = used_;
      p->started = true;
      // The header alone first, for the first key where the data starts.
      if (!ReadInto(*p, TraditionalCipher::kHeaderSize)) break;
      p->cipher.Decrypt(buffer_.get() + p->offset, TraditionalCipher::kHeaderSize);
      p->dataKey0 = p->cipher.Key0();
      p->filled = TraditionalCipher::kHeaderSize;
      used_ += TraditionalCipher::kHeaderSize;
    }
    const std::size_t n = std::min<std::uint64_t>({size - done, kCapacity - used_, p->data.size - p->filled});
    if (n == 0) {
      if (p->filled < p->data.size) break;  // the buffer is full
      continue;                              // that one is whole: on to the next
    }
    if (!ReadInto(*p, n)) break;
    TraditionalCipher::DecryptTwo(cipher, data + done, p->cipher, buffer_.get() + p->offset + p->filled, n);
    p->filled += n;
    used_ += n;
    done += n;
  }
  cipher.Decrypt(data + done, size - done);
}

bool DecryptAhead::Take(std::uint64_t index, const EntryData& data, Held& held) {
  while (!planned_.empty() && planned_.front().index < index) planned_.pop_front();
  if (planned_.empty() || planned_.front().index != index) {
    ResetWhenEmpty();
    return false;
  }
  const Planned p = planned_.front();
  planned_.pop_front();
  if (serving_ || !p.started || p.data.start != data.start || p.data.size != data.size) {
    ResetWhenEmpty();
    return false;
  }
  held.bytes = buffer_.get() + p.offset;
  held.count = p.filled;
  held.cipher = p.cipher;
  held.dataKey0 = p.dataKey0;
  serving_ = true;
  return true;
}

void DecryptAhead::Release() {
  serving_ = false;
  ResetWhenEmpty();
}

void DecryptAhead::ResetWhenEmpty() {
  // Nothing held any more: the buffer fills from its start again.
  // Entries start in order, so when the first has not, none holds bytes.
  if (!serving_ && (planned_.empty() || !planned_.front().started)) used_ = 0;
}

}  // namespace unz
