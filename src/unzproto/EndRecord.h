// Where an archive's end record lies. The installer's entry-header reading and
// Install.uzl both find the central directory by this one rule, so the two
// never take different directories of one archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace inst {

inline constexpr std::uint32_t EndRecordSignature = 0x06054B50;
inline constexpr std::size_t EndRecordSize = 22;
// The record ends in a comment of at most this many bytes, so the last
// EndRecordTail bytes of a file hold it.
inline constexpr std::size_t EndRecordTail = EndRecordSize + 0xFFFF;

// `tail` holds the last `size` bytes of the file. The offset in it of the end
// record nearest the end whose comment reaches exactly the end of the file;
// failing that, of the record signature nearest the end that leaves room for
// a whole record; nullopt when there is none.
inline std::optional<std::size_t> FindEndRecord(const unsigned char* tail, std::size_t size) {
  if (size < EndRecordSize) return std::nullopt;
  auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(tail[at] | tail[at + 1] << 8); };
  std::optional<std::size_t> nearest;
  for (std::size_t i = size - EndRecordSize + 1; i-- > 0;) {
    const std::uint32_t signature = static_cast<std::uint32_t>(u16(i) | u16(i + 2) << 16);
    if (signature != EndRecordSignature) continue;
    if (!nearest) nearest = i;
    if (i + EndRecordSize + u16(i + 20) == size) return i;
  }
  return nearest;
}

}  // namespace inst
