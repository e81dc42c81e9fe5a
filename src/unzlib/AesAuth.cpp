/*
 * Checks a WinZip AES entry without decrypting it. CheckAesEntry reads the entry's stored bytes
 * through libzip and derives key material from the password and salt with Pbkdf2Sha1. It compares
 * the verifier, then feeds the encrypted data through HmacSha1 keyed with the second key and
 * compares the stored code. Pbkdf2Sha1 is built on HmacSha1, which runs two Sha1 passes, and Sha1
 * buffers its input into 64-byte blocks.
 */
#include "unzlib/AesAuth.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace unz {
namespace {

// The callers pass only 1, 5 and 30.
std::uint32_t Rotl(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

// The scheme's fixed choices: 1000 rounds of key derivation, a 2-byte
// verifier after the salt, a 10-byte code after the data.
constexpr int kRounds = 1000;
constexpr std::size_t kVerifierSize = 2;
constexpr std::size_t kCodeSize = 10;

// Compares without an early exit, so the time taken tells nothing.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  // Each differing bit stays set in diff through the OR, so one mismatch anywhere makes the result
  // false.
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < n; ++i) diff |= a[i] ^ b[i];
  return diff == 0;
}

// Lets the unique_ptr close the libzip file on every return path of CheckAesEntry.
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

Sha1::Sha1() : h_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} {}

// Reads the 64 bytes as 16 big-endian words and expands them to 80. It runs 80 rounds in four
// groups of 20, each group with its own function and constant, and adds the result into h_.
void Sha1::Block(const std::uint8_t* p) {
  std::uint32_t w[80];
  for (int i = 0; i < 16; ++i)
    w[i] = static_cast<std::uint32_t>(p[4 * i]) << 24 | static_cast<std::uint32_t>(p[4 * i + 1]) << 16 |
           static_cast<std::uint32_t>(p[4 * i + 2]) << 8 | p[4 * i + 3];
  for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
  for (int i = 0; i < 80; ++i) {
    std::uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    const std::uint32_t t = Rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = t;
  }
  h_[0] += a;
  h_[1] += b;
  h_[2] += c;
  h_[3] += d;
  h_[4] += e;
}

// Example: 100 bytes into an empty buffer compress one 64-byte block and leave 36 bytes in
// buffer_. total_ counts every byte for the length that Final appends.
void Sha1::Update(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  total_ += size;
  while (size > 0) {
    const std::size_t n = std::min(size, sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, p, n);
    used_ += n;
    p += n;
    size -= n;
    if (used_ == sizeof buffer_) {
      Block(buffer_);
      used_ = 0;
    }
  }
}

