/*
 * Tests for the viewer's 256-entry palette and for the device-independent bitmaps built from
 * platform bitmaps. The palette tests read entries back through Entries and compare them with the
 * system palette and a fixed colour cube. The Dib tests build source bitmaps of a given pixel
 * format with MakeBitmap and check the header size, bit depth, row layout and pixel block
 * placement. They then check that the pixels copy out to a screen bitmap and stretch onto a larger
 * target unchanged.
 */
#include "htmlview/images/Dib.h"

#include <gtest/gtest.h>

#include "htmlview/images/ScreenPalette.h"
#include "htmlview/images/ScreenPaletteAt.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Streams.h"
#include "platform/ui/Screen.h"

namespace {

using plat::PALETTEENTRY;

std::vector<PALETTEENTRY> Entries(plat::HPALETTE p) {
  std::vector<PALETTEENTRY> e(256);
  // Shrinks the vector to the count actually returned, so a palette of three colours compares
  // equal to a three-element vector.
  e.resize(plat::GetPaletteEntries(p, 0, 256, e.data()));
  return e;
}

TEST(ViewerPalette, CubeAndGreysOverTheSystemColours) {
  ScreenPaletteAt globals(8);
  ASSERT_NE(hv::ViewerPalette, nullptr);
  std::vector<PALETTEENTRY> e = Entries(hv::ViewerPalette);
  ASSERT_EQ(e.size(), 256u);
  PALETTEENTRY system[256];
  plat::HDC screen = plat::GetScreenDC();
  plat::GetSystemPaletteEntries(screen, 0, 256, system);
  plat::ReleaseScreenDC(screen);
  // These indices lie outside 10..248, so they must match the system colours exactly.
  for (int i : {0, 1, 5, 9, 249, 252, 255}) EXPECT_EQ(e[size_t(i)], system[i]) << i;

  const uint8_t levels[6] = {55, 115, 165, 205, 235, 255};
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) {
        int i = 10 + 36 * b + 6 * g + r;
        // The full cube needs 216 slots, but only 10..224 are free, so the last combination, all
        // three at 255 (index 225), is dropped.
        if (i > 224) continue;
        EXPECT_EQ(e[size_t(i)], (PALETTEENTRY{levels[r], levels[g], levels[b], 0})) << i;
      }
  EXPECT_EQ(e[10], (PALETTEENTRY{55, 55, 55, 0}));  // no pure black in the cube
  EXPECT_EQ(e[224], (PALETTEENTRY{235, 255, 255, 0}));
  // Twenty-four greys fill 225..248, from 135 up to 250 in steps of 5.
  for (int k = 0; k < 24; ++k) {
    uint8_t v = uint8_t(135 + 5 * k);
    EXPECT_EQ(e[size_t(225 + k)], (PALETTEENTRY{v, v, v, 0})) << 225 + k;
  }
}

TEST(ViewerPalette, CopiesHaveTheSameEntries) {
  EXPECT_EQ(hv::CopyPalette(nullptr), nullptr);
  std::vector<PALETTEENTRY> colours = {{1, 2, 3, 0}, {250, 128, 0, 0}, {9, 9, 9, 0}};
  plat::HPALETTE p = plat::CreatePalette(colours);
  plat::HPALETTE copy = hv::CopyPalette(p);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, p);
  EXPECT_EQ(Entries(copy), colours);
  plat::DeleteObject(p);
  plat::DeleteObject(copy);
}

std::unique_ptr<plat::TBitmap> MakeBitmap(plat::TPixelFormat format, int w, int h) {
  auto b = std::make_unique<plat::TBitmap>();
  b->SetPixelFormat(format);
  b->SetSize(w, h);
  return b;
}

