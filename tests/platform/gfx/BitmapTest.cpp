// TBitmap: formats, BMP reading and writing, bad files, sizes, transparency and
// the canvas over it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GfxTestUtil.h"

using namespace plat;

namespace {

// Bmp writes the 14-byte file header and the 40-byte info header in little-endian order, then the
// colour table, then the pixel bytes exactly as given. Tests can therefore hand the loader files
// whose fields disagree with their data. A negative w or h is stored as its 32-bit two's
// complement, which is how a top-down height gets into the file.
std::vector<uint8_t> Bmp(int w, int h, int bits, DWORD compression, const std::vector<RGBQUAD>& table,
                         const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> v;
  // Least significant byte first, so 54 goes out as 36 00 00 00.
  auto p32 = [&](uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
  };
  auto p16 = [&](uint16_t x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); };
  // Pixels start after both headers and four bytes per table entry. With three entries the offset
  // is 14 + 40 + 12 = 66.
  uint32_t off = uint32_t(14 + 40 + 4 * table.size());
  v.push_back('B'), v.push_back('M');
  // File size, the two reserved 16-bit fields written as one zero dword, then the pixel offset.
  p32(uint32_t(off + pixels.size())), p32(0), p32(off);
  // Info header size, width, height, one plane, bit count and compression; bits is not checked
  // here, so invalid counts can be written.
  p32(40), p32(uint32_t(w)), p32(uint32_t(h)), p16(1), p16(uint16_t(bits)), p32(compression);
  // Image size is the raw byte count given, resolutions are zero, and the colours-used field
  // equals the table size.
  p32(uint32_t(pixels.size())), p32(0), p32(0), p32(uint32_t(table.size())), p32(0);
  // Entries go out blue, green, red, then a zero in place of rgbReserved.
  for (auto& q : table) v.push_back(q.rgbBlue), v.push_back(q.rgbGreen), v.push_back(q.rgbRed), v.push_back(0);
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

// RGBQUAD order is blue, green, red, reserved, so kRedQ has 255 only in rgbRed.
const RGBQUAD kRedQ{0, 0, 255, 0}, kGreenQ{0, 255, 0, 0}, kBlueQ{255, 0, 0, 0}, kWhiteQ{255, 255, 255, 0};

// Pixels of a bitmap as TColors, row by row.
std::vector<TColor> Pixels(TBitmap& b) {
  // Index y * Width() + x holds pixel (x, y), so two bitmaps compare as whole vectors.
  std::vector<TColor> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.Canvas().Pixels(x, y));
  return out;
}

// In-memory stream for SaveToStream and LoadFromStream. Write appends and never moves pos, so data
// saved into a fresh stream is read back from the start without a rewind.
struct VectorStream {
  std::vector<uint8_t> data;
  size_t pos = 0;
  int Read(void* buf, int n) {
    // Reads clamp to the bytes left and return the short count, 0 at the end, so pos never passes
    // data.size().
    int k = int(std::min<size_t>(size_t(n), data.size() - pos));
    std::memcpy(buf, data.data() + pos, size_t(k));
    pos += size_t(k);
    return k;
  }
  int Write(const void* buf, int n) {
    auto* p = static_cast<const uint8_t*>(buf);
    data.insert(data.end(), p, p + n);
    return n;
  }
};

}  // namespace

TEST(Bitmap, BmpRoundTripKeepsFormatAndPixels) {
  const TColor colours[] = {clBlack, clWhite, clRed, clNavy, TColor(RGB(10, 200, 30))};
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    TBitmap b;
    b.SetPixelFormat(f);
    b.SetSize(7, 3);  // odd width: row padding matters
    // Colours cycle every five pixels, so the rows start with colours 0, 2 and 4.
    for (int i = 0; i < 21; ++i) b.Canvas().SetPixels(i % 7, i / 7, colours[i % 5]);
    VectorStream s;
    b.SaveToStream(s);
    TBitmap c;
    c.LoadFromStream(s);
    EXPECT_EQ(c.PixelFormat(), f);
    EXPECT_EQ(c.Width(), 7);
    EXPECT_EQ(c.Height(), 3);
    // The check is against b's own readback, so it only proves the round trip keeps what b stored,
    // whatever each format did to the colours.
    EXPECT_EQ(Pixels(c), Pixels(b)) << f;
  }
}

