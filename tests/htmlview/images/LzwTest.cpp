/*
 * Tests the GIF LZW decoder and the interlaced row walker. Decode wraps packed codes in sub-blocks
 * and runs hv::DecodeLzwBlocks into a buffer prefilled with 0xEE. ReferenceDecode is a separate
 * chain-walking decoder that reads the same packed codes. Streams from gifw::LzwEncode must
 * round-trip exactly. Hand-made and random damaged streams must give the same stop reason, count
 * and pixels from both decoders.
 */
#include "htmlview/images/Lzw.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "htmlview/images/GifTestWriter.h"

namespace {

using gifw::Bytes;

// What one decode gave: the stop reason and count from the result, and the pixels copied out of
// the output buffer.
struct Decoded {
  hv::TLzwResult Result;
  Bytes Pixels;  // the pixels placed
};

// Decodes `codes` wrapped in sub-blocks of `chunk` bytes into n pixels.
Decoded Decode(int m, const Bytes& codes, size_t n, size_t chunk = 255) {
  Bytes blocks;
  gifw::PutSubBlocks(blocks, codes, chunk);
  Bytes out(n + hv::kLzwSlack, 0xEE);
  Decoded d;
  d.Result = hv::DecodeLzwBlocks(m, blocks.data(), blocks.size(), out.data(), n);
  // When Placed exceeds n, Pixels stays empty, so any test comparing pixels then fails.
  if (d.Result.Placed <= n) d.Pixels.assign(out.begin(), out.begin() + long(d.Result.Placed));
  return d;
}

// The decoder as plainly as it can be written: every code's string walked
// through its chain onto a stack, codes gathered from the sub-blocks first.
Decoded ReferenceDecode(int m, const Bytes& codes, size_t n) {
  Decoded d;
  // For m = 2 this gives clear 4 and end 5, so the first free entry is 6.
  const int clear = 1 << m, end = clear + 1;
  size_t bitPos = 0;
  // Reads size bits least significant first. When fewer bits remain it returns false and leaves
  // bitPos unchanged.
  auto read = [&](int size, int& code) {
    if (bitPos + size_t(size) > codes.size() * 8) return false;
    code = 0;
    for (int i = 0; i < size; ++i, ++bitPos) code |= ((codes[bitPos / 8] >> (bitPos % 8)) & 1) << i;
    return true;
  };
  // 4096 entries is every code a 12-bit width can name.
  std::vector<uint16_t> prefix(4096, 0);
  std::vector<uint8_t> suffix(4096, 0);
  // Roots above 255 store 255. With m = 9, code 300 yields 255, which the test of colour values
  // relies on.
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = uint8_t(std::min(i, 255));
  int nextFree = clear + 2, size = m + 1, oldCode = 0;
  uint8_t first = 0;
  auto finish = [&](hv::TLzwStop stop) {
    d.Result.Stop = stop;
    d.Result.Placed = d.Pixels.size();
    return d;
  };
  // The stack holds a string last character first, so popping places it in order. The return is
  // false as soon as n pixels are placed, and the rest of the string is dropped.
  auto place = [&](std::vector<uint8_t>& stack) {
    while (!stack.empty() && d.Pixels.size() < n) {
      d.Pixels.push_back(stack.back());
      stack.pop_back();
    }
    return d.Pixels.size() < n;
  };
  // An empty raster counts as filled before any code is read.
  if (n == 0) return finish(hv::TLzwStop::Filled);
  // False at the start and after each clear. The code that follows must then be a root: it is
  // placed alone and adds no entry.
  bool generation = false;
  for (;;) {
    int code;
    if (!read(size, code)) return finish(hv::TLzwStop::Exhausted);
    if (code == clear) {
      // A clear wipes only the entries above the roots, so the roots keep their values.
      std::fill(prefix.begin() + clear, prefix.end(), 0);
      std::fill(suffix.begin() + clear, suffix.end(), 0);
      nextFree = clear + 2;
      size = m + 1;
      generation = false;
      continue;
    }
    if (code == end) return finish(hv::TLzwStop::EndCode);
    std::vector<uint8_t> stack;
    if (!generation) {
      if (code > end) return finish(hv::TLzwStop::BadFirstCode);
      generation = true;
      oldCode = code;
      first = suffix[size_t(code)];
      stack.push_back(first);
      if (!place(stack)) return finish(hv::TLzwStop::Filled);
      continue;
    }
    const int inCode = code;
    // A code not yet defined, or far beyond the next free one, becomes the old string plus its own
    // first character. For example, after 2, code 7 gives 2, 2.
    if (code >= nextFree) {
      stack.push_back(first);
      code = oldCode;
    }
    while (code >= clear) {
      // A chain longer than the table can only loop, as in the cyclic case where entry 7 has
      // prefix 7.
      if (stack.size() >= 4096) return finish(hv::TLzwStop::Cycle);
      stack.push_back(suffix[size_t(code)]);
      code = prefix[size_t(code)];
    }
    first = suffix[size_t(code)];
    stack.push_back(first);
    // Once the table holds 4096 entries, nothing is added and codes stay 12 bits until a clear.
    if (nextFree < 4096) {
      suffix[size_t(nextFree)] = first;
      prefix[size_t(nextFree)] = uint16_t(oldCode);
      ++nextFree;
      // With m = 2, adding entry 7 makes nextFree 8 = 1 << 3, so codes widen to 4 bits.
      if (nextFree == (1 << size) && size < 12) ++size;
    }
    // The code as read becomes the prefix of the next entry, not the old code substituted above.
    oldCode = inCode;
    if (!place(stack)) return finish(hv::TLzwStop::Filled);
  }
}

// n pixels below colours, repeatable for each seed.
Bytes RandomPixels(size_t n, int colours, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes px(n);
  for (auto& p : px) p = uint8_t(rng() % unsigned(colours));
  return px;
}

// Interlaced rows come as multiples of 8, then 4 mod 8, then 2 mod 4, then odd rows. Next keeps
// returning -1 after the last row.
TEST(RowWalker, VisitsEveryRowOnceInPassOrder) {
  struct Case {
    int Height;
    bool Interlaced;
    std::vector<int> Rows;
  };
  const Case cases[] = {
      {0, false, {}},
      {3, false, {0, 1, 2}},
      {0, true, {}},
      {1, true, {0}},
      {2, true, {0, 1}},
      {3, true, {0, 2, 1}},  // the (4, 8) pass has no row
      {5, true, {0, 4, 2, 1, 3}},
      {9, true, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
  };
  for (const Case& c : cases) {
    hv::TRowWalker w(c.Height, c.Interlaced);
    std::vector<int> got;
    for (int r; (r = w.Next()) >= 0;) got.push_back(r);
    EXPECT_EQ(got, c.Rows) << "height " << c.Height << " interlaced " << c.Interlaced;
    EXPECT_EQ(w.Next(), -1);
  }
}

// Minimum code sizes 2 through 11 are accepted.
TEST(Lzw, MinimumCodeSizeLimits) {
  const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true},   {8, true},
                                        {11, true}, {12, false}, {255, false}};
  for (auto [m, ok] : cases) EXPECT_EQ(hv::LzwCodeSizeValid(m), ok) << m;
  // The decoder refuses them itself too, placing nothing.
  Bytes codes = gifw::PackCodes({{1 << 12, 13}, {0, 13}});
  Decoded d = Decode(12, codes, 4);
  EXPECT_EQ(d.Result.Placed, 0u);
}