TEST(Dib, HeaderFollowsTheSourceDepth) {
  struct Case {
    plat::TPixelFormat Format;
    int HeaderSize, BitCount;
  };
  // Header size is 40 bytes plus 4 per colour table entry: 2 entries for 1 bit (48), 16 for 4 bits
  // (104) and 256 for 8 bits (1064). Depths above 8 become 24 bits with no table.
  const Case cases[] = {{plat::pf1bit, 48, 1},  {plat::pf4bit, 104, 4},  {plat::pf8bit, 1064, 8},
                        {plat::pf16bit, 40, 24}, {plat::pf24bit, 40, 24}, {plat::pf32bit, 40, 24}};
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    auto b = MakeBitmap(c.Format, 5, 3);
    hv::TDib dib(dc, *b);
    EXPECT_EQ(dib.DibHeaderSize(), c.HeaderSize) << c.Format;
    EXPECT_EQ(dib.DibHeader()->bmiHeader.biBitCount, c.BitCount) << c.Format;
    // A positive height means rows are stored bottom row first.
    EXPECT_EQ(dib.DibHeader()->bmiHeader.biHeight, 3);
    EXPECT_EQ(dib.DibBitsSize(), plat::DibRowBytes(5, c.BitCount) * 3) << c.Format;
  }
  plat::DeleteDC(dc);
}

TEST(Dib, LargePixelBlocksLiveApart) {
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  // 256 x 255 reaches kLargeBlock exactly. 4-byte rows need no padding, so 4 x 16319 stays 4 bytes
  // under it.
  auto exact = MakeBitmap(plat::pf8bit, 256, 255);  // 65280 bytes
  auto below = MakeBitmap(plat::pf8bit, 4, 16319);  // 65276 bytes
  hv::TDib a(dc, *exact), b(dc, *below);
  EXPECT_EQ(a.DibBitsSize(), hv::TDib::kLargeBlock);
  EXPECT_TRUE(a.BitsInOwnBlock());
  EXPECT_EQ(b.DibBitsSize(), 65276);
  EXPECT_FALSE(b.BitsInOwnBlock());
  plat::DeleteDC(dc);
}

TEST(Dib, CopiesPixelsBottomRowFirstAndBack) {
  auto src = MakeBitmap(plat::pf32bit, 3, 2);
  src->Canvas().SetPixels(0, 0, plat::clRed);
  src->Canvas().SetPixels(2, 0, plat::clBlue);
  src->Canvas().SetPixels(1, 1, plat::clLime);
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  hv::TDib dib(dc, *src);
  // The DC is deleted before the bits are read, so the copied pixels must not depend on it.
  plat::DeleteDC(dc);
  const uint8_t* bits = dib.DibBits();
  // 3 pixels at 3 bytes each is 9, padded to a 12-byte row.
  const int row = plat::DibRowBytes(3, 24);
  // Bottom row first, blue green red per pixel.
  EXPECT_EQ(bits[3], 0x00);
  // Bytes 3..5 are pixel 1 of the bottom row (lime), and row+2 and row+6 are red of pixel 0 and
  // blue of pixel 2 in the top row.
  EXPECT_EQ(bits[4], 0xFF);
  EXPECT_EQ(bits[5], 0x00);
  EXPECT_EQ(bits[row + 2], 0xFF);
  EXPECT_EQ(bits[row + 6], 0xFF);

  plat::TBitmap screen;
  screen.SetHandle(dib.CreateScreenBitmap());
  ASSERT_EQ(screen.Width(), 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(screen.Canvas().Pixels(x, y), src->Canvas().Pixels(x, y)) << x << "," << y;

  auto target = MakeBitmap(plat::pf32bit, 6, 4);
  // At twice the size, each source pixel covers a 2 x 2 block, so source (2,0) lands at target x
  // 4..5.
  dib.DrawStretched(target->Canvas().Handle(), 0, 0, 6, 4, plat::SRCCOPY);
  EXPECT_EQ(target->Canvas().Pixels(1, 1), plat::clRed);
  EXPECT_EQ(target->Canvas().Pixels(5, 0), plat::clBlue);
  EXPECT_EQ(target->Canvas().Pixels(3, 3), plat::clLime);
}

}  // namespace
