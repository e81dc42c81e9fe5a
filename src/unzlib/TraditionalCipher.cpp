/*
 * Implements the format's password cipher: the constructor runs each password byte through the
 * same three-key update that decryption applies to each plain byte. Decrypt and DecryptTwo then
 * carry the keys on from call to call, so the bytes of a stream must reach them in order.
 */
#include "unzlib/TraditionalCipher.h"

#include <array>

namespace unz {
namespace {

// Builds the reflected CRC-32 table at compile time. Entry i is i shifted right eight times, XORed
// with the polynomial whenever the bit shifted out was 1.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<std::uint32_t, 256> kCrc = MakeCrcTable();

// One table step: the low byte of crc XOR b picks the entry, which is XORed with the register
// shifted down one byte; no inversion is applied.
inline std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t b) { return kCrc[(crc ^ b) & 0xFF] ^ (crc >> 8); }

// One byte: decrypted with the third key, then all three keys stepped over the plain byte.
inline std::uint8_t Step(std::uint32_t& k0, std::uint32_t& k1, std::uint32_t& k2, std::uint8_t cipher) {
  const std::uint32_t t = (k2 & 0xFFFF) | 2;
  // The keystream byte is bits 8 to 15 of the product, taken from the low 16 bits of the third
  // key.
  const std::uint8_t plain = static_cast<std::uint8_t>(cipher ^ ((t * (t ^ 1)) >> 8));
  // The keys advance over the plain byte rather than the cipher byte, so every byte depends on all
  // the bytes before it.
  k0 = CrcStep(k0, plain);
  k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
  k2 = CrcStep(k2, static_cast<std::uint8_t>(k1 >> 24));
  return plain;
}

}  // namespace

TraditionalCipher::TraditionalCipher(const std::string& password) {
  std::uint32_t k0 = key0_, k1 = key1_, k2 = key2_;
  for (unsigned char c : password) {
    // Same update as Step; an empty password leaves the start keys unchanged.
    k0 = CrcStep(k0, c);
    k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
    k2 = CrcStep(k2, static_cast<std::uint8_t>(k1 >> 24));
  }
  key0_ = k0, key1_ = k1, key2_ = k2;
}

void TraditionalCipher::Decrypt(std::uint8_t* data, std::size_t size) {
  std::uint32_t k0 = key0_, k1 = key1_, k2 = key2_;
  // Resumes from the keys the last call left, so data may arrive in pieces of any size; a size of
  // 0 changes nothing.
  for (std::size_t i = 0; i < size; ++i) data[i] = Step(k0, k1, k2, data[i]);
  key0_ = k0, key1_ = k1, key2_ = k2;
}

void TraditionalCipher::DecryptTwo(TraditionalCipher& a, std::uint8_t* aData, TraditionalCipher& b,
                                   std::uint8_t* bData, std::size_t size) {
  std::uint32_t a0 = a.key0_, a1 = a.key1_, a2 = a.key2_;
  std::uint32_t b0 = b.key0_, b1 = b.key1_, b2 = b.key2_;
  // Both buffers hold size bytes; each chain steps only over its own stream.
  for (std::size_t i = 0; i < size; ++i) {
    aData[i] = Step(a0, a1, a2, aData[i]);
    bData[i] = Step(b0, b1, b2, bData[i]);
  }
  a.key0_ = a0, a.key1_ = a1, a.key2_ = a2;
  b.key0_ = b0, b.key1_ = b1, b.key2_ = b2;
}

}  // namespace unz
