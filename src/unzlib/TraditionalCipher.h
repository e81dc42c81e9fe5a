// The archive format's original password cipher, decrypted over the raw entry
// data as it is read. Each byte costs two table steps of the CRC-32 polynomial
// and two multiplications, with the three keys held in locals for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace unz {

class TraditionalCipher {
 public:
  // Bytes in front of the data: random bytes and one check byte, encrypted.
  static constexpr std::size_t kHeaderSize = 12;

  explicit TraditionalCipher(const std::string& password);

  // Decrypts `size` bytes in place.
  void Decrypt(std::uint8_t* data, std::size_t size);
  // Decrypts `size` bytes of each of two streams in place, under their own
  // ciphers. Each byte's steps depend on the byte before, so one stream
  // leaves most of the processor idle; two run side by side in little more
  // time than one.
  static void DecryptTwo(TraditionalCipher& a, std::uint8_t* aData, TraditionalCipher& b, std::uint8_t* bData,
                         std::size_t size);
  // The first key: the CRC register over the plain bytes so far, from the key's start value.
  std::uint32_t Key0() const { return key0_; }

 private:
  std::uint32_t key0_ = 0x12345678u, key1_ = 0x23456789u, key2_ = 0x34567890u;
};

}  // namespace unz
