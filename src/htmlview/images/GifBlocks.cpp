/*
 * Skips over GIF data, both plain byte counts and whole sub-block chains, without going past the
 * buffer.
 */
#include "htmlview/images/GifBlocks.h"

namespace hv {

bool TGifReader::Skip(size_t count) {
  if (Bytes.Has(count)) return Bytes.Skip(count);
  Bytes.Seek(Bytes.Size());
  return false;
}

bool TGifReader::SkipSubBlocks() {
  for (;;) {
    uint8_t len;
    if (!ReadByte(len)) return false;
    if (len == 0) return true;
    if (!Skip(len)) return false;
  }
}

}  // namespace hv