TEST(Bitmap, ReadsBottomUpTopDownAndCoreHeaders) {
  // 24 bits, 2 x 2, bottom row first, rows padded to 8 bytes.
  std::vector<uint8_t> px = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  TBitmap b;
  // Positive height: the first stored row is the bottom one, so the first pixels of px land at y =
  // 1.
  auto bmp = Bmp(2, 2, 24, BI_RGB, {}, px);
  b.LoadFromBytes(bmp.data(), bmp.size());
  EXPECT_EQ(b.Canvas().Pixels(0, 1), clRed);
  EXPECT_EQ(b.Canvas().Pixels(1, 1), clLime);
  EXPECT_EQ(b.Canvas().Pixels(0, 0), clBlue);
  EXPECT_EQ(b.Canvas().Pixels(1, 0), clWhite);
  // The same bytes with height -2 are top-down, so the first stored row becomes y = 0.
  auto top = Bmp(2, -2, 24, BI_RGB, {}, px);
  b.LoadFromBytes(top.data(), top.size());
  EXPECT_EQ(b.Canvas().Pixels(0, 0), clRed);
  // A 1-bit picture with the 12-byte core header and three-byte table entries.
  std::vector<uint8_t> core = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 12, 0, 0, 0, 3, 0, 1, 0, 1, 0, 1, 0,
                               0, 0, 255, 255, 0, 0, 0xA0, 0, 0, 0};
  // Loading into the same b must replace the previous picture, its format included.
  b.LoadFromBytes(core.data(), core.size());
  EXPECT_EQ(b.PixelFormat(), pf1bit);
  EXPECT_EQ(b.Canvas().Pixels(0, 0), clBlue);
  EXPECT_EQ(b.Canvas().Pixels(1, 0), clRed);
  EXPECT_EQ(b.Canvas().Pixels(2, 0), clBlue);
}

TEST(Bitmap, ReadsRunLengthEncodedPictures) {
  // RLE8, 4 x 2: row 0 (bottom) = 1 1 1 2; delta to row 1; row 1 = absolute 2 1 0 ... end.
  std::vector<uint8_t> rle8 = {3, 1, 1, 2, 0, 0, 0, 3, 2, 1, 0, 0, 0, 1};
  TBitmap b;
  auto f8 = Bmp(4, 2, 8, BI_RLE8, {kRedQ, kGreenQ, kBlueQ}, rle8);
  // Pixels lists y = 0 first, which is file row 1. That row is absolute 2 1 0, then its fourth
  // pixel, which the data never names, is expected as entry 0, red.
  b.LoadFromBytes(f8.data(), f8.size());
  std::vector<TColor> expect = {clBlue, clLime, clRed, clRed, clLime, clLime, clLime, clBlue};
  EXPECT_EQ(Pixels(b), expect);
  // RLE4: 5 pixels alternating 1 and 2, then absolute 3 nibbles 0 1 2 (padded), end of line, end.
  std::vector<uint8_t> rle4 = {5, 0x12, 0, 3, 0x01, 0x20, 0, 0};
  auto f4 = Bmp(8, 1, 4, BI_RLE4, {kRedQ, kGreenQ, kBlueQ, kWhiteQ}, rle4);
  b.LoadFromBytes(f4.data(), f4.size());
  // Alternating 1 and 2 for five pixels gives lime, blue, lime, blue, lime; the absolute 0 1 2
  // then gives red, lime, blue.
  std::vector<TColor> e4 = {clLime, clBlue, clLime, clBlue, clLime, clRed, clLime, clBlue};
  EXPECT_EQ(Pixels(b), e4);
}

