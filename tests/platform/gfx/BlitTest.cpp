// Raster operations: ternary codes, the monochrome conversion rules, stretching
// modes, mirroring and blits that reach outside either surface.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"

using namespace plat;
using gfxtest::Target;
using gfxtest::Use;

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
}

TEST(Blit, TernaryCodesCombineSourceDestinationAndPattern) {
  const COLORREF src = RGB(0xF0, 0x0F, 0x55), dst = RGB(0xCC, 0x33, 0x0F), pat = RGB(0x12, 0x34, 0x56);
  struct Case {
    DWORD rop;
    COLORREF expect;
  } cases[] = {
      {SRCCOPY, src},
      {SRCAND, src & dst},
      {SRCPAINT, src | dst},
      {SRCINVERT, src ^ dst},
      {NOTSRCCOPY, ~src & 0xFFFFFF},
      {DSna, dst & ~src & 0xFFFFFF},
      {SRCERASE, src & ~dst & 0xFFFFFF},
      {MERGECOPY, src & pat},
      {PATCOPY, pat},
      {PATINVERT, pat ^ dst},
      {DSTINVERT, ~dst & 0xFFFFFF},
      {BLACKNESS, 0},
      {WHITENESS, 0xFFFFFF},
  };
  Target s(2, 2, 32, src);
  for (const auto& c : cases) {
    Target d(2, 2, 32, dst);
    Use brush(d.dc, CreateSolidBrush(pat));
    EXPECT_TRUE(BitBlt(d.dc, 0, 0, 2, 2, s.dc, 0, 0, c.rop));
    EXPECT_EQ(d.At(1, 1), c.expect) << std::hex << c.rop;
  }
}