// ClearWhenFull false lets the table fill, so the decoder must keep reading 12-bit codes without
// growing them.
TEST(Lzw, RoundTripsEncodedImages) {
  struct Case {
    int Width, Height, Colours, MinCodeSize;
    bool ClearWhenFull;
  };
  const Case cases[] = {
      {1, 1, 2, 2, true},     {7, 5, 4, 2, true},      {64, 64, 16, 4, true},
      {300, 200, 256, 8, true}, {300, 200, 256, 8, false},  // table full: 12-bit codes, no clear
      {128, 128, 2, 2, false}, {50, 40, 200, 8, true},   {33, 17, 64, 9, true},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    Bytes px = RandomPixels(size_t(c.Width) * size_t(c.Height), c.Colours, seed++);
    // Runs make long strings, noise fills the table.
    for (size_t i = 0; i < px.size() / 3; ++i) px[i] = px[i % 5];
    Bytes codes = gifw::LzwEncode(px.data(), px.size(), c.MinCodeSize, c.ClearWhenFull);
    Decoded d = Decode(c.MinCodeSize, codes, px.size());
    EXPECT_EQ(d.Result.Stop, hv::TLzwStop::Filled) << c.Width << "x" << c.Height;
    EXPECT_EQ(d.Result.Placed, px.size());
    EXPECT_EQ(d.Pixels, px) << c.Width << "x" << c.Height;
  }
}

