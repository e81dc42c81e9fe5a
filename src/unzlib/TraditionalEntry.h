// Reading an entry under the format's original password cipher straight from
// its raw data in the archive: decrypted in place as it comes, inflated by
// zlib when deflated, and checked against the recorded CRC at the end: a
// deflated entry over its output, a stored one through the cipher's first
// key, which runs the CRC register over the plain bytes anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "unzlib/EntryHeaders.h"
#include "unzlib/TraditionalCipher.h"

struct zip_stat;

namespace unz {

class ArchiveSource;
class DecryptAhead;
class RawInflater;

class TraditionalEntry {
 public:
  // Whether the entry is one this reader takes: that cipher, stored or deflated.
  static bool Takes(const struct zip_stat& st);

  TraditionalEntry();
  ~TraditionalEntry();
  TraditionalEntry(const TraditionalEntry&) = delete;
  TraditionalEntry& operator=(const TraditionalEntry&) = delete;

  // Opens the raw data at `data` in `archive` and checks the password against
  // the check byte; false with a libzip error code and its text. With `ahead`,
  // the entry (number `index`) starts with what was decrypted of it ahead,
  // and the next planned entry is decrypted beside its own data.
  bool Open(ArchiveSource& archive, const EntryData& data, const struct zip_stat& st, const std::string& password,
            DecryptAhead* ahead = nullptr, std::uint64_t index = 0);
  // Bytes read into `buffer`; 0 at the end once the CRC matched; -1 with the error set.
  std::int64_t Read(char* buffer, std::size_t size);

  int ErrorCode() const { return errorCode_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  std::int64_t Fail(int code, const char* text);
  // Raw bytes decrypted into `buffer`: the count, 0 after the last, -1 with the error set.
  std::int64_t ReadRaw(std::uint8_t* buffer, std::size_t size);
  static std::int64_t FillInflater(void* self, std::uint8_t* buffer, std::size_t size);
  std::int64_t Finish();

  ArchiveSource* archive_ = nullptr;
  DecryptAhead* ahead_ = nullptr;
  std::uint64_t rawAt_ = 0, rawEnd_ = 0;  // the raw bytes still to read from the archive
  // The first raw bytes, already decrypted ahead, still to be read.
  const std::uint8_t* held_ = nullptr;
  std::size_t heldLeft_ = 0;
  std::optional<TraditionalCipher> cipher_;
  std::unique_ptr<RawInflater> inflater_;
  std::uint32_t expectedCrc_ = 0;
  std::uint32_t crc_ = 0;      // of the inflated output; a stored entry's comes from the cipher
  std::uint32_t dataKey0_ = 0;  // the cipher's first key where the data starts
  std::uint64_t plainBytes_ = 0;
  bool done_ = false;
  int errorCode_ = 0;
  std::string errorText_;
};

}  // namespace unz
