// Reading an entry under the format's original password cipher from its raw
// data: decrypted in place as it comes, inflated by zlib when deflated, and
// checked against the recorded CRC at the end: a deflated entry over its
// output, a stored one through the cipher's first key, which runs the CRC
// register over the plain bytes anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "unzlib/TraditionalCipher.h"

struct zip;
struct zip_file;
struct zip_stat;

namespace unz {

class TraditionalEntry {
 public:
  // Whether the entry is one this reader takes: that cipher, stored or deflated.
  static bool Takes(const struct zip_stat& st);

  TraditionalEntry();
  ~TraditionalEntry();
  TraditionalEntry(const TraditionalEntry&) = delete;
  TraditionalEntry& operator=(const TraditionalEntry&) = delete;

  // Opens the raw data and checks the password against the check byte;
  // false with a libzip error code and its text.
  bool Open(zip* archive, std::uint64_t index, const struct zip_stat& st, const std::string& password);
  // Bytes read into `buffer`; 0 at the end once the CRC matched; -1 with the error set.
  std::int64_t Read(char* buffer, std::size_t size);

  int ErrorCode() const { return errorCode_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  struct Inflater;
  std::int64_t Fail(int code, const char* text);
  std::int64_t ReadRaw(std::uint8_t* buffer, std::size_t size);
  std::int64_t Finish();

  zip_file* file_ = nullptr;
  std::optional<TraditionalCipher> cipher_;
  std::unique_ptr<Inflater> inflater_;
  std::uint32_t expectedCrc_ = 0;
  std::uint32_t crc_ = 0;      // of the inflated output; a stored entry's comes from the cipher
  std::uint32_t dataKey0_ = 0;  // the cipher's first key where the data starts
  std::uint64_t plainBytes_ = 0;
  std::uint64_t rawSize_ = 0, rawRead_ = 0;
  bool done_ = false;
  int errorCode_ = 0;
  std::string errorText_;
};

}  // namespace unz
