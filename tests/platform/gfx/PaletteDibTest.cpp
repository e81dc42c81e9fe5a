// Palettes, the screen depth setting, DIB copies in and out with colour tables, and
// PNG output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GfxTestUtil.h"

using namespace plat;
using gfxtest::Target;

namespace {
// Sets the screen depth for as long as the object lives and passes 0 back on destruction. Because
// the reset runs in the destructor, an ASSERT that leaves a test early still hands the setting
// back before the next test.
struct ScreenBitsScope {
  explicit ScreenBitsScope(int bits) { SetScreenBitsForTesting(bits); }
  ~ScreenBitsScope() { SetScreenBitsForTesting(0); }
};

HPALETTE MakePalette(std::vector<PALETTEENTRY> e) { return CreatePalette(e); }
}  // namespace

// GetNearestPaletteIndex uses squared RGB distance. RGB(255, 0, 0) matches entries 1 and 3 exactly
// and 1 wins, so ties go to the lower index. RGB(100, 100, 140) lies 28²+28²+12² = 1712 from entry
// 4 and 33225 from entry 2.
TEST(Palette, NearestIndexBySquaredDistanceLowerIndexOnTies) {
  HPALETTE p = MakePalette({{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}, {128, 128, 128, 0}});
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(250, 10, 0)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(255, 0, 0)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(100, 100, 140)), 4u);
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(0, 0, 10)), 0u);
  // The flag bits of PALETTERGB take no part in the distance. (0, 0, 200) is 55² = 3025 from entry
  // 2 and 37952 from entry 4.
  EXPECT_EQ(GetNearestPaletteIndex(p, PALETTERGB(0, 0, 200)), 2u);
  EXPECT_EQ(GetNearestPaletteIndex(nullptr, 0), CLR_INVALID);
  PALETTEENTRY e[8];
  // Starting at index 3 of a five-entry palette, only 2 entries remain, so 2 are copied even
  // though 8 were asked for. e[1] therefore holds entry 4.
  EXPECT_EQ(GetPaletteEntries(p, 3, 8, e), 2u);
  EXPECT_EQ(e[1], (PALETTEENTRY{128, 128, 128, 0}));
  // A null buffer with count 0 returns the palette's total entry count.
  EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 5u);
  EXPECT_EQ(CreatePalette(std::vector<PALETTEENTRY>{}), nullptr);
  DeleteObject(p);
}

TEST(Palette, ScreenDepthSetting) {
  struct Case {
    int bits, sizePalette, numColors;
    bool paletteCaps;
  } cases[] = {{24, 0, -1, false}, {8, 256, 20, true}, {4, 0, 16, false}};
  for (const auto& c : cases) {
    // The scope lives inside the loop, so the setting is reset after each case.
    ScreenBitsScope scope(c.bits);
    HDC dc = GetScreenDC();
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.sizePalette);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.numColors);
    EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.paletteCaps);
    // A compatible bitmap takes the current screen depth, so its bmBitsPixel follows each case.
    HBITMAP b = CreateCompatibleBitmap(dc, 2, 2);
    BITMAP bm;
    GetObject(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, c.bits);
    DeleteObject(b);
    ReleaseScreenDC(dc);
  }
}

TEST(Palette, RealizingOnAnEightBitScreenFillsTheFreeSlots) {
  ScreenBitsScope scope(8);
  HDC dc = GetScreenDC();
  PALETTEENTRY sys[256];
  ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, sys), 256u);
  EXPECT_EQ(sys[0], (PALETTEENTRY{0, 0, 0, 0}));
  EXPECT_EQ(sys[255], (PALETTEENTRY{255, 255, 255, 0}));
  EXPECT_EQ(sys[7], (PALETTEENTRY{192, 192, 192, 0}));
  HPALETTE p = MakePalette({{1, 2, 3, 0}, {4, 5, 6, PC_NOCOLLAPSE}});
  HPALETTE old = SelectPalette(dc, p, false);
  // Both entries are placed into free system slots, and RealizePalette returns that count.
  EXPECT_EQ(RealizePalette(dc), 2u);
  GetSystemPaletteEntries(dc, 0, 256, sys);
  // The logical entries land from slot 10 on. The PC_NOCOLLAPSE flag of the second entry reads
  // back as 0 in the system palette.
  EXPECT_EQ(sys[10], (PALETTEENTRY{1, 2, 3, 0}));
  EXPECT_EQ(sys[11], (PALETTEENTRY{4, 5, 6, 0}));
  // Slot 9 keeps its fixed entry, so realizing started after it.
  EXPECT_EQ(sys[9], (PALETTEENTRY{166, 202, 240, 0}));
  SelectPalette(dc, old, false);
  DeleteObject(p);
  ReleaseScreenDC(dc);
  // The depth is changed directly here. The scope made at the start still passes 0 back when the
  // test ends.
  SetScreenBitsForTesting(24);
  HDC tc = GetScreenDC();
  HPALETTE q = MakePalette({{1, 2, 3, 0}});
  SelectPalette(tc, q, false);
  EXPECT_EQ(RealizePalette(tc), 0u);  // nothing to do on a true-colour screen
  // q is swapped out before DeleteObject so that the context no longer holds it.
  SelectPalette(tc, DefaultPalette(), false);
  DeleteObject(q);
  ReleaseScreenDC(tc);
}

