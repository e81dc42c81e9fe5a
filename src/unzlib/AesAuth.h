// The check that an entry encrypted with AES (the WinZip scheme) was read with
// the right password and arrived unchanged: the password verifier of the key
// derivation, and the authentication code over the encrypted data. Entries of
// the scheme's second variant carry no CRC, so this code is the only check of
// their data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct zip;
struct zip_stat;

namespace unz {

enum class AesVerdict {
  Genuine,        // the password fits and the code matches
  WrongPassword,  // the password verifier does not match
  Mismatch,       // the code does not match: damaged data, or a wrong password that passed the verifier
  Unreadable,     // the raw data cannot be read or is too short to hold the scheme's fields
};

// Reads the entry's raw data once and checks it; `strength` is 1, 2 or 3 (AES-128/192/256).
AesVerdict CheckAesEntry(zip* archive, std::uint64_t index, const struct zip_stat& st, int strength,
                         const std::string& password);

// The building blocks, also for tests: SHA-1, HMAC-SHA1 and PBKDF2 with HMAC-SHA1.
class Sha1 {
 public:
  Sha1();
  void Update(const void* data, std::size_t size);
  void Final(std::uint8_t digest[20]);

 private:
  void Block(const std::uint8_t* p);
  std::uint32_t h_[5];
  std::uint8_t buffer_[64];
  std::size_t used_ = 0;
  std::uint64_t total_ = 0;
};

class HmacSha1 {
 public:
  explicit HmacSha1(std::string_view key);
  void Update(const void* data, std::size_t size) { inner_.Update(data, size); }
  void Final(std::uint8_t mac[20]);

 private:
  Sha1 inner_;
  std::uint8_t outerKey_[64];
};

// `out` receives `size` bytes of key material.
void Pbkdf2Sha1(std::string_view password, std::string_view salt, int iterations, std::uint8_t* out,
                std::size_t size);

}  // namespace unz
