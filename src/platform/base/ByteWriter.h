// Little-endian numbers appended to (or patched into) a byte buffer: a
// std::string or a std::vector of bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

template <class Bytes>
void PutLittle(Bytes& out, std::uint64_t value, std::size_t width) {
  using Byte = typename Bytes::value_type;
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<Byte>((value >> (8 * i)) & 0xFF));
}

template <class Bytes>
void PutLe16(Bytes& out, std::uint16_t value) { PutLittle(out, value, 2); }
template <class Bytes>
void PutLe32(Bytes& out, std::uint32_t value) { PutLittle(out, value, 4); }
template <class Bytes>
void PutLe64(Bytes& out, std::uint64_t value) { PutLittle(out, value, 8); }

// Overwrites four bytes at `at`, for a size known only after what follows was
// written; false (and nothing written) when they are not all inside.
template <class Bytes>
bool SetLe32(Bytes& out, std::size_t at, std::uint32_t value) {
  using Byte = typename Bytes::value_type;
  if (at > out.size() || out.size() - at < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<Byte>((value >> (8 * i)) & 0xFF);
  return true;
}

}  // namespace plat