TEST(Bitmap, BadFilesAreRefusedWithoutReadingPastTheData) {
  // In order: empty, signature only, wrong signature, bit count 7, negative width, width 40000,
  // RLE8 with 24 bits, and top-down RLE8. Each must raise EInvalidGraphic.
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'B', 'M'},
      {'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0},
      Bmp(2, 2, 7, BI_RGB, {}, {1, 2, 3}),
      Bmp(-2, 2, 24, BI_RGB, {}, {}),
      Bmp(40000, 1, 24, BI_RGB, {}, {}),
      Bmp(2, 2, 24, BI_RLE8, {}, {}),
      Bmp(2, -2, 8, BI_RLE8, {kRedQ}, {}),
  };
  // 30 bytes stops inside the info header, which ends at byte 54.
  bad[3].resize(30);  // header cut short
  for (size_t i = 0; i < bad.size(); ++i) {
    TBitmap b;
    EXPECT_THROW(b.LoadFromBytes(bad[i].data(), bad[i].size()), EInvalidGraphic) << i;
  }
  TBitmap huge;
  // 30000 x 30000 at three bytes a pixel is 2.7 billion bytes. A header asking for that must fail
  // with EOutOfResources, not EInvalidGraphic.
  auto h = Bmp(30000, 30000, 24, BI_RGB, {}, {});
  EXPECT_THROW(huge.LoadFromBytes(h.data(), h.size()), EOutOfResources);
  // Damaged data decodes what is there: truncated rows and runs that leave the picture.
  std::vector<std::vector<uint8_t>> damaged = {
      Bmp(4, 4, 24, BI_RGB, {}, {1, 2, 3}),
      Bmp(4, 2, 8, BI_RLE8, {kRedQ}, {200, 0, 0, 2, 250, 250, 5, 0, 0, 2}),
      Bmp(4, 2, 8, BI_RLE8, {kRedQ}, {0, 250, 1, 2, 3}),
      Bmp(4, 2, 4, BI_RLE4, {kRedQ}, {0, 9, 0x12}),
  };
  // The first case holds 3 of the 48 bytes a 4 x 4 24-bit picture needs, which is four rows of 12.
  // All four cases must load and keep the header's width.
  for (auto& d : damaged) {
    TBitmap b;
    EXPECT_NO_THROW(b.LoadFromBytes(d.data(), d.size()));
    EXPECT_EQ(b.Width(), 4);
  }
  TBitmap missing;
  // A file that cannot be opened is reported like a malformed one.
  EXPECT_THROW(missing.LoadFromFile("/nonexistent/dir/file.bmp"), EInvalidGraphic);
}

TEST(Bitmap, EveryCutOfAFileIsRefusedInTheHeaderAndDecodedAfterIt) {
  // Each cut is copied to a buffer of its own size, so a read past it is caught.
  const std::vector<std::vector<uint8_t>> files = {
      Bmp(4, 2, 24, BI_RGB, {}, std::vector<uint8_t>(32, 0x55)),
      Bmp(4, 2, 8, BI_RGB, {kRedQ, kGreenQ, kBlueQ}, std::vector<uint8_t>(8, 2)),
  };
  // Any cut shorter than both headers is refused. From 54 bytes on, the size comes from the
  // header, even when the cut ends inside the second file's 12-byte colour table or before any
  // pixels.
  constexpr size_t kHeaders = 14 + 40;
  for (const auto& file : files) {
    for (size_t cut = 0; cut <= file.size(); ++cut) {
      const std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
      TBitmap b;
      if (cut < kHeaders) {
        EXPECT_THROW(b.LoadFromBytes(part.data(), part.size()), EInvalidGraphic) << cut;
      } else {
        EXPECT_NO_THROW(b.LoadFromBytes(part.data(), part.size())) << cut;
        EXPECT_EQ(b.Width(), 4) << cut;
        EXPECT_EQ(b.Height(), 2) << cut;
      }
    }
  }
}