// Codes that straddle sub-blocks of every length, from one byte up.
TEST(Lzw, CodesAreReadAcrossSubBlocksOfAnyLength) {
  // Long runs in the first half give long strings, and random bytes fill the rest.
  Bytes px = RandomPixels(5000, 256, 7);
  for (size_t i = 0; i < px.size() / 2; ++i) px[i] = px[i % 11];
  Bytes codes = gifw::LzwEncode(px.data(), px.size(), 8);
  // Lengths around 8 and 16 make codes of 9 or more bits split at every possible offset.
  for (size_t chunk : {1, 2, 3, 7, 8, 9, 15, 16, 17, 100, 254, 255}) {
    Decoded d = Decode(8, codes, px.size(), chunk);
    EXPECT_EQ(d.Result.Stop, hv::TLzwStop::Filled) << chunk;
    EXPECT_EQ(d.Pixels, px) << chunk;
  }
}

// Hand-made code streams with m = 2: clear 4, end 5, first free 6, 3-bit codes
// until the table reaches 8 entries.
TEST(Lzw, DamagedCodeStreamsEndWithDefinedResults) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Codes;
    hv::TLzwStop Stop;
    Bytes Pixels;  // of 6 at most, those placed
  };
  const Case cases[] = {
      {"clear codes at the start are skipped", {{4, 3}, {4, 3}, {1, 3}, {2, 3}, {5, 3}},
       hv::TLzwStop::EndCode, {1, 2}},
      {"clear in the middle resets the table", {{4, 3}, {1, 3}, {1, 3}, {4, 3}, {6, 3}},
       hv::TLzwStop::BadFirstCode, {1, 1}},
      {"double clear in the middle", {{4, 3}, {1, 3}, {4, 3}, {4, 3}, {3, 3}, {5, 3}},
       hv::TLzwStop::EndCode, {1, 3}},
      {"first code above the table", {{4, 3}, {7, 3}, {1, 3}}, hv::TLzwStop::BadFirstCode,
       {}},
      {"first code is the end code", {{5, 3}, {1, 3}}, hv::TLzwStop::EndCode, {}},
      {"code far above the next free one repeats the old string", {{4, 3}, {2, 3}, {7, 3}, {5, 3}},
       hv::TLzwStop::EndCode, {2, 2, 2}},
      {"data ends inside a code", {{4, 3}, {3, 3}, {1, 3}}, hv::TLzwStop::Exhausted,
       {3}},
      {"no end code", {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}}, hv::TLzwStop::Exhausted,
       {0, 1, 2, 3}},
      {"extra pixels are dropped", {{4, 3}, {1, 3}, {6, 3}, {7, 3}, {1, 4}, {5, 4}},
       hv::TLzwStop::Filled, {1, 1, 1, 1, 1, 1}},
      // Entry 7 gets prefix 7 from the bogus old code; walking it must stop
      // at the table size.
      {"cyclic table", {{4, 3}, {0, 3}, {7, 3}, {6, 3}, {7, 4}}, hv::TLzwStop::Cycle,
       {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes codes = gifw::PackCodes(c.Codes);
    // Cuts the stream to one byte: codes 4 and 3 and two bits of the third code.
    if (std::string(c.Name) == "data ends inside a code") codes.resize(1);
    Decoded d = Decode(2, codes, 6);
    EXPECT_EQ(d.Result.Stop, c.Stop) << c.Name;
    EXPECT_EQ(d.Pixels, c.Pixels) << c.Name;
    // The reference decoder must agree on every hand-made case, which makes it a fair oracle for
    // the random test.
    Decoded r = ReferenceDecode(2, codes, 6);
    EXPECT_EQ(r.Result.Stop, c.Stop) << c.Name;
    EXPECT_EQ(r.Pixels, c.Pixels) << c.Name;
  }
}

