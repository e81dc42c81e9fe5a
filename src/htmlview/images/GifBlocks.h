#pragma once
// Bounded reading of the byte structure of a GIF held in memory: fixed
// fields and chains of data sub-blocks. Every read checks the bytes left,
// so damaged or cut files never lead outside the buffer. A read that does
// not fit reads nothing and leaves the position where it was, so the block
// walk can look at what is there and stop.
#include <cstddef>
#include <cstdint>

#include "platform/base/ByteReader.h"

namespace hv {

class TGifReader {
public:
  TGifReader(const uint8_t* data, size_t size) : Data(data), Bytes(data, size) {}

  size_t Position() const { return Bytes.Position(); }
  size_t Remaining() const { return Bytes.Remaining(); }
  bool AtEnd() const { return Bytes.Remaining() == 0; }
  const uint8_t* Here() const { return Data + Bytes.Position(); }

  // The byte at the position plus Offset, or -1 beyond the data.
  int PeekByte(size_t offset = 0) const {
    return offset < Bytes.Remaining() ? Data[Bytes.Position() + offset] : -1;
  }
  bool ReadByte(uint8_t& value) {
    if (!Bytes.Has(1)) return false;
    value = Bytes.U8();
    return true;
  }
  bool ReadWord(uint16_t& value) {  // 16-bit little-endian
    if (!Bytes.Has(2)) return false;
    value = Bytes.U16();
    return true;
  }
  bool ReadBytes(void* dst, size_t count) { return Bytes.Has(count) && Bytes.Read(dst, count); }
  // A skip that does not fit moves to the end of the data.
  bool Skip(size_t count);

  // Moves past a chain of sub-blocks and its zero-length terminator.
  // False when the data ends first; the position is then at the end.
  bool SkipSubBlocks();

private:
  const uint8_t* Data;
  plat::ByteReader Bytes;
};

}  // namespace hv