TEST(Bitmap, TooLargeIsRefusedAndZeroSizeDrawsNothing) {
  TBitmap b;
  b.SetSize(4, 4);
  // A failed SetSize must leave the previous 4 x 4 picture in place, as the next lines check.
  EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
  // 400 million pixels is still too many.
  EXPECT_THROW(b.SetSize(20000, 20000), EOutOfResources);
  EXPECT_EQ(b.Width(), 4);
  b.Canvas().FillRect(TRect{0, 0, 4, 4});  // still usable

  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  // Drawing on an empty bitmap's canvas must not throw.
  empty.Canvas().Rectangle(0, 0, 10, 10);  // draws into nothing
  // A negative width ends up as 0, keeping the bitmap empty.
  empty.SetSize(-5, 3);
  EXPECT_EQ(empty.Width(), 0);
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(3, 3);
  target.Canvas().Draw(0, 0, &empty);
  target.Canvas().StretchDraw(TRect{0, 0, 3, 3}, &empty);
  // Drawing an empty source leaves the target in the white that SetSize filled it with.
  EXPECT_EQ(target.Canvas().Pixels(1, 1), clWhite);
  // An empty bitmap still saves to bytes that load back as empty.
  std::vector<uint8_t> bytes = empty.SaveToBytes();
  TBitmap again;
  again.LoadFromBytes(bytes.data(), bytes.size());
  EXPECT_TRUE(again.Empty());
  // Rows run from 0 to Height() - 1; 3 is one past this 3-row bitmap.
  EXPECT_THROW(target.ScanLine(3), EInvalidGraphicOperation);
  EXPECT_THROW(target.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, WidthThenHeightOnAnEmptyBitmapGivesBoth) {
  TBitmap b;
  // Width alone on an empty bitmap is remembered, but it stays empty until a height arrives.
  b.SetWidth(7);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 7);
  b.SetHeight(5);
  EXPECT_FALSE(b.Empty());
  EXPECT_EQ(b.Width(), 7);
  EXPECT_EQ(b.Height(), 5);
  // (6, 4) is the bottom-right corner, so it proves that both sizes took effect.
  b.Canvas().SetPixels(6, 4, clRed);
  EXPECT_EQ(b.Canvas().Pixels(6, 4), clRed);
}

TEST(Bitmap, ScanLineRowsAreTheStoredPixels) {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(3, 2);
  // A pf32bit row holds one uint32 per pixel, so index 2 is column 2.
  static_cast<uint32_t*>(b.ScanLine(1))[2] = 0x123456;  // 0x00RRGGBB
  EXPECT_EQ(b.Canvas().Pixels(2, 1), TColor(RGB(0x12, 0x34, 0x56)));
  TBitmap m;
  m.SetMonochrome(true);
  m.SetSize(3, 1);
  static_cast<uint8_t*>(m.ScanLine(0))[1] = 0;
  EXPECT_EQ(m.Canvas().Pixels(1, 0), clBlack);
  EXPECT_EQ(m.Canvas().Pixels(0, 0), clWhite);
}

TEST(Bitmap, ResizeKeepsPixelsAndConvertsFormats) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(2, 2);
  b.Canvas().SetPixels(1, 1, clRed);
  // Growing keeps pixels at their coordinates; the new area is white.
  b.SetSize(3, 3);
  EXPECT_EQ(b.Canvas().Pixels(1, 1), clRed);
  EXPECT_EQ(b.Canvas().Pixels(2, 2), clWhite);
  b.SetPixelFormat(pf8bit);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.Canvas().Pixels(1, 1), clRed);  // red is in the standard table
  // The white pixel in the new area stays white through conversion to monochrome.
  b.SetMonochrome(true);
  EXPECT_TRUE(b.Monochrome());
  EXPECT_EQ(b.Canvas().Pixels(2, 2), clWhite);
}

TEST(Bitmap, TransparentColourAndTransparentDrawing) {
  TBitmap pic;
  pic.SetPixelFormat(pf24bit);
  pic.SetSize(3, 2);
  pic.Canvas().Brush().SetColor(clLime);
  pic.Canvas().FillRect(TRect{0, 0, 3, 2});
  pic.Canvas().SetPixels(1, 0, clRed);
  // In tmAuto the colour is taken from (0, 1), which is lime; the red pixel is in the top row.
  EXPECT_EQ(pic.TransparentColor(), clLime);  // bottom-left pixel
  EXPECT_EQ(pic.TransparentMode(), tmAuto);
  TBitmap dst;
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(4, 3);
  dst.Canvas().Brush().SetColor(clNavy);
  dst.Canvas().FillRect(TRect{0, 0, 4, 3});
  pic.SetTransparent(true);
  // The picture lands at offset (1, 1): its red (1, 0) goes to (2, 1), and its lime pixels are
  // skipped, so navy stays at (1, 1) and (3, 2).
  dst.Canvas().Draw(1, 1, &pic);
  EXPECT_EQ(dst.Canvas().Pixels(2, 1), clRed);
  EXPECT_EQ(dst.Canvas().Pixels(1, 1), clNavy);
  EXPECT_EQ(dst.Canvas().Pixels(3, 2), clNavy);
  // Setting a colour switches the mode to tmFixed, so red is now skipped and lime is drawn.
  pic.SetTransparentColor(clRed);
  EXPECT_EQ(pic.TransparentMode(), tmFixed);
  dst.Canvas().Draw(1, 1, &pic);
  EXPECT_EQ(dst.Canvas().Pixels(1, 1), clLime);
  EXPECT_EQ(dst.Canvas().Pixels(2, 1), clRed);  // left out now, the red from before stays
  TBitmap mono;
  mono.SetMonochrome(true);
  mono.SetSize(2, 2);
  mono.Canvas().SetPixels(0, 1, clBlack);
  EXPECT_EQ(mono.TransparentColor(), clWhite);
}