// The cyclic stream from above in a large raster. The decoder must stop after its 5 pixels without
// writing past them.
TEST(Lzw, CycleInLargeRasterStopsWithoutOverrun) {
  Bytes codes = gifw::PackCodes({{4, 3}, {0, 3}, {7, 3}, {6, 3}, {7, 4}});
  Decoded d = Decode(2, codes, 5000 * 3);
  EXPECT_EQ(d.Result.Stop, hv::TLzwStop::Cycle);
  EXPECT_EQ(d.Result.Placed, 5u);
}

TEST(Lzw, ColourValuesAboveByteRangeAreStoredAs255) {
  // m = 9: clear 512, end 513, 10-bit codes.
  Bytes codes = gifw::PackCodes({{512, 10}, {300, 10}, {7, 10}, {513, 10}});
  Decoded d = Decode(9, codes, 3);
  EXPECT_EQ(d.Result.Stop, hv::TLzwStop::EndCode);
  EXPECT_EQ(d.Pixels, (Bytes{255, 7}));
}

// Even with valid codes present, a zero-pixel raster stops as Filled with nothing placed.
TEST(Lzw, EmptyRasterPlacesNothing) {
  Bytes codes = gifw::PackCodes({{4, 3}, {1, 3}, {5, 3}});
  EXPECT_EQ(Decode(2, codes, 0).Result.Stop, hv::TLzwStop::Filled);
  EXPECT_EQ(Decode(2, codes, 0).Result.Placed, 0u);
}

// Strings are copied from where they were placed before; damaged streams
// (codes beyond the next free one, clears anywhere, cycles, cut data) must
// still come out pixel for pixel as the chains give them.
TEST(Lzw, RandomCodeStreamsMatchThePlainChainWalk) {
  std::mt19937 rng(4762);
  for (int round = 0; round < 3000; ++round) {
    // m from 2 to 8, each stream starting with a clear.
    const int m = 2 + int(rng() % 7);
    const int clear = 1 << m;
    std::vector<std::pair<int, int>> codes;
    int size = m + 1, next = clear + 2;
    codes.push_back({clear, size});
    const int count = 1 + int(rng() % 400);
    for (int i = 0; i < count; ++i) {
      const unsigned kind = rng() % 100;
      int code;
      // About 2% of codes are clears and 2% are beyond the next free entry. About 26% are roots,
      // and the rest fall below the next free entry.
      if (kind < 2) code = clear;
      else if (kind < 4) code = std::min(next + 1 + int(rng() % 5), (1 << size) - 1);  // beyond the next free one
      else if (kind < 30) code = int(rng() % unsigned(clear));
      else code = int(rng() % unsigned(std::max(next, clear + 2)));
      if (code == clear + 1) code = clear + 2;
      codes.push_back({code, size});
      if (code == clear) {
        size = m + 1;
        next = clear + 2;
      } else if (next < 4096 && i > 0 && codes[codes.size() - 2].first != clear && ++next == (1 << size) && size < 12) {
        ++size;
      }
    }
    if (rng() % 2) codes.push_back({clear + 1, size});
    const Bytes packed = gifw::PackCodes(codes);
    const size_t n = 1 + rng() % 3000;
    const Decoded want = ReferenceDecode(m, packed, n);
    // A random sub-block length from 1 to 255 bytes also checks reading across block borders.
    const Decoded got = Decode(m, packed, n, 1 + rng() % 255);
    ASSERT_EQ(got.Result.Stop, want.Result.Stop) << "round " << round;
    ASSERT_EQ(got.Result.Placed, want.Result.Placed) << "round " << round;
    ASSERT_EQ(got.Pixels, want.Pixels) << "round " << round;
  }
}

}  // namespace