TEST(Palette, PaletteRelativeColoursUseTheSelectedPaletteOnIndexedTargets) {
  Target t(2, 1, 8);
  Surface* s = t.bmp->surface.get();
  std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
  // RGBQUAD order is blue, green, red, so these two entries differ only in red.
  table[3] = RGBQUAD{0, 0, 200, 0};  // red 200
  table[4] = RGBQUAD{0, 0, 250, 0};  // red 250
  s->SetColors(table);
  HPALETTE p = MakePalette({{0, 0, 0, 0}, {200, 0, 0, 0}});
  SelectPalette(t.dc, p, false);
  // Red 240 is nearest to 250 in the table, but the palette only offers 200.
  SetPixel(t.dc, 0, 0, PALETTERGB(240, 0, 0));
  // RGB(240, 0, 0) ignores the selected palette and is matched against the surface table. Red 250
  // at index 4 is 10 away, and red 200 at index 3 is 40 away.
  SetPixel(t.dc, 1, 0, RGB(240, 0, 0));
  EXPECT_EQ(t.Raw(0, 0), 3u);
  EXPECT_EQ(t.Raw(1, 0), 4u);
  SelectPalette(t.dc, DefaultPalette(), false);
  DeleteObject(p);
}

TEST(Dib, CopiesOutAndInWithColourTables) {
  Target t(3, 2, 8);
  Surface* s = t.bmp->surface.get();
  std::vector<RGBQUAD> table(256);
  // Entry i has blue i and red 255 - i, so any index can be read back from its colour.
  for (int i = 0; i < 256; ++i) table[size_t(i)] = RGBQUAD{uint8_t(i), 0, uint8_t(255 - i), 0};
  s->SetColors(table);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) s->SetRawPixel(x, y, uint32_t(10 * y + x));
  BITMAPINFO info{};
  // With biSize set and a null bits pointer, GetDIBits fills in only the header and colour table,
  // and still returns the line count.
  info.bmiHeader.biSize = 40;
  EXPECT_EQ(GetDIBits(t.dc, t.bmp, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biBitCount, 8);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 8u);  // rows of 3 bytes padded to 4
  // The buffer is prefilled with 0xEE, so the zeroed padding bytes prove they were written.
  std::vector<uint8_t> bits(8, 0xEE);
  EXPECT_EQ(GetDIBits(t.dc, t.bmp, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  // Bottom row first: indices 10 11 12, then 0 1 2; padding zeroed.
  EXPECT_EQ(bits, (std::vector<uint8_t>{10, 11, 12, 0, 0, 1, 2, 0}));
  // The surface's colour table is copied into bmiColors.
  EXPECT_EQ(info.bmiColors[11], table[11]);
  // As 24 bits the same rows give the colours.
  BITMAPINFO rgb{};
  rgb.bmiHeader.biWidth = 3;
  rgb.bmiHeader.biHeight = -2;  // top row first
  rgb.bmiHeader.biBitCount = 24;
  // At 24 bits, each 3-pixel row is 9 bytes padded to 12, so 2 rows need 24 bytes.
  std::vector<uint8_t> px(24);
  EXPECT_EQ(GetDIBits(t.dc, t.bmp, 0, 2, px.data(), &rgb, DIB_RGB_COLORS), 2);
  // Bytes 3 to 5 are pixel (1, 0) in blue, green, red order. That pixel is index 1, so blue is 1
  // and red is 254.
  EXPECT_EQ(px[3], table[1].rgbBlue);
  EXPECT_EQ(px[5], table[1].rgbRed);
  // In again, into a true-colour bitmap.
  Target d(3, 2, 32);
  // info still holds the 8-bit bottom-up header and the table filled in above, so the indices are
  // turned back into colours.
  EXPECT_EQ(SetDIBits(d.dc, d.bmp, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  // The first row in bits is the bottom one. bits[2] = 12 gives table[12], which is blue 12 and
  // red 243.
  EXPECT_EQ(d.At(2, 1), RGB(255 - 12, 0, 12));
  // The top row comes second. bits[4] = 0 gives table[0], which is pure red.
  EXPECT_EQ(d.At(0, 0), RGB(255, 0, 0));
}

TEST(Dib, StretchDIBitsCountsBottomUpSourceRowsFromTheBottom) {
  // 1 x 3 24-bit DIB, bottom row first: red (bottom), green, blue (top).
  std::vector<uint8_t> bits = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 3;
  info.bmiHeader.biBitCount = 24;
  Target d(1, 3);
  // A positive biHeight makes the DIB bottom-up, so the top target pixel gets the last stored row
  // (blue).
  EXPECT_EQ(StretchDIBits(d.dc, 0, 0, 1, 3, 0, 0, 1, 3, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 3);
  EXPECT_EQ(d.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(d.At(0, 2), RGB(255, 0, 0));
  Target one(1, 1);
  StretchDIBits(one.dc, 0, 0, 1, 1, 0, 0, 1, 1, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(one.At(0, 0), RGB(255, 0, 0));  // source row 0 is the bottom one
  // A 1-bit DIB uses its own table, not the text and background colours.
  BITMAPINFO mono{};
  mono.bmiHeader.biWidth = 2;
  mono.bmiHeader.biHeight = 1;
  mono.bmiHeader.biBitCount = 1;
  // The 1-bit table is entry 0 green and entry 1 blue, given in blue, green, red order.
  mono.bmiColors[0] = RGBQUAD{0, 255, 0, 0};
  mono.bmiColors[1] = RGBQUAD{255, 0, 0, 0};
  // 0x40 has bit 7 clear and bit 6 set. Pixel 0 takes entry 0 and pixel 1 takes entry 1, and the
  // row is padded to 4 bytes.
  std::vector<uint8_t> mbits = {0x40, 0, 0, 0};
  Target m(2, 1);
  // A distinctive text colour that must not appear, because the DIB's own table decides the
  // pixels.
  SetTextColor(m.dc, RGB(9, 9, 9));
  SetDIBitsToDevice(m.dc, 0, 0, 2, 1, 0, 0, 0, 1, mbits.data(), &mono, DIB_RGB_COLORS);
  EXPECT_EQ(m.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(m.At(1, 0), RGB(0, 0, 255));
}

TEST(Png, RoundTripOfAnySurface) {
  for (int bpp : {1, 8, 32}) {
    Target t(5, 3, bpp, RGB(0, 0, 0));
    SetPixel(t.dc, 1, 1, RGB(255, 255, 255));
    // The 1-bit surface is given only black and white.
    if (bpp > 1) SetPixel(t.dc, 4, 2, RGB(255, 0, 0));
    std::string path = std::string(KELVARO_BINARY_DIR) + "/gfx_png_roundtrip_" + std::to_string(bpp) + ".png";
    ASSERT_TRUE(SavePng(t.dc, path));
    auto back = LoadPng(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 5);
    ASSERT_EQ(back->Height(), 3);
    // The reloaded image is compared with what the surface itself stores, so any rounding done
    // when drawing into a low depth must survive the round trip.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(back->PixelRGB(x, y), t.bmp->surface->PixelRGB(x, y)) << bpp << ":" << x << "," << y;
    // The file is written under the build directory and removed after each depth.
    std::remove(path.c_str());
  }
  // Saving into a missing directory fails, and loading a missing file returns null.
  EXPECT_FALSE(SavePng(*std::make_unique<Surface>(0, 0, 32), "/nonexistent/x.png"));
  EXPECT_EQ(LoadPng("/nonexistent/x.png"), nullptr);
}

// ColorToRGB resolves system colour constants through a fixed table. Plain and palette-relative
// values come back unchanged.
TEST(Colors, SystemColoursResolveThroughTheClassicTable) {
  EXPECT_EQ(ColorToRGB(clBtnFace), TColor(0xC0C0C0));
  EXPECT_EQ(ColorToRGB(clBtnShadow), TColor(0x808080));
  EXPECT_EQ(ColorToRGB(clBtnHighlight), TColor(0xFFFFFF));
  EXPECT_EQ(ColorToRGB(clWindow), TColor(0xFFFFFF));
  EXPECT_EQ(ColorToRGB(clWindowText), TColor(0));
  EXPECT_EQ(ColorToRGB(clHighlight), TColor(0x800000));
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(clRed | clPaletteRelative), clRed | clPaletteRelative);
  EXPECT_EQ(clBtnFace, TColor(0x8000000F));
  Target t(1, 1);
  HBRUSH b = CreateSolidBrush(COLORREF(clBtnShadow));  // a system colour given to GDI directly
  TRect r{0, 0, 1, 1};
  FillRect(t.dc, &r, b);
  DeleteObject(b);
  // Giving the system colour straight to GDI yields the same grey that ColorToRGB gives for
  // clBtnShadow.
  EXPECT_EQ(t.At(0, 0), RGB(128, 128, 128));
}
