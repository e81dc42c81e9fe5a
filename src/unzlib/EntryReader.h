// Reads one entry's data, decrypted and decompressed, in chunks.
//
// Entries encrypted with AES in the format's second variant carry no CRC
// (the authentication code takes its place). libzip of this generation still
// compares the data with the empty CRC field and reports the same error for
// a wrong code, so it cannot tell good data from bad: the password and the
// code are checked here before anything is read, and the mismatch with the
// empty field at the very end is then no error. Deflated ones are read as
// their decrypted stream and inflated here.
// No entry delivers more than its declared size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "unzlib/EntryHeaders.h"

struct zip;
struct zip_file;
struct zip_stat;

namespace unz {

class ArchiveSource;
class DecryptAhead;
class RawInflater;
class TraditionalEntry;

class EntryReader {
 public:
  EntryReader();
  ~EntryReader();
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // Opens entry `index`, whose raw data lies at `data` in `source`, the file
  // behind `archive`; false with a libzip error code and its text. Entries
  // under the original cipher take part in `ahead`'s decrypting ahead.
  bool Open(zip* archive, ArchiveSource& source, std::uint64_t index, const EntryData& data,
            const struct zip_stat& st, const std::string& password, DecryptAhead* ahead = nullptr);
  // Bytes read into `buffer` (0 at the end), or -1 with the error set.
  std::int64_t Read(char* buffer, std::size_t size);

  int ErrorCode() const { return errorCode_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  void SetError(int code, std::string text);
  bool CheckAuthentication(zip* archive, std::uint64_t index, const struct zip_stat& st,
                           const std::string& password);
  std::int64_t ReadPlain(char* buffer, std::size_t size);
  std::int64_t ReadInflated(char* buffer, std::size_t size);
  static std::int64_t FillInflater(void* self, std::uint8_t* buffer, std::size_t size);

  zip_file* file_ = nullptr;
  std::unique_ptr<RawInflater> inflater_;
  // Entries under the original password cipher are decrypted here, not by libzip.
  std::unique_ptr<TraditionalEntry> traditional_;
  bool noCrc_ = false;
  std::uint64_t expectedSize_ = 0;
  std::uint64_t delivered_ = 0;
  int errorCode_ = 0;
  std::string errorText_;
};

}  // namespace unz
