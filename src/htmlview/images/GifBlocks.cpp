#include "htmlview/images/GifBlocks.h"

#include <cstring>

namespace hv {

int TGifReader::PeekByte(size_t offset) const {
  if (offset >= Remaining()) return -1;
  return Data[Pos + offset];
}

bool TGifReader::ReadByte(uint8_t& value) {
  if (Pos >= Size) return false;
  value = Data[Pos++];
  return true;
}

bool TGifReader::ReadWord(uint16_t& value) {
  if (Remaining() < 2) return false;
  value = uint16_t(Data[Pos] | (Data[Pos + 1] << 8));
  Pos += 2;
  return true;
}

bool TGifReader::ReadBytes(void* dst, size_t count) {
  if (Remaining() < count) return false;
  if (count) std::memcpy(dst, Data + Pos, count);
  Pos += count;
  return true;
}

bool TGifReader::Skip(size_t count) {
  if (Remaining() < count) {
    Pos = Size;
    return false;
  }
  Pos += count;
  return true;
}

bool TGifReader::SkipSubBlocks() {
  for (;;) {
    uint8_t len;
    if (!ReadByte(len)) return false;
    if (len == 0) return true;
    if (!Skip(len)) return false;
  }
}

bool TGifReader::GatherSubBlocks(std::vector<uint8_t>& out) {
  // Measure the chain first, so that the payload is copied once.
  size_t total = 0;
  for (size_t at = Pos; at < Size && Data[at] != 0; at += size_t(Data[at]) + 1) total += Data[at];
  out.reserve(out.size() + total);
  for (;;) {
    uint8_t len;
    if (!ReadByte(len)) return false;
    if (len == 0) return true;
    size_t take = len <= Remaining() ? len : Remaining();
    out.insert(out.end(), Data + Pos, Data + Pos + take);
    Pos += take;
    if (take < len) return false;
  }
}

}  // namespace hv
