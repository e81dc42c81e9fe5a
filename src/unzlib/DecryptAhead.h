// The next entries' raw data, decrypted ahead while the current entry's is.
// The original password cipher is one chain of dependent steps per byte, so
// decrypting one entry leaves most of the processor idle; a later entry's
// chain runs beside it in the same loop, in one thread, for little more than
// the time of one. Entries are decrypted ahead in the order they will be
// read, up to kCapacity bytes in all; each then starts with what is held for
// it and the cipher as it stood after those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "unzlib/EntryHeaders.h"
#include "unzlib/TraditionalCipher.h"

namespace unz {

class ArchiveSource;

class DecryptAhead {
 public:
  static constexpr std::size_t kCapacity = 2 * 1024 * 1024;
  // Entries planned at once, however short they are.
  static constexpr std::size_t kMaxPlanned = 64;

  // What was decrypted of an entry ahead: its first `count` raw bytes, the
  // cipher after them, and its first key where the data after the header starts.
  struct Held {
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    TraditionalCipher cipher{std::string()};
    std::uint32_t dataKey0 = 0;
  };

  // Entry `index` (above every one planned so far), whose raw data lies at
  // `data` in `archive`, is to be decrypted ahead under `password`.
  void Plan(ArchiveSource& archive, std::uint64_t index, const EntryData& data, const std::string& password);
  // Whether more entries may be planned: the planned ones leave room, and no read failed.
  bool WantsMore() const;

  // Decrypts `size` bytes of the current entry in place with `cipher`, and
  // as many of the planned entries beside them as it can.
  void DecryptBeside(TraditionalCipher& cipher, std::uint8_t* data, std::size_t size);

  // Hands what is held for entry `index` at `data` to that entry, which reads
  // the bytes in place until it calls Release; false when nothing is held for
  // it. Entries planned before it are dropped: they were not read.
  bool Take(std::uint64_t index, const EntryData& data, Held& held);
  void Release();

 private:
  struct Planned {
    std::uint64_t index = 0;
    EntryData data;
    TraditionalCipher cipher{std::string()};
    std::uint32_t dataKey0 = 0;
    std::size_t offset = 0;  // where its bytes start in the buffer, once started
    std::size_t filled = 0;  // raw bytes decrypted so far
    bool started = false;
  };
  // The planned entry to decrypt next, or nullptr.
  Planned* Target();
  // Reads the next `n` raw bytes of `p` into the buffer; false when they cannot be read.
  bool ReadInto(Planned& p, std::size_t n);
  void ResetWhenEmpty();

  ArchiveSource* archive_ = nullptr;
  std::unique_ptr<std::uint8_t[]> buffer_;  // pages are touched only as far as it fills
  std::size_t used_ = 0;                     // the buffer holds planned or served bytes up to here
  bool serving_ = false;                     // an entry still reads bytes it took
  bool stopped_ = false;                     // a read failed: nothing more is decrypted ahead
  std::deque<Planned> planned_;
};

}  // namespace unz
