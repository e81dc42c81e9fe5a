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

// Reads codes least significant bit first straight from a chain of data
// sub-blocks (length byte, payload), so the payload is never gathered into a
// copy. The zero-length block, or the end of the bytes, ends the data.
class TBlockCodeReader {
public:
  TBlockCodeReader(const uint8_t* data, size_t count) : Data(data), Count(count) {}

  bool Read(int size, int& code) {
    if (Bits < size) {
      Refill();
      if (Bits < size) return false;
    }
    code = int(Acc & ((uint64_t(1) << size) - 1));
    Acc >>= size;
    Bits -= size;
    return true;
  }

private:
  // Fills the accumulator up to at least 57 bits, or as far as the data goes.
  // Kept inline, so that the reader lives in registers: the decoder's byte
  // stores could otherwise alias it.
  [[gnu::always_inline]] inline void Refill() {
    while (Bits <= 56) {
      if (BlockLeft == 0) {
        if (Ended || Pos >= Count || Data[Pos] == 0) {
          Ended = true;
          return;
        }
        BlockLeft = Data[Pos++];
      }
      const size_t fit = size_t(64 - Bits) / 8;  // whole bytes the accumulator takes
      if (BlockLeft >= 8 && Count - Pos >= 8) {
        // Eight bytes at once, of which only those that fit are counted;
        // the bits of the rest are cleared again.
        uint64_t v;
        std::memcpy(&v, Data + Pos, 8);
        Acc |= v << Bits;
        Bits += int(fit * 8);
        if (Bits < 64) Acc &= (uint64_t(1) << Bits) - 1;
        Pos += fit;
        BlockLeft -= fit;
        continue;
      }
      const size_t take = std::min({BlockLeft, fit, Count - Pos});
      if (take == 0) {
        Ended = true;  // the block is cut by the end of the bytes
        return;
      }
      for (size_t i = 0; i < take; ++i, Bits += 8) Acc |= uint64_t(Data[Pos + i]) << Bits;
      Pos += take;
      BlockLeft -= take;
    }
  }

  const uint8_t* Data;
  size_t Count;
  size_t Pos = 0;
  size_t BlockLeft = 0;
  bool Ended = false;
  uint64_t Acc = 0;
  int Bits = 0;
};

// Copies a string that lies wholly before the place it goes to (src + len <=
// dst) in steps of eight bytes: every byte a step reads is either part of the
// string, already in place, or beyond it and overwritten later, and the last
// step may write up to seven bytes past dst + len.
inline void CopyForward(uint8_t* dst, const uint8_t* src, size_t len) {
  for (size_t i = 0; i < len; i += 8) {
    uint64_t v;
    std::memcpy(&v, src + i, 8);
    std::memcpy(dst + i, &v, 8);
  }
}

// The decoder's tables. Besides the prefix and suffix of each code the table
// notes where the code's whole string already stands in the output, so that
// decoding a code copies that string instead of walking its chain. A code
// whose chain runs through a code read beyond the next free one (damaged
// data only) has length 0 and is decoded through its chain, as its string
// changes when that code is given an entry; so has a colour not yet placed.
struct TLzwTables {
  uint16_t Prefix[kLzwTableSize];
  uint8_t Suffix[kLzwTableSize];
  uint16_t Length[kLzwTableSize];
  uint32_t Start[kLzwTableSize];
  // One string is at most the table size long, plus the repeated first
  // character of a code that is not yet in the table.
  uint8_t Stack[kLzwTableSize + 1];
};

// Pushes the string of `code` onto the stack from `sp` on, last pixel first;
// the new depth, or -1 when the chain runs longer than the table (a cycle
// that a damaged table can hold).
int Walk(TLzwTables& t, int clear, int code, int sp) {
  while (code >= clear) {
    if (sp >= kLzwTableSize) return -1;
    t.Stack[sp++] = t.Suffix[code];
    code = t.Prefix[code];
  }
  t.Stack[sp++] = t.Suffix[code];
  return sp;
}

// Places the stack (last pushed first) at `out`, at most `room` pixels; the
// pixels placed.
size_t EmitStack(const TLzwTables& t, int sp, uint8_t* out, size_t room) {
  const size_t k = std::min(size_t(sp), room);
  for (size_t i = 0; i < k; ++i) out[i] = t.Stack[sp - 1 - int(i)];
  return k;
}