void Sha1::Final(std::uint8_t digest[20]) {
  // The bit count is taken before padding, because the padding's own Update calls also raise
  // total_.
  const std::uint64_t bits = total_ * 8;
  const std::uint8_t one = 0x80, zero = 0;
  // Example: with 36 bytes buffered, 0x80 makes 37, 19 zeros make 56, and the 8 length bytes fill
  // the block. With 60 buffered, the zeros run through one full block and then 56 more.
  Update(&one, 1);
  while (used_ != 56) Update(&zero, 1);
  std::uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Update(length, 8);
  for (int i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(h_[i / 4] >> (24 - 8 * (i % 4)));
}

// A key longer than 64 bytes is hashed down to 20. A shorter key is zero-padded. The inner pad is
// hashed at once, and the outer pad is kept for Final.
HmacSha1::HmacSha1(std::string_view key) {
  std::uint8_t block[64] = {};
  if (key.size() > sizeof block) {
    Sha1 h;
    h.Update(key.data(), key.size());
    h.Final(block);
  } else {
    std::memcpy(block, key.data(), key.size());
  }
  std::uint8_t innerKey[64];
  for (int i = 0; i < 64; ++i) {
    innerKey[i] = block[i] ^ 0x36;
    outerKey_[i] = block[i] ^ 0x5C;
  }
  inner_.Update(innerKey, sizeof innerKey);
}

void HmacSha1::Final(std::uint8_t mac[20]) {
  std::uint8_t inner[20];
  inner_.Final(inner);
  Sha1 outer;
  outer.Update(outerKey_, sizeof outerKey_);
  outer.Update(inner, sizeof inner);
  outer.Final(mac);
}

// Each 20-byte block i, counted from 1 and big-endian, XORs U1 = HMAC(salt, i) with each later U =
// HMAC(previous U). The last block is cut short. Example: 66 bytes take four blocks, giving 20 +
// 20 + 20 + 6.
void Pbkdf2Sha1(std::string_view password, std::string_view salt, int iterations, std::uint8_t* out,
                std::size_t size) {
  for (std::uint32_t block = 1; size > 0; ++block) {
    const std::uint8_t index[4] = {static_cast<std::uint8_t>(block >> 24), static_cast<std::uint8_t>(block >> 16),
                                   static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
    std::uint8_t u[20], t[20];
    HmacSha1 first(password);
    first.Update(salt.data(), salt.size());
    first.Update(index, sizeof index);
    first.Final(u);
    std::memcpy(t, u, sizeof t);
    // With iterations of 1 or less the block is just U1.
    for (int i = 1; i < iterations; ++i) {
      HmacSha1 next(password);
      next.Update(u, sizeof u);
      next.Final(u);
      for (int j = 0; j < 20; ++j) t[j] ^= u[j];
    }
    const std::size_t n = std::min<std::size_t>(size, sizeof t);
    std::memcpy(out, t, n);
    out += n;
    size -= n;
  }
}

AesVerdict CheckAesEntry(zip_t* archive, std::uint64_t index, const zip_stat_t& st, int strength,
                         const std::string& password) {
  // The salt size and the minimum length both depend on the strength, and the data length depends
  // on the compressed size.
  if (strength < 1 || strength > 3 || !(st.valid & ZIP_STAT_COMP_SIZE)) return AesVerdict::Unreadable;
  const std::size_t keySize = 8 + 8 * static_cast<std::size_t>(strength);  // 16, 24 or 32
  const std::size_t saltSize = keySize / 2;
  const std::uint64_t raw = st.comp_size;
  // Example: at strength 3 the entry needs at least 16 + 2 + 10 = 28 bytes.
  if (raw < saltSize + kVerifierSize + kCodeSize) return AesVerdict::Unreadable;

  // The raw entry as stored: salt, verifier, encrypted data, code.
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED));
  if (!file) {
    zip_error_clear(archive);
    return AesVerdict::Unreadable;
  }
  // zip_fread may return fewer bytes than asked, so this loops until n bytes have arrived; 0 or a
  // negative count fails.
  auto readExactly = [&](void* out, std::size_t n) {
    auto* p = static_cast<char*>(out);
    while (n > 0) {
      const zip_int64_t got = zip_fread(file.get(), p, n);
      if (got <= 0) return false;
      p += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  };
  std::uint8_t salt[16], verifier[kVerifierSize];
  if (!readExactly(salt, saltSize) || !readExactly(verifier, kVerifierSize)) return AesVerdict::Unreadable;

  // Holds the encryption key, the authentication key and then the verifier. Example: strength 1
  // needs 16 + 16 + 2 = 34 bytes, with the verifier at keys + 32.
  std::uint8_t keys[2 * 32 + kVerifierSize];
  Pbkdf2Sha1(password, std::string_view(reinterpret_cast<const char*>(salt), saltSize), kRounds, keys,
             2 * keySize + kVerifierSize);
  if (!SameBytes(keys + 2 * keySize, verifier, kVerifierSize)) return AesVerdict::WrongPassword;

  // The code is keyed with the second key. The first key is not used here.
  HmacSha1 mac(std::string_view(reinterpret_cast<const char*>(keys + keySize), keySize));
  // Example: raw 1000 at strength 3 leaves 1000 - 16 - 2 - 10 = 972 bytes of data, read in 16 KiB
  // chunks.
  std::uint64_t left = raw - saltSize - kVerifierSize - kCodeSize;
  std::vector<char> chunk(16 * 1024);
  while (left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    if (!readExactly(chunk.data(), n)) return AesVerdict::Unreadable;
    mac.Update(chunk.data(), n);
    left -= n;
  }
  std::uint8_t stored[kCodeSize], computed[20];
  if (!readExactly(stored, kCodeSize)) return AesVerdict::Unreadable;
  mac.Final(computed);
  // Only the first 10 of the 20 HMAC bytes are compared.
  return SameBytes(stored, computed, kCodeSize) ? AesVerdict::Genuine : AesVerdict::Mismatch;
}

}  // namespace unz