TEST(Blit, MonochromeSourceTakesTargetTextAndBackgroundColours) {
  Target mono(2, 1, 1, kBlack);
  SetPixel(mono.dc, 1, 0, kWhite);
  Target d(2, 1, 32);
  SetTextColor(d.dc, RGB(200, 0, 0));
  SetBkColor(d.dc, RGB(0, 0, 200));
  BitBlt(d.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(d.At(0, 0), RGB(200, 0, 0));  // 0 bits: text colour
  EXPECT_EQ(d.At(1, 0), RGB(0, 0, 200));  // 1 bits: background colour
}

TEST(Blit, ColourSourceToMonochromeMarksTheSourceBackgroundColourWhite) {
  Target c(3, 1, 32, RGB(10, 20, 30));
  SetPixel(c.dc, 1, 0, RGB(255, 255, 255));
  SetPixel(c.dc, 2, 0, RGB(10, 20, 31));
  SetBkColor(c.dc, RGB(10, 20, 30));
  Target m(3, 1, 1, kBlack);
  BitBlt(m.dc, 0, 0, 3, 1, c.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(m.Raw(0, 0), 1u);
  EXPECT_EQ(m.Raw(1, 0), 0u);  // white is not the background colour here
  EXPECT_EQ(m.Raw(2, 0), 0u);
}

TEST(Blit, EightBitSourceKeepsItsColoursOnATrueColourTarget) {
  Target p(2, 1, 8);
  Surface* s = p.bmp->surface.get();
  std::vector<RGBQUAD> table(256);
  table[7] = RGBQUAD{30, 20, 10, 0};
  s->SetColors(table);
  s->SetRawPixel(0, 0, 7);
  Target d(2, 1, 32);
  BitBlt(d.dc, 0, 0, 2, 1, p.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(d.At(0, 0), RGB(10, 20, 30));
}

TEST(Blit, PartsOutsideEitherSurfaceAreLeftAlone) {
  Target s(4, 4, 32, kBlack);
  Target d(4, 4, 32);
  BitBlt(d.dc, -2, -2, 100, 100, s.dc, -1, -1, SRCCOPY);
  // Target (x, y) reads source (x + 1, y + 1): only source pixels 0..3 exist.
  EXPECT_EQ(d.Pattern(kBlack), "###.\n###.\n###.\n....\n");
  Target e(4, 4);
  BitBlt(e.dc, 2, 2, 4, 4, s.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(e.Pattern(kBlack), "....\n....\n..##\n..##\n");
  // Negative extents move the rectangle; a null source fails for source codes.
  Target f(4, 4);
  BitBlt(f.dc, 4, 4, -2, -1, s.dc, 4, 4, SRCCOPY);
  EXPECT_EQ(f.Pattern(kBlack), "....\n....\n....\n..##\n");
  EXPECT_FALSE(BitBlt(f.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(f.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(f.At(0, 0), kBlack);
}

TEST(Blit, StretchModesDecideWhatSurvivesShrinking) {
  // Four pixels: black, white, white, white, shrunk to one.
  struct Case {
    int mode;
    COLORREF expect;
  } cases[] = {{BLACKONWHITE, kBlack}, {WHITEONBLACK, kWhite}, {COLORONCOLOR, kBlack}};
  Target s(2, 2, 32);
  SetPixel(s.dc, 0, 0, kBlack);
  for (const auto& c : cases) {
    Target d(1, 1, 32, RGB(9, 9, 9));
    SetStretchBltMode(d.dc, c.mode);
    StretchBlt(d.dc, 0, 0, 1, 1, s.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(d.At(0, 0), c.expect) << c.mode;
  }
}

TEST(Blit, StretchEnlargesByRepeatingAndMirrorsOnNegativeWidth) {
  Target s(2, 1, 32, kWhite);
  SetPixel(s.dc, 0, 0, kBlack);
  Target d(4, 1);
  StretchBlt(d.dc, 0, 0, 4, 1, s.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(d.Pattern(kBlack), "##..\n");
  Target m(4, 1);
  StretchBlt(m.dc, 4, 0, -4, 1, s.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(m.Pattern(kBlack), "..##\n");
}

// The masked drawing of pictures: the mask is stretched with AND in white-on-black
// mode, the picture with its transparent part blacked out is ORed on top.
TEST(Blit, MaskedStretchShowsTheTargetWhereTheMaskIsWhite) {
  Target pic(4, 4, 32, RGB(200, 0, 0));
  Target mask(4, 4, 1, kBlack);
  SetPixel(mask.dc, 0, 0, kWhite);
  SetPixel(mask.dc, 3, 3, kWhite);
  // Picture with its transparent pixels black: picture AND NOT mask.
  SetTextColor(pic.dc, kBlack);
  SetBkColor(pic.dc, kWhite);
  BitBlt(pic.dc, 0, 0, 4, 4, mask.dc, 0, 0, DSna);
  EXPECT_EQ(pic.At(0, 0), kBlack);
  EXPECT_EQ(pic.At(1, 0), RGB(200, 0, 0));
  for (int size : {2, 4, 6}) {
    Target d(8, 8, 32, RGB(0, 0, 99));
    SetBkColor(d.dc, kWhite);
    SetTextColor(d.dc, kBlack);
    SetStretchBltMode(d.dc, WHITEONBLACK);
    StretchBlt(d.dc, 0, 0, size, size, mask.dc, 0, 0, 4, 4, SRCAND);
    SetStretchBltMode(d.dc, COLORONCOLOR);
    StretchBlt(d.dc, 0, 0, size, size, pic.dc, 0, 0, 4, 4, SRCPAINT);
    EXPECT_EQ(d.At(0, 0), RGB(0, 0, 99)) << size;                // transparent corner
    if (size >= 4) {
      EXPECT_EQ(d.At(size - 1, size - 1), RGB(0, 0, 99)) << size;  // and the other one
    }
    EXPECT_EQ(d.At(size / 2, 0), RGB(200, 0, 0)) << size;  // opaque: the picture alone
    EXPECT_EQ(d.At(size, size / 2), RGB(0, 0, 99)) << size;      // outside: untouched
  }
}

TEST(Blit, PatBltUsesTheBrushAndClipsToTheTarget) {
  Target d(4, 2);
  Use brush(d.dc, CreateSolidBrush(RGB(1, 2, 3)));
  EXPECT_TRUE(PatBlt(d.dc, 3, 0, 10, 1, PATCOPY));
  EXPECT_FALSE(PatBlt(d.dc, 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(d.Pattern(RGB(1, 2, 3)), "...#\n....\n");
}

TEST(Blit, CompatibleBitmapOfZeroSizeIsMonochrome) {
  HDC screen = GetScreenDC();
  HBITMAP b = CreateCompatibleBitmap(screen, 0, 5);
  BITMAP bm;
  ASSERT_EQ(GetObject(b, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidth, 1);
  DeleteObject(b);
  HBITMAP c = CreateCompatibleBitmap(screen, 3, 2);
  GetObject(c, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL));
  // A fresh memory context holds a monochrome bitmap, so its compatible bitmaps are too.
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP d = CreateCompatibleBitmap(mem, 3, 2);
  GetObject(d, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(CreateCompatibleBitmap(screen, 1 << 20, 1 << 20), nullptr);
  DeleteObject(c);
  DeleteObject(d);
  DeleteDC(mem);
  ReleaseScreenDC(screen);
}

TEST(Blit, ObjectDeletedWhileSelectedLivesUntilDeselected) {
  Target d(2, 2);
  HBRUSH b = CreateSolidBrush(RGB(5, 6, 7));
  HGDIOBJ old = SelectObject(d.dc, b);
  EXPECT_TRUE(DeleteObject(b));
  PatBlt(d.dc, 0, 0, 1, 1, PATCOPY);  // still usable: no use after free
  EXPECT_EQ(d.At(0, 0), RGB(5, 6, 7));
  SelectObject(d.dc, old);
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
}

// Scrolling inside one picture: every target pixel gets the source pixel as it
// was before the copy, whichever way the rectangles overlap.
TEST(Blit, OverlappingCopiesWithinOneSurfaceMoveThePictureIntact) {
  constexpr int kW = 6, kH = 5;
  auto shade = [](int x, int y) { return RGB(x * 40, y * 50, 7); };
  struct Case {
    int x, y, w, h, sx, sy;
    DWORD rop;
  } cases[] = {
      {0, 1, kW, kH - 1, 0, 0, SRCCOPY},  // whole rows down
      {0, 0, kW, kH - 1, 0, 1, SRCCOPY},  // whole rows up
      {1, 1, 4, 3, 0, 0, SRCCOPY},        // part rows down and right
      {2, 0, 4, kH, 0, 0, SRCCOPY},       // right within each row
      {0, 0, 4, kH, 2, 0, SRCCOPY},       // left within each row
      {1, 2, 5, 3, 0, 0, NOTSRCCOPY},     // a code of its own, down and right
  };
  for (const Case& c : cases) {
    Target t(kW, kH, 32);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) SetPixel(t.dc, x, y, shade(x, y));
    ASSERT_TRUE(BitBlt(t.dc, c.x, c.y, c.w, c.h, t.dc, c.sx, c.sy, c.rop));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        COLORREF want = inside ? shade(x - c.x + c.sx, y - c.y + c.sy) : shade(x, y);
        if (inside && c.rop == NOTSRCCOPY) want = ~want & 0xFFFFFF;
        EXPECT_EQ(t.At(x, y), want) << "case " << (&c - cases) << " at " << x << "," << y;
      }
  }
}

// Indexed pictures laid one to one on true-colour targets (a GIF's masks on
// its composite): every code, past the picture's and the target's edges and
// across rows longer than the blit's lookup buffer, against the rules pixel
// by pixel.
TEST(Blit, IndexedSourcesOnTrueColourTargetsFollowTheirTablesForEveryCode) {
  constexpr int kW = 600, kH = 3;
  const COLORREF text = RGB(200, 10, 0), back = RGB(0, 30, 220), pat = RGB(0x5A, 0xA5, 0x3C);
  auto target = [](int x, int y) { return RGB(x % 256, (x / 3 + y * 40) % 256, 0x81); };
  auto bit = [](int x, int y) { return ((x * 7 + y * 3) / 5) % 2; };
  std::vector<RGBQUAD> table(256);
  for (int i = 0; i < 256; ++i) table[size_t(i)] = RGBQUAD{uint8_t(255 - i), uint8_t(i / 2), uint8_t(i), 0};
  struct Case {
    DWORD rop;
    COLORREF (*apply)(COLORREF s, COLORREF d, COLORREF p);
  } codes[] = {
      {SRCCOPY, [](COLORREF s, COLORREF, COLORREF) { return s; }},
      {SRCAND, [](COLORREF s, COLORREF d, COLORREF) { return s & d; }},
      {SRCPAINT, [](COLORREF s, COLORREF d, COLORREF) { return s | d; }},
      {SRCINVERT, [](COLORREF s, COLORREF d, COLORREF) { return s ^ d; }},
      {DSna, [](COLORREF s, COLORREF d, COLORREF) { return d & ~s & 0xFFFFFF; }},
      {NOTSRCCOPY, [](COLORREF s, COLORREF, COLORREF) { return ~s & 0xFFFFFF; }},
      {MERGECOPY, [](COLORREF s, COLORREF, COLORREF p) { return s & p; }},
  };
  for (int bits : {1, 8}) {
    Target src(kW, kH, bits);
    Surface* s = src.bmp->surface.get();
    if (bits == 8) s->SetColors(table);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) s->SetRawPixel(x, y, bits == 1 ? uint32_t(bit(x, y)) : uint32_t((x * 13 + y) % 256));
    auto colour = [&](int x, int y) {
      if (bits == 1) return bit(x, y) ? back : text;
      const RGBQUAD& q = table[size_t((x * 13 + y) % 256)];
      return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    };
    for (const Case& c : codes) {
      Target d(kW, kH, 32);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) SetPixel(d.dc, x, y, target(x, y));
      SetTextColor(d.dc, text);
      SetBkColor(d.dc, back);
      Use brush(d.dc, CreateSolidBrush(pat));
      // Target x reads source x + 7: the last seven columns and the last
      // row of the target get nothing.
      ASSERT_TRUE(BitBlt(d.dc, -4, 0, kW, 2, src.dc, 3, 1, c.rop));
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool reached = y < 2 && x + 7 < kW;
          const COLORREF want = reached ? c.apply(colour(x + 7, y + 1), target(x, y), pat) : target(x, y);
          wrong += d.At(x, y) != want;
        }
      EXPECT_EQ(wrong, 0) << bits << " bits, code " << std::hex << c.rop;
    }
  }
}
