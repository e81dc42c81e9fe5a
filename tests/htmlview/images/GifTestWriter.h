/*
 * Builds GIF byte streams for tests. PackCodes turns hand-chosen (code, width) pairs into bits.
 * LzwEncode turns colour indices into a code stream whose width changes follow a count of the
 * decoder's table. PutSubBlocks splits data into length-prefixed sub-blocks. A Builder writes the
 * header and optional global table when it is constructed; Netscape, Comment, Control, Image and
 * Raw then append in the order they are called, and Finish adds the trailer. Image runs LzwEncode
 * and PutSubBlocks unless the frame supplies RawData. LzwEncode keeps one static string table
 * across calls and resets only the slots it filled.
 */
#pragma once
// Writes GIF files for tests, fuzz seeds and benchmarks: an LZW encoder that
// mirrors the decoder's code-size rule, a packer for hand-made code
// sequences, and a builder for the block structure.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace gifw {

using Bytes = std::vector<uint8_t>;

// Packs (code, bit width) pairs least significant bit first.
inline Bytes PackCodes(const std::vector<std::pair<int, int>>& codes) {
  Bytes out;
  uint32_t acc = 0;
  int bits = 0;
  for (auto [code, width] : codes) {
    // Each code is placed above the bits still pending, and a 32-bit accumulator holds a 12-bit
    // code plus up to 7 leftover bits. Example: code 4 at width 3, then code 5 at width 3, gives
    // acc = 4 | 5 << 3 = 44 with 6 bits pending, so no byte is written yet.
    acc |= uint32_t(code) << bits;
    bits += width;
    while (bits >= 8) {
      out.push_back(uint8_t(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  // The remaining bits are flushed as a last partial byte whose high bits are zero; in the example
  // above that byte is 44.
  if (bits > 0) out.push_back(uint8_t(acc));
  return out;
}

// Encodes colour indices. With ClearWhenFull false the table stays full and
// codes stay 12 bits wide until the end.
inline Bytes LzwEncode(const uint8_t* px, size_t n, int m, bool clearWhenFull = true) {
  // For m = 2, clear is 4, end is 5, and the first free code is 6.
  const int clear = 1 << m, end = clear + 1;
  // The string table, kept between calls: only the slots used are reset.
  static std::vector<int16_t> child(size_t(4096) * 256, -1);
  Bytes out;
  uint32_t acc = 0;
  int bits = 0;
  int size = m + 1, limit = 1 << size;
  // encNext counts the encoder's own table. decNext mirrors the decoder, which adds no entry for
  // the first code after a clear; inGeneration counts the codes written since that clear.
  int encNext = clear + 2, decNext = clear + 2, inGeneration = 0;
  auto put = [&](int code) {
    acc |= uint32_t(code) << bits;
    bits += size;
    while (bits >= 8) {
      out.push_back(uint8_t(acc));
      acc >>= 8;
      bits -= 8;
    }
    // The clear code itself is written at the old width before the width and the decoder count are
    // reset.
    if (code == clear) {
      size = m + 1;
      limit = 1 << size;
      decNext = clear + 2;
      inGeneration = 0;
      return;
    }
    // From the second code after a clear, each code adds one decoder entry. When decNext reaches
    // limit, the next code is one bit wider. Example m = 2: codes start at 3 bits with limit 8,
    // and once decNext goes from 6 to 8 the following code takes 4 bits.
    if (++inGeneration >= 2 && decNext < 4096) {
      // Once limit is 4096, codes stay 12 bits wide even when decNext reaches 4096.
      if (++decNext == limit && limit < 4096) {
        limit <<= 1;
        ++size;
      }
    }
  };
  std::vector<size_t> used;  // slots to reset at a clear
  auto resetDict = [&]() {
    for (size_t slot : used) child[slot] = -1;
    used.clear();
    encNext = clear + 2;
  };
  put(clear);
  if (n > 0) {
    int w = px[0];
    for (size_t i = 1; i < n; ++i) {
      int c = px[i];
      int16_t& slot = child[size_t(w) * 256 + size_t(c)];
      // The string w + c is already known, so the match grows and nothing is written yet.
      if (slot >= 0) {
        w = slot;
        continue;
      }
      put(w);
      // With a full table (clearWhenFull false), no new strings are added, and encoding continues
      // with the existing ones.
      if (encNext < 4096) {
        slot = int16_t(encNext++);
        used.push_back(size_t(w) * 256 + size_t(c));
      }
      // A clear is written as soon as the encoder's table reaches 4096 entries, and then the table
      // is emptied.
      if (encNext == 4096 && clearWhenFull) {
        put(clear);
        resetDict();
      }
      w = c;
    }
    // Writes the code for the string still pending when the input ends.
    put(w);
  }
  put(end);
  if (bits > 0) out.push_back(uint8_t(acc));
  // The static table is emptied again, so the next call starts with no strings.
  resetDict();
  return out;
}

// 600 bytes become sub-blocks of 255, 255 and 90 bytes, then a zero terminator. Empty data gives
// the terminator alone.
inline void PutSubBlocks(Bytes& out, const Bytes& data, size_t chunk = 255) {
  for (size_t i = 0; i < data.size(); i += chunk) {
    size_t k = std::min(chunk, data.size() - i);
    out.push_back(uint8_t(k));
    out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + k));
  }
  out.push_back(0);
}

struct Frame {
  int Left = 0, Top = 0, Width = 1, Height = 1;
  Bytes Pixels;           // Width * Height indices, top row first, in file order
  int LocalBits = 0;      // 0: no local table
  Bytes LocalTable;       // 3 << LocalBits bytes
  bool Interlaced = false;
  int MinCodeSize = -1;   // -1: from the table size (at least 2)
  bool Control = false;   // write a graphic control extension
  int Disposal = 0, Delay = 0;
  bool Transparent = false;
  int TransparentIndex = 0;
  const Bytes* RawData = nullptr;  // replaces the encoded pixels
};

class Builder {
public:
  Builder(int width, int height, int globalBits = 0, Bytes globalTable = {}, const char* version = "89a") {
    Append("GIF");
    Append(version);
    Word(width);
    Word(height);
    // In the packed byte, bit 7 marks a global table and the low three bits hold globalBits - 1. A
    // globalBits of 0 writes no table. The background index and aspect bytes follow, both 0.
    Out.push_back(uint8_t(globalBits ? 0x80 | (globalBits - 1) : 0));
    Out.push_back(0);
    Out.push_back(0);
    if (globalBits) {
      // The given table is padded with zeros, or cut, to exactly 3 << globalBits bytes.
      globalTable.resize(size_t(3) << globalBits);
      Out.insert(Out.end(), globalTable.begin(), globalTable.end());
    }
  }

  // An application extension whose sub-block carries the loop count as a little-endian word.
  Builder& Netscape(int loops) {
    Out.insert(Out.end(), {0x21, 0xFF, 11});
    Append("NETSCAPE2.0");
    Out.insert(Out.end(), {3, 1});
    Word(loops);
    Out.push_back(0);
    return *this;
  }

  Builder& Comment(const std::string& text) {
    Out.insert(Out.end(), {0x21, 0xFE});
    PutSubBlocks(Out, Bytes(text.begin(), text.end()));
    return *this;
  }

  Builder& Control(int disposal, int delay, bool transparent, int index) {
    Out.insert(Out.end(), {0x21, 0xF9, 4});
    // Disposal goes in bits 2 to 4 and the transparency flag in bit 0; the delay and the
    // transparent index follow.
    Out.push_back(uint8_t((disposal << 2) | (transparent ? 1 : 0)));
    Word(delay);
    Out.push_back(uint8_t(index));
    Out.push_back(0);
    return *this;
  }

  Builder& Image(const Frame& f) {
    if (f.Control) Control(f.Disposal, f.Delay, f.Transparent, f.TransparentIndex);
    Out.push_back(0x2C);
    Word(f.Left);
    Word(f.Top);
    Word(f.Width);
    Word(f.Height);
    uint8_t packed = 0;
    if (f.LocalBits) packed |= uint8_t(0x80 | (f.LocalBits - 1));
    if (f.Interlaced) packed |= 0x40;
    Out.push_back(packed);
    if (f.LocalBits) {
      Bytes t = f.LocalTable;
      t.resize(size_t(3) << f.LocalBits);
      Out.insert(Out.end(), t.begin(), t.end());
    }
    int m = f.MinCodeSize;
    if (m < 0) {
      // The default minimum code size comes from the local table's bits, or else from
      // TableBitsHint, and is never below 2. LocalBits 1 gives 2; no local table with a hint of 8
      // gives 8.
      int bits = f.LocalBits ? f.LocalBits : TableBitsHint;
      m = bits < 2 ? 2 : bits;
    }
    Out.push_back(uint8_t(m));
    if (f.RawData) {
      PutSubBlocks(Out, *f.RawData);
    } else {
      // Interlaced rows are encoded in the order the passes store them, not top to bottom.
      Bytes order = f.Interlaced ? InterlaceOrder(f) : f.Pixels;
      PutSubBlocks(Out, LzwEncode(order.data(), order.size(), m));
    }
    return *this;
  }

  Builder& Raw(const Bytes& b) {
    Out.insert(Out.end(), b.begin(), b.end());
    return *this;
  }

  Bytes Finish() {
    Out.push_back(0x3B);
    return Out;
  }
  // Returns a copy without the trailer, which gives files that end early.
  Bytes Unfinished() const { return Out; }

  // Used only for frames that have neither a local table nor an explicit MinCodeSize.
  int TableBitsHint = 8;

private:
  static Bytes InterlaceOrder(const Frame& f) {
    Bytes o;
    // Four passes: every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd from
    // 1. For Height 5 the row order is 0, 4, 2, 1, 3.
    static const int first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = first[p]; y < f.Height; y += step[p])
        o.insert(o.end(), f.Pixels.begin() + long(y) * f.Width, f.Pixels.begin() + long(y + 1) * f.Width);
    return o;
  }
  void Append(const char* s) { Out.insert(Out.end(), s, s + std::strlen(s)); }
  // Writes a little-endian 16-bit value, keeping only the low 16 bits of v.
  void Word(int v) {
    Out.push_back(uint8_t(v & 0xFF));
    Out.push_back(uint8_t((v >> 8) & 0xFF));
  }
  Bytes Out;
};

}  // namespace gifw