// The decoder keeps its state in locals: stores of pixels could alias
// anything held behind a pointer.
TLzwResult Decode(int m, const uint8_t* blocks, size_t count, uint8_t* out, size_t n) {
  TBlockCodeReader reader(blocks, count);
  TLzwTables t;
  const int clear = 1 << m, end = clear + 1;
  int nextFree = clear + 2, size = m + 1, limit = 1 << size;
  std::memset(t.Prefix, 0, sizeof t.Prefix);
  std::memset(t.Suffix, 0, sizeof t.Suffix);
  for (int i = 0; i < clear; ++i) t.Suffix[i] = uint8_t(std::min(i, 255));
  // A colour is copied like any other string once it has been placed.
  std::memset(t.Length, 0, sizeof(t.Length[0]) * size_t(clear));

  size_t o = 0;  // pixels placed
  // The previous code, where its pixels went, how many, and whether they are
  // that code's string in the table for good (not so for a code beyond the
  // next free one, nor for a string walked through such a code).
  int oldCode = 0;
  size_t oldStart = 0, oldLength = 0;
  bool oldWhole = true;
  uint8_t first = 0;  // the first pixel of the previous code's string

  auto finish = [&](TLzwStop stop) {
    TLzwResult r;
    r.Stop = stop;
    r.Placed = o;
    return r;
  };
  // Places `len` pixels that stand at `from`, before the place they go to.
  auto copy = [&](size_t from, size_t len) {
    if (len <= n - o) {
      CopyForward(out + o, out + from, len);
    } else {
      len = n - o;
      std::memcpy(out + o, out + from, len);
    }
    o += len;
    return len;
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
    first = t.Suffix[code];
    oldStart = o;
    oldLength = 1;
    oldWhole = true;
    out[o++] = first;
    if (o == n) {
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
      const int used = nextFree - clear - 2;
      if (used > 0) {
        std::memset(t.Prefix + clear + 2, 0, sizeof(t.Prefix[0]) * size_t(used));
        std::memset(t.Suffix + clear + 2, 0, sizeof(t.Suffix[0]) * size_t(used));
      }
      nextFree = clear + 2;
      size = m + 1;
      limit = 1 << size;
      if (!startGeneration(stop)) return finish(stop);
      continue;
    }
    if (code == end) return finish(TLzwStop::EndCode);

    const size_t start = o;
    size_t length;
    bool whole = true;
    if (code < nextFree && t.Length[code] != 0) {
      length = copy(t.Start[code], t.Length[code]);
    } else if (code < clear) {
      // A colour's first pixel; the next time it is copied from here.
      t.Start[code] = uint32_t(o);
      t.Length[code] = 1;
      out[o++] = t.Suffix[code];
      length = 1;
    } else if (code < nextFree) {
      // Its chain runs through a code that was beyond the next free one
      // and may yet be given another string, so it is walked each time.
      const int sp = Walk(t, clear, code, 0);
      if (sp < 0) return finish(TLzwStop::Cycle);
      length = EmitStack(t, sp, out + o, n - o);
      o += length;
      whole = false;
    } else {
      // Not yet in the table: the previous string and its first pixel again.
      // Only the next free code itself becomes the entry made below.
      whole = oldWhole && code == nextFree;
      if (oldWhole) {
        length = copy(oldStart, oldLength);
        if (o < n) {
          out[o++] = first;
          ++length;
        }
      } else {
        t.Stack[0] = first;
        const int sp = Walk(t, clear, oldCode, 1);
        if (sp < 0) return finish(TLzwStop::Cycle);
        length = EmitStack(t, sp, out + o, n - o);
        o += length;
      }
    }
    first = out[start];
    if (nextFree < kLzwTableSize) {
      t.Suffix[nextFree] = first;
      t.Prefix[nextFree] = uint16_t(oldCode);
      // The previous string followed by this one's first pixel.
      t.Start[nextFree] = uint32_t(oldStart);
      t.Length[nextFree] = oldWhole ? uint16_t(oldLength + 1) : 0;
      ++nextFree;
      if (nextFree == limit && limit < kLzwTableSize) {
        limit <<= 1;
        ++size;
      }
    }
    oldCode = code;
    oldStart = start;
    oldLength = length;
    oldWhole = whole;
    if (o == n) return finish(TLzwStop::Filled);
  }
}

}  // namespace

TLzwResult DecodeLzwBlocks(int m, const uint8_t* blocks, size_t count, uint8_t* pixels, size_t pixelCount) {
  if (!LzwCodeSizeValid(m)) {
    TLzwResult r;
    r.Stop = TLzwStop::BadFirstCode;
    return r;
  }
  if (pixelCount == 0) {
    TLzwResult r;
    r.Stop = TLzwStop::Filled;
    return r;
  }
  return Decode(m, blocks, count, pixels, pixelCount);
}

}  // namespace hv
