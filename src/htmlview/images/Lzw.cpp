#include "htmlview/images/Lzw.h"

#include <algorithm>
#include <cstring>

namespace hv {

int TRowWalker::Next() {
  static constexpr int kFirst[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  if (Pass >= 4) return -1;
  if (Row < 0) {
    Row = 0;
  } else if (!Interlaced) {
    ++Row;
  } else {
    Row += kStep[Pass];
  }
  if (!Interlaced) {
    if (Row >= Height) {
      Pass = 4;
      return -1;
    }
    return Row;
  }
  while (Row >= Height) {
    if (++Pass >= 4) return -1;
    Row = kFirst[Pass];
  }
  return Row;
}

namespace {

// Reads codes least significant bit first from a contiguous byte string.
class TCodeReader {
public:
  TCodeReader(const uint8_t* data, size_t count) : Data(data), Count(count) {}

  bool Read(int size, int& code) {
    if (Bits < size) {
      while (Bits <= 56 && Pos < Count) {
        Acc |= uint64_t(Data[Pos++]) << Bits;
        Bits += 8;
      }
      if (Bits < size) return false;
    }
    code = int(Acc & ((uint64_t(1) << size) - 1));
    Acc >>= size;
    Bits -= size;
    return true;
  }

private:
  const uint8_t* Data;
  size_t Count;
  size_t Pos = 0;
  uint64_t Acc = 0;
  int Bits = 0;
};

// Reads codes least significant bit first straight from a chain of data
// sub-blocks (length byte, payload), so the payload is never gathered into a
// copy. The zero-length block, or the end of the bytes, ends the data.
class TBlockCodeReader {
public:
  TBlockCodeReader(const uint8_t* data, size_t count) : Data(data), Count(count) {}

  bool Read(int size, int& code) {
    if (Bits < size) {
      while (Bits <= 56) {
        if (BlockLeft == 0) {
          if (Ended || Pos >= Count || Data[Pos] == 0) {
            Ended = true;
            break;
          }
          BlockLeft = Data[Pos++];
        }
        // Whole bytes of the current block while they fit the accumulator.
        size_t take = std::min<size_t>({BlockLeft, size_t((64 - Bits) / 8), Count - Pos});
        if (take == 0) {
          Ended = true;  // the block is cut by the end of the bytes
          break;
        }
        for (size_t i = 0; i < take; ++i, Bits += 8) Acc |= uint64_t(Data[Pos + i]) << Bits;
        Pos += take;
        BlockLeft -= take;
      }
      if (Bits < size) return false;
    }
    code = int(Acc & ((uint64_t(1) << size) - 1));
    Acc >>= size;
    Bits -= size;
    return true;
  }

private:
  const uint8_t* Data;
  size_t Count;
  size_t Pos = 0;
  size_t BlockLeft = 0;
  bool Ended = false;
  uint64_t Acc = 0;
  int Bits = 0;
};

// Places pixels into the raster, row by row in the walker's order.
class TPlacer {
public:
  explicit TPlacer(const TGifRaster& r) : R(r), Rows(r.Height, r.Interlaced) {
    if (R.Width > 0 && R.Height > 0) StartRow(Rows.Next());
  }

  bool Done() const { return RowPtr == nullptr; }
  uint64_t Placed() const { return PlacedCount; }

  // Takes the Count pixels of Stack from the top down (the last pushed is
  // the first pixel). False once the raster is full.
  bool Emit(const uint8_t* stack, int count) {
    while (count > 0) {
      if (RowPtr == nullptr) return false;
      int k = std::min(count, R.Width - Col);
      uint8_t* out = RowPtr + Col;
      const uint8_t* in = stack + count;
      if (MaskRow == nullptr) {
        for (int i = 0; i < k; ++i) out[i] = *--in;
      } else {
        const uint8_t t = R.TransparentIndex;
        for (int i = 0; i < k; ++i) {
          uint8_t v = *--in;
          out[i] = v;
          if (v == t) {
            int x = Col + i;
            MaskRow[x >> 3] |= uint8_t(0x80 >> (x & 7));
          }
        }
      }
      count -= k;
      Col += k;
      PlacedCount += uint64_t(k);
      if (Col == R.Width) StartRow(Rows.Next());
    }
    return RowPtr != nullptr;
  }

private:
  void StartRow(int row) {
    Col = 0;
    if (row < 0) {
      RowPtr = nullptr;
      MaskRow = nullptr;
      return;
    }
    RowPtr = R.Pixels + size_t(row) * size_t(R.PixelStride);
    MaskRow = R.MaskBits ? R.MaskBits + size_t(row) * size_t(R.MaskStride) : nullptr;
  }

  const TGifRaster& R;
  TRowWalker Rows;
  uint8_t* RowPtr = nullptr;
  uint8_t* MaskRow = nullptr;
  int Col = 0;
  uint64_t PlacedCount = 0;
};

}  // namespace

namespace {

template <class Reader>
TLzwResult Decode(int m, Reader reader, const TGifRaster& raster) {
  TLzwResult result;
  TPlacer placer(raster);
  if (!LzwCodeSizeValid(m)) {
    result.Stop = TLzwStop::BadFirstCode;
    return result;
  }
  if (placer.Done()) {
    result.Stop = TLzwStop::Filled;
    return result;
  }

  uint16_t prefix[kLzwTableSize];
  uint8_t suffix[kLzwTableSize];
  // One string is at most the table size long, plus the repeated first
  // character of a code that is not yet in the table.
  uint8_t stack[kLzwTableSize + 1];

  const int clear = 1 << m;
  const int end = clear + 1;
  int nextFree = clear + 2;
  int size = m + 1;
  int limit = 1 << size;
  std::memset(prefix, 0, sizeof prefix);
  std::memset(suffix, 0, sizeof suffix);
  for (int i = 0; i < clear; ++i) suffix[i] = uint8_t(std::min(i, 255));

  int oldCode = 0;
  uint8_t first = 0;

  auto finish = [&](TLzwStop stop) {
    result.Stop = stop;
    result.Placed = placer.Placed();
    return result;
  };

  // The first code of a table generation: clear codes are skipped, the
  // next code must be a colour of its own.
  auto startGeneration = [&](TLzwStop& stop) -> bool {
    int code;
    do {
      if (!reader.Read(size, code)) {
        stop = TLzwStop::Exhausted;
        return false;
      }
    } while (code == clear);
    if (code == end) {
      stop = TLzwStop::EndCode;
      return false;
    }
    if (code > end) {
      stop = TLzwStop::BadFirstCode;
      return false;
    }
    oldCode = code;
    first = suffix[code];
    stack[0] = first;
    if (!placer.Emit(stack, 1)) {
      stop = TLzwStop::Filled;
      return false;
    }
    return true;
  };

  TLzwStop stop;
  if (!startGeneration(stop)) return finish(stop);

  for (;;) {
    int code;
    if (!reader.Read(size, code)) return finish(TLzwStop::Exhausted);
    if (code == clear) {
      if (nextFree > clear + 2) {
        std::memset(prefix + clear + 2, 0, sizeof(prefix[0]) * size_t(nextFree - clear - 2));
        std::memset(suffix + clear + 2, 0, sizeof(suffix[0]) * size_t(nextFree - clear - 2));
      }
      nextFree = clear + 2;
      size = m + 1;
      limit = 1 << size;
      if (!startGeneration(stop)) return finish(stop);
      continue;
    }
    if (code == end) return finish(TLzwStop::EndCode);

    const int inCode = code;
    int sp = 0;
    if (code >= nextFree) {
      stack[sp++] = first;
      code = oldCode;
    }
    // A damaged table can hold a cycle; a chain longer than the table ends
    // the image.
    while (code >= clear) {
      if (sp >= kLzwTableSize) return finish(TLzwStop::Cycle);
      stack[sp++] = suffix[code];
      code = prefix[code];
    }
    first = suffix[code];
    stack[sp++] = first;
    if (nextFree < kLzwTableSize) {
      suffix[nextFree] = first;
      prefix[nextFree] = uint16_t(oldCode);
      ++nextFree;
      if (nextFree == limit && limit < kLzwTableSize) {
        limit <<= 1;
        ++size;
      }
    }
    oldCode = inCode;
    if (!placer.Emit(stack, sp)) return finish(TLzwStop::Filled);
  }
}

}  // namespace

TLzwResult DecodeLzw(int m, const uint8_t* codes, size_t count, const TGifRaster& raster) {
  return Decode(m, TCodeReader(codes, count), raster);
}

TLzwResult DecodeLzwBlocks(int m, const uint8_t* blocks, size_t count, const TGifRaster& raster) {
  return Decode(m, TBlockCodeReader(blocks, count), raster);
}

}  // namespace hv
