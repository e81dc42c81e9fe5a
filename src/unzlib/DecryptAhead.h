// The next entry's raw data, decrypted ahead while the current entry's is.
// The original password cipher is one chain of dependent steps per byte, so
// decrypting one entry leaves most of the processor idle; the next entry's
// chain runs beside it in the same loop, in one thread, for little more than
// the time of one. Up to kCapacity bytes of the next entry are held, and the
// next entry then starts with them and the cipher as it stood after them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "unzlib/EntryHeaders.h"
#include "unzlib/TraditionalCipher.h"

namespace unz {

class ArchiveSource;

class DecryptAhead {
 public:
  static constexpr std::size_t kCapacity = 2 * 1024 * 1024;

  // What was decrypted of an entry ahead: its first `count` raw bytes, the
  // cipher after them, and its first key where the data after the header starts.
  struct Held {
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    TraditionalCipher cipher{std::string()};
    std::uint32_t dataKey0 = 0;
  };

  // Entry `index`, whose raw data lies at `data` in `archive`, is to be
  // decrypted ahead under `password`; what was held for another entry that
  // is not being read is dropped.
  void Plan(ArchiveSource& archive, std::uint64_t index, const EntryData& data, const std::string& password);
  void Drop() { planned_ = false; }

  // Decrypts `size` bytes of the current entry in place with `cipher`, and
  // as many of the planned entry beside them as it can.
  void DecryptBeside(TraditionalCipher& cipher, std::uint8_t* data, std::size_t size);

  // Hands what is held for entry `index` at `data` to that entry, which reads
  // the bytes in place until it calls Release; false when nothing is held for it.
  bool Take(std::uint64_t index, const EntryData& data, Held& held);
  void Release() { serving_ = false; }

 private:
  ArchiveSource* archive_ = nullptr;
  std::unique_ptr<std::uint8_t[]> buffer_;  // pages are touched only as far as it fills
  bool planned_ = false;
  bool serving_ = false;  // the buffer holds bytes an entry is still reading
  std::uint64_t index_ = 0;
  EntryData data_;
  std::size_t filled_ = 0;
  TraditionalCipher cipher_{std::string()};
  std::uint32_t dataKey0_ = 0;
};

}  // namespace unz
