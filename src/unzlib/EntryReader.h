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

struct zip;
struct zip_file;
struct zip_stat;

namespace unz {

class TraditionalEntry;

class EntryReader {
 public:
  EntryReader();
  ~EntryReader();
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // Opens entry `index`; false with a libzip error code and its text.
  bool Open(zip* archive, std::uint64_t index, const struct zip_stat& st, const std::string& password);
  // Bytes read into `buffer` (0 at the end), or -1 with the error set.
  std::int64_t Read(char* buffer, std::size_t size);

  int ErrorCode() const { return errorCode_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  struct Inflater;
  void SetError(int code, std::string text);
  bool CheckAuthentication(zip* archive, std::uint64_t index, const struct zip_stat& st,
                           const std::string& password);
  std::int64_t ReadPlain(char* buffer, std::size_t size);
  std::int64_t ReadInflated(char* buffer, std::size_t size);

  zip_file* file_ = nullptr;
  std::unique_ptr<Inflater> inflater_;
  // Entries under the original password cipher are decrypted here, not by libzip.
  std::unique_ptr<TraditionalEntry> traditional_;
  bool noCrc_ = false;
  std::uint64_t expectedSize_ = 0;
  std::uint64_t delivered_ = 0;
  int errorCode_ = 0;
  std::string errorText_;
};

}  // namespace unz
