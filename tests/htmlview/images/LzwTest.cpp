#include "htmlview/images/Lzw.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "htmlview/images/GifTestWriter.h"

namespace {

using gifw::Bytes;

struct Decoded {
  hv::TLzwResult Result;
  Bytes Pixels;
  Bytes Mask;
};

Decoded Decode(int m, const Bytes& codes, int w, int h, bool interlaced = false, int transparent = -1,
               uint8_t fill = 0xEE) {
  Decoded d;
  d.Pixels.assign(size_t(w) * size_t(h), fill);
  hv::TGifRaster r;
  r.Pixels = d.Pixels.data();
  r.PixelStride = w;
  r.Width = w;
  r.Height = h;
  r.Interlaced = interlaced;
  int maskStride = (w + 7) / 8;
  if (transparent >= 0) {
    d.Mask.assign(size_t(maskStride) * size_t(h), 0);
    r.MaskBits = d.Mask.data();
    r.MaskStride = maskStride;
    r.TransparentIndex = uint8_t(transparent);
  }
  d.Result = hv::DecodeLzw(m, codes.data(), codes.size(), r);
  return d;
}

Bytes RandomPixels(size_t n, int colours, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes px(n);
  for (auto& p : px) p = uint8_t(rng() % unsigned(colours));
  return px;
}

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

TEST(Lzw, MinimumCodeSizeLimits) {
  const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true},   {8, true},
                                        {11, true}, {12, false}, {255, false}};
  for (auto [m, ok] : cases) EXPECT_EQ(hv::LzwCodeSizeValid(m), ok) << m;
  // The decoder refuses them itself too, placing nothing.
  Bytes codes = gifw::PackCodes({{1 << 12, 13}, {0, 13}});
  Decoded d = Decode(12, codes, 2, 2);
  EXPECT_EQ(d.Result.Placed, 0u);
}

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
    Decoded d = Decode(c.MinCodeSize, codes, c.Width, c.Height);
    EXPECT_EQ(d.Result.Stop, hv::TLzwStop::Filled) << c.Width << "x" << c.Height;
    EXPECT_EQ(d.Result.Placed, px.size());
    EXPECT_EQ(d.Pixels, px) << c.Width << "x" << c.Height;
  }
}

TEST(Lzw, InterlacedRowsArePlacedByPass) {
  const int w = 3, h = 5;
  Bytes inFileOrder;
  const int order[h] = {0, 4, 2, 1, 3};
  for (int row : order)
    for (int x = 0; x < w; ++x) inFileOrder.push_back(uint8_t(row));
  Bytes codes = gifw::LzwEncode(inFileOrder.data(), inFileOrder.size(), 3);
  Decoded d = Decode(3, codes, w, h, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(d.Pixels[size_t(y * w + x)], y) << x << "," << y;
}

TEST(Lzw, MarksTransparentPixelsMostSignificantBitFirst) {
  const int w = 10, h = 2;
  Bytes px = {1, 0, 0, 1, 0, 0, 0, 0, 0, 1,  //
              0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  Bytes codes = gifw::LzwEncode(px.data(), px.size(), 2);
  Decoded d = Decode(2, codes, w, h, false, 1);
  EXPECT_EQ(d.Pixels, px);
  EXPECT_EQ(d.Mask, (Bytes{0x90, 0x40, 0x00, 0x80}));
}

// Hand-made code streams with m = 2: clear 4, end 5, first free 6, 3-bit codes
// until the table reaches 8 entries.
TEST(Lzw, DamagedCodeStreamsEndWithDefinedResults) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Codes;
    hv::TLzwStop Stop;
    Bytes Pixels;  // 4 x 1 raster, untouched pixels stay 0xEE
  };
  const uint8_t U = 0xEE;
  const Case cases[] = {
      {"clear codes at the start are skipped", {{4, 3}, {4, 3}, {1, 3}, {2, 3}, {5, 3}},
       hv::TLzwStop::EndCode, {1, 2, U, U, U, U}},
      {"clear in the middle resets the table", {{4, 3}, {1, 3}, {1, 3}, {4, 3}, {6, 3}},
       hv::TLzwStop::BadFirstCode, {1, 1, U, U, U, U}},
      {"double clear in the middle", {{4, 3}, {1, 3}, {4, 3}, {4, 3}, {3, 3}, {5, 3}},
       hv::TLzwStop::EndCode, {1, 3, U, U, U, U}},
      {"first code above the table", {{4, 3}, {7, 3}, {1, 3}}, hv::TLzwStop::BadFirstCode,
       {U, U, U, U, U, U}},
      {"first code is the end code", {{5, 3}, {1, 3}}, hv::TLzwStop::EndCode, {U, U, U, U, U, U}},
      {"code far above the next free one repeats the old string", {{4, 3}, {2, 3}, {7, 3}, {5, 3}},
       hv::TLzwStop::EndCode, {2, 2, 2, U, U, U}},
      {"data ends inside a code", {{4, 3}, {3, 3}, {1, 3}}, hv::TLzwStop::Exhausted,
       {3, U, U, U, U, U}},
      {"no end code", {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}}, hv::TLzwStop::Exhausted,
       {0, 1, 2, 3, U, U}},
      {"extra pixels are dropped", {{4, 3}, {1, 3}, {6, 3}, {7, 3}, {1, 4}, {5, 4}},
       hv::TLzwStop::Filled, {1, 1, 1, 1, 1, 1}},
      // Entry 7 gets prefix 7 from the bogus old code; walking it must stop
      // at the table size.
      {"cyclic table", {{4, 3}, {0, 3}, {7, 3}, {6, 3}, {7, 4}}, hv::TLzwStop::Cycle,
       {0, 0, 0, 0, 0, U}},
  };
  for (const Case& c : cases) {
    Bytes codes = gifw::PackCodes(c.Codes);
    if (std::string(c.Name) == "data ends inside a code") codes.resize(1);
    Decoded d = Decode(2, codes, 6, 1);
    EXPECT_EQ(d.Result.Stop, c.Stop) << c.Name;
    EXPECT_EQ(d.Pixels, c.Pixels) << c.Name;
  }
}

TEST(Lzw, CycleInLargeRasterStopsWithoutOverrun) {
  Bytes codes = gifw::PackCodes({{4, 3}, {0, 3}, {7, 3}, {6, 3}, {7, 4}});
  Decoded d = Decode(2, codes, 5000, 3);
  EXPECT_EQ(d.Result.Stop, hv::TLzwStop::Cycle);
  EXPECT_EQ(d.Result.Placed, 5u);
}

TEST(Lzw, ColourValuesAboveByteRangeAreStoredAs255) {
  // m = 9: clear 512, end 513, 10-bit codes.
  Bytes codes = gifw::PackCodes({{512, 10}, {300, 10}, {7, 10}, {513, 10}});
  Decoded d = Decode(9, codes, 3, 1);
  EXPECT_EQ(d.Result.Stop, hv::TLzwStop::EndCode);
  EXPECT_EQ(d.Pixels, (Bytes{255, 7, 0xEE}));
}

TEST(Lzw, EmptyRasterPlacesNothing) {
  Bytes codes = gifw::PackCodes({{4, 3}, {1, 3}, {5, 3}});
  EXPECT_EQ(Decode(2, codes, 0, 5).Result.Stop, hv::TLzwStop::Filled);
  EXPECT_EQ(Decode(2, codes, 5, 0).Result.Placed, 0u);
}

}  // namespace
