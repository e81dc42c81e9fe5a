#pragma once
// Bounded reading of the byte structure of a GIF held in memory: fixed
// fields and chains of data sub-blocks. Every read checks the bytes left,
// so damaged or cut files never lead outside the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hv {

class TGifReader {
public:
  TGifReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}

  size_t Position() const { return Pos; }
  size_t Remaining() const { return Size - Pos; }
  bool AtEnd() const { return Pos >= Size; }
  const uint8_t* Here() const { return Data + Pos; }

  // The byte at the position plus Offset, or -1 beyond the data.
  int PeekByte(size_t offset = 0) const;
  bool ReadByte(uint8_t& value);
  bool ReadWord(uint16_t& value);  // 16-bit little-endian
  bool ReadBytes(void* dst, size_t count);
  bool Skip(size_t count);

  // Moves past a chain of sub-blocks and its zero-length terminator.
  // False when the data ends first; the position is then at the end.
  bool SkipSubBlocks();
  // Appends the payload of a chain of sub-blocks to Out and moves past the
  // terminator. A chain cut by the end of the data keeps what was there and
  // gives False.
  bool GatherSubBlocks(std::vector<uint8_t>& out);

private:
  const uint8_t* Data;
  size_t Size;
  size_t Pos = 0;
};

}  // namespace hv