TEST(Bitmap, MonochromeDrawsBlackOnWhite) {
  TBitmap mono;
  mono.SetMonochrome(true);
  mono.SetSize(2, 1);
  mono.Canvas().SetPixels(0, 0, clBlack);
  TBitmap dst;
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(2, 1);
  dst.Canvas().Font().SetColor(clRed);  // the canvas's text colour does not tint it
  dst.Canvas().Draw(0, 0, &mono);
  EXPECT_EQ(dst.Canvas().Pixels(0, 0), clBlack);
  EXPECT_EQ(dst.Canvas().Pixels(1, 0), clWhite);
}

TEST(Bitmap, AssignCopiesDeeplyAndMaskMarksTheColour) {
  TBitmap a;
  a.SetPixelFormat(pf8bit);
  a.SetSize(2, 2);
  a.Canvas().SetPixels(0, 0, clBlue);
  a.SetTransparentColor(clBlue);
  TBitmap b;
  b.Assign(&a);
  // Changing a after Assign must not reach b, which shows the pixels were copied and not shared.
  a.Canvas().SetPixels(0, 0, clRed);
  EXPECT_EQ(b.Canvas().Pixels(0, 0), clBlue);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.TransparentColor(), clBlue);
  // Mask turns the bitmap monochrome: the given colour becomes white and everything else black.
  b.Mask(clBlue);
  EXPECT_TRUE(b.Monochrome());
  EXPECT_EQ(b.Canvas().Pixels(0, 0), clWhite);
  EXPECT_EQ(b.Canvas().Pixels(1, 1), clBlack);
  TPen pen;
  // Assigning from anything other than a bitmap throws.
  EXPECT_THROW(b.Assign(&pen), std::runtime_error);
}

TEST(Bitmap, CanvasCopyRectAndStretchDraw) {
  TBitmap src;
  src.SetPixelFormat(pf24bit);
  src.SetSize(2, 2);
  src.Canvas().SetPixels(0, 0, clRed);
  TBitmap dst;
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(4, 4);
  // Each source pixel fills 2 x 2 target pixels. Target (1, 1) comes from source (0, 0), which is
  // red, and (2, 1) from source (1, 0), which is white.
  dst.Canvas().StretchDraw(TRect{0, 0, 4, 4}, &src);
  EXPECT_EQ(dst.Canvas().Pixels(1, 1), clRed);
  EXPECT_EQ(dst.Canvas().Pixels(2, 1), clWhite);
  dst.Canvas().CopyRect(TRect{3, 3, 4, 4}, src.Canvas(), TRect{0, 0, 1, 1});
  EXPECT_EQ(dst.Canvas().Pixels(3, 3), clRed);
  dst.Canvas().SetCopyMode(cmNotSrcCopy);
  // The inverse of the white source pixel (1, 1) is black.
  dst.Canvas().CopyRect(TRect{3, 0, 4, 1}, src.Canvas(), TRect{1, 1, 2, 2});
  EXPECT_EQ(dst.Canvas().Pixels(3, 0), clBlack);
}

TEST(Bitmap, OnChangeFollowsEffectiveChanges) {
  TBitmap b;
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.SetSize(2, 2);
  // The same size again is not a change and fires nothing.
  b.SetSize(2, 2);
  EXPECT_EQ(changes, 1);
  TFont f;
  int fc = 0;
  f.OnChange = [&](TObject*) { ++fc; };
  f.SetSize(12);
  f.SetSize(12);
  // Only the first SetSize(12) and the style change count, which makes 2.
  f.SetStyle(fsBold | fsItalic);
  EXPECT_EQ(fc, 2);
}
