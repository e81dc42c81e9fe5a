// Format detection, the transparency readers, BMP and JPEG loading for each
// screen depth, masks and masked stretching.
#include "htmlview/images/ImageLoad.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DamagedPictures.h"
#include "JpegTestWriter.h"
#include "htmlview/images/Dib.h"
#include "htmlview/images/ImageFormats.h"
#include "htmlview/images/JpegDecoder.h"
#include "htmlview/images/Masks.h"
#include "htmlview/images/ScreenPalette.h"
#include "htmlview/images/ScreenPaletteAt.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Png.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Streams.h"
#include "support/AllocationMeter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using jpegtest::MakeJpeg;

// Tests that read from this folder skip when it is missing.
const fs::path kPixbufImages = "/usr/libexec/installed-tests/gdk-pixbuf/test-images";

// A folder of its own for the files of one test, as a Windows path too.
struct TempFolder {
  fs::path host;
  // mkdtemp replaces the XXXXXX with unique characters and creates the folder, so parallel tests
  // do not share files.
  TempFolder() {
    char tmpl[] = "/tmp/kelvaro-images-XXXXXX";
    host = mkdtemp(tmpl);
  }
  // Removes the folder and everything written into it.
  ~TempFolder() { fs::remove_all(host); }
  // Writes the bytes and returns the Windows-form name that the loaders take.
  std::string Write(const std::string& name, const Bytes& data) const {
    std::ofstream(host / name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return Windows(name);
  }
  std::string Windows(const std::string& name) const { return plat::WindowsPath((host / name).string()).path; }
};

// A 32 x 32 pattern split at 16: red top left, green top right, blue bottom left, yellow bottom
// right. The point (20, 3) takes index 1, green.
uint32_t Quadrants(int x, int y) {
  static const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  return colours[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
}

// A 24-bit BMP of w x h, rows bottom-up, from rgb(x, y).
template <class F>
Bytes MakeBmp(int w, int h, F rgb) {
  // Rows are padded to a multiple of 4 bytes: w = 6 gives 18 bytes rounded to 20, and w = 5 gives
  // 15 rounded to 16.
  const int stride = (w * 3 + 3) & ~3;
  // 54 bytes of headers: a 14-byte file header and a 40-byte info header.
  Bytes d(54 + size_t(stride) * size_t(h));
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  d[0] = 'B';
  d[1] = 'M';
  // Fields written: file size at offset 2, pixel data offset 54 at 10, info header size 40 at 14,
  // width and a positive height (bottom-up rows), 1 plane and 24 bits. Compression and the
  // remaining fields stay zero.
  put32(2, uint32_t(d.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  d[26] = 1;
  d[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = rgb(x, y);
      // Row y is stored at h - 1 - y, and each pixel is written blue, green, red, taking the low
      // byte of v first.
      size_t at = 54 + size_t(h - 1 - y) * size_t(stride) + size_t(x) * 3;
      d[at] = uint8_t(v);
      d[at + 1] = uint8_t(v >> 8);
      d[at + 2] = uint8_t(v >> 16);
    }
  return d;
}

// Truncates the copy, or pads it with zeros if n is larger.
Bytes Cut(Bytes d, size_t n) {
  d.resize(n);
  return d;
}

uint32_t Rgb(plat::TBitmap& b, int x, int y) { return b.GetSurface()->PixelRGB(x, y) & 0xFFFFFF; }

// The largest difference of any one channel: 0xFF0000 against 0xF00A00 gives max(15, 10, 0) = 15.
int ChannelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

TEST(ImageFormats, DetectedByTheirFirstBytes) {
  struct Case {
    std::string bytes;
    hv::TImageFormat format;
  };
  // Four bytes "GIF8" are enough for a GIF, and "GIF89a" gives the 89 form; any signature shorter
  // than its full form gives None.
  const Case cases[] = {
      {"GIF87a", hv::TImageFormat::Gif},     {"GIF89a", hv::TImageFormat::Gif89},
      {"GIF8x.", hv::TImageFormat::Gif},     {"GIF8", hv::TImageFormat::Gif},
      {"GIF", hv::TImageFormat::None},       {"BM....", hv::TImageFormat::Bmp},
      {"B", hv::TImageFormat::None},         {"\x89PNG\r\n", hv::TImageFormat::Png},
      {"\x89PN", hv::TImageFormat::None},    {std::string("\xFF\xD8\xFF", 3), hv::TImageFormat::Jpeg},
      {"\xFF", hv::TImageFormat::None},      {"", hv::TImageFormat::None},
      {"<html>", hv::TImageFormat::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hv::DetectImageFormat(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.format)
        << c.bytes;
}

// A GIF89a header with a global table of 2^(bits) entries, entry i = (i, 2i, 3i),
// followed by `after`.
Bytes GifHead(int bits, const Bytes& after, const char* version = "GIF89a", bool table = true) {
  Bytes d(version, version + 6);
  // The 13-byte header: a 4 x 4 screen, the packed byte (table flag and bits - 1), then background
  // and aspect bytes of 0.
  d.insert(d.end(), {4, 0, 4, 0, uint8_t((table ? 0x80 : 0) | (bits - 1)), 0, 0});
  if (table)
    for (int i = 0; i < (1 << bits); ++i) d.insert(d.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
  d.insert(d.end(), after.begin(), after.end());
  return d;
}

TEST(ImageFormats, Gif89TransparentColourOnlyFromTheExtensionAfterTheGlobalTable) {
  // Flags byte 1 sets the transparency flag, and the index is 5. With GifHead's table, entry 5 is
  // (5, 10, 15).
  const Bytes gce = {0x21, 0xF9, 4, 1, 0, 0, 5, 0};
  const Bytes gceOff = {0x21, 0xF9, 4, 0, 0, 0, 5, 0};
  const Bytes comment = {0x21, 0xFE, 1, 'x', 0};
  // The colour is packed with red in the low byte.
  const uint32_t entry5 = 5u | (10u << 8) | (15u << 16);
  struct Case {
    const char* name;
    Bytes data;
    bool found;
    uint32_t colour;
  };
  Bytes afterComment = comment;
  afterComment.insert(afterComment.end(), gce.begin(), gce.end());
  // 28 bytes: a two-entry table whose extension names entry 255.
  const Bytes beyondTable = GifHead(1, {0x21, 0xF9, 4, 1, 0, 0, 0xFF, 0, 0x3B});
  ASSERT_EQ(beyondTable.size(), 28u);
  // A colour is found only when the flagged extension directly follows a global table in a GIF89a
  // file, and only when the whole extension is present.
  const Case cases[] = {
      {"flagged", GifHead(3, gce), true, entry5},
      {"flag off", GifHead(3, gceOff), false, 0},
      {"not directly after the table", GifHead(3, afterComment), false, 0},
      {"GIF87a", GifHead(3, gce, "GIF87a"), false, 0},
      {"no global table", GifHead(3, gce, "GIF89a", false), false, 0},
      {"cut inside the extension", Cut(GifHead(3, gce), GifHead(3, gce).size() - 2), false, 0},
      {"cut inside the table", Cut(GifHead(8, gce), 100), false, 0},
      {"index beyond a small table: black, as the GIF reader's table has it", beyondTable, true, 0},
  };
  for (const Case& c : cases) {
    // A copy of exactly the case's size, so a read past it is caught.
    const std::unique_ptr<uint8_t[]> exact(new uint8_t[c.data.size()]);
    std::copy(c.data.begin(), c.data.end(), exact.get());
    // The colour starts at a sentinel value and is checked only when a colour was found.
    plat::TColor colour = 0x123456;
    EXPECT_EQ(hv::ReadGif89TransparentColor(exact.get(), c.data.size(), colour), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(uint32_t(colour), c.colour) << c.name;
    }
  }
  // The stream form reads from the start and puts the position back.
  plat::TMemoryStream s;
  Bytes d = GifHead(3, gce);
  s.Write(d.data(), int64_t(d.size()));
  // The position is moved to 7 before the call; the colour can only be found by reading from the
  // start.
  s.SetPosition(7);
  plat::TColor colour = 0;
  EXPECT_TRUE(hv::ReadGif89TransparentColor(s, colour));
  EXPECT_EQ(s.Position(), 7);
}

TEST(ImageFormats, Gif89TransparentColourOfRandomHeadsIsTheModelsAndReadsNothingBeyondThem) {
  // Random tables, indexes, flags and cuts; each head is held in a block of
  // exactly its size, so any read past it is caught.
  std::mt19937 random(40);
  // The fixed seed makes every run draw the same rounds.
  for (int round = 0; round < 2000; ++round) {
    const int bits = 1 + int(random() % 8);
    const size_t entries = size_t(1) << bits;
    Bytes table(3 * entries);
    for (uint8_t& b : table) b = uint8_t(random());
    // The same 13-byte header for a 1 x 1 screen, followed by a random table of 2^bits entries.
    Bytes d = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, uint8_t(0x80 | (bits - 1)), 0, 0};
    d.insert(d.end(), table.begin(), table.end());
    const uint8_t index = uint8_t(random());
    const bool flagged = random() % 4 != 0;
    d.insert(d.end(), {0x21, 0xF9, 4, uint8_t(flagged ? 1 : 0), 0, 0, index, 0, 0x3B});
    // One round in three is cut to a random length between 0 and the full size.
    const size_t size = random() % 3 == 0 ? random() % (d.size() + 1) : d.size();
    const std::unique_ptr<uint8_t[]> exact(new uint8_t[size]);
    std::copy(d.begin(), d.begin() + long(size), exact.get());
    // A colour is found only if the flag is set and the data reaches the index byte. That needs 13
    // header bytes, 3 per table entry, and 7 extension bytes up to the index; with bits 1 that is
    // 13 + 6 + 7 = 26.
    const bool expected = flagged && size >= 13 + 3 * entries + 7;
    // An index past the table gives black.
    const uint32_t colour = index < entries ? uint32_t(table[3 * index]) | uint32_t(table[3 * index + 1]) << 8 |
                                                  uint32_t(table[3 * index + 2]) << 16
                                            : 0;
    plat::TColor got = 0x123456;
    ASSERT_EQ(hv::ReadGif89TransparentColor(exact.get(), size, got), expected) << "round " << round;
    if (expected) {
      ASSERT_EQ(uint32_t(got), colour) << "round " << round;
    }
  }
}

// Writes a 4-byte big-endian length, the type, the body and a zero CRC. The length given may
// differ from the body's size.
void Chunk(Bytes& d, const char* type, const Bytes& body, uint32_t length) {
  for (int s = 24; s >= 0; s -= 8) d.push_back(uint8_t(length >> s));
  d.insert(d.end(), type, type + 4);
  d.insert(d.end(), body.begin(), body.end());
  d.insert(d.end(), {0, 0, 0, 0});
}
void Chunk(Bytes& d, const char* type, const Bytes& body) { Chunk(d, type, body, uint32_t(body.size())); }

// A 4 x 4, 8-bit image of the given colour type. Its palette is (10, 20, 30) then (40, 50, 60),
// and tRNS gives the first entry the chosen alpha and the second 255.
Bytes Png(uint8_t colourType, uint8_t alpha, bool palette = true) {
  Bytes d = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(d, "IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, colourType, 0, 0, 0});
  if (palette) Chunk(d, "PLTE", {10, 20, 30, 40, 50, 60});
  Chunk(d, "tRNS", {alpha, 255});
  Chunk(d, "IDAT", {1, 2, 3});
  Chunk(d, "IEND", {});
  return d;
}

TEST(ImageFormats, PngTransparentColourFromAMostlyTransparentFirstPaletteEntry) {
  struct Case {
    const char* name;
    Bytes data;
    bool found;
  };
  Bytes hugeLength = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(hugeLength, "IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 3, 0, 0, 0});
  Chunk(hugeLength, "zTXt", {1, 2}, 0xFFFFFFF4u);  // would wrap a 32-bit position back to the start
  Bytes trnsFirst = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(trnsFirst, "IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 3, 0, 0, 0});
  Chunk(trnsFirst, "tRNS", {0});
  // The first palette entry counts as transparent only when its alpha is below 127: 126 is found
  // and 127 is not. The colour found is entry 0, (10, 20, 30).
  const Case cases[] = {
      {"palette, alpha 0", Png(3, 0), true},
      {"palette, alpha 126", Png(3, 126), true},
      {"palette, alpha 127", Png(3, 127), false},
      {"true colour", Png(2, 0), false},
      {"no palette before tRNS", Png(3, 0, false), false},
      {"tRNS before PLTE", trnsFirst, false},
      {"huge chunk length", hugeLength, false},
      {"cut after the signature", Cut(Png(3, 0), 12), false},
      {"not a PNG", GifHead(2, {}), false},
  };
  for (const Case& c : cases) {
    plat::TColor colour = 0;
    EXPECT_EQ(hv::ReadPngTransparentColor(c.data.data(), c.data.size(), colour), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(uint32_t(colour), 10u | (20u << 8) | (30u << 16)) << c.name;
    }
  }
}

TEST(ImageLoad, JpegAt24BitsIsDirectColourCloseToTheSource) {
  ScreenPaletteAt screen(24);
  Bytes jpeg = MakeJpeg(32, 32, 3, Quadrants);
  auto b = hv::DecodeJpeg(jpeg.data(), jpeg.size(), hv::TJpegOptions{});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Width(), 32);
  EXPECT_EQ(b->Height(), 32);
  EXPECT_EQ(b->PixelFormat(), plat::pf24bit);
  for (int y : {3, 12, 20, 28})
    for (int x : {3, 12, 20, 28}) EXPECT_LE(ChannelDistance(Rgb(*b, x, y), Quadrants(x, y)), 12) << x << "," << y;
}

// Inks of the four quadrants (cyan, magenta, yellow, black from the high
// byte down) and the colours they print: red, green, blue and a dark grey.
uint32_t QuadrantInks(int x, int y) {
  // Inks are packed 0xCCMMYYKK: 0x00FFFF00 is full magenta and yellow, printing red, and
  // 0x00000080 is half black, printing grey 0x7F.
  static const uint32_t inks[4] = {0x00FFFF00, 0xFF00FF00, 0xFFFF0000, 0x00000080};
  return inks[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
}
uint32_t QuadrantPrint(int x, int y) {
  static const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x7F7F7F};
  return colours[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
}

TEST(ImageLoad, CmykJpegsShowTheirColoursPlainInvertedAndYcck) {
  using jpegtest::CmykKind;
  // Each kind is decoded at both a 24-bit and an 8-bit screen.
  for (CmykKind kind : {CmykKind::Plain, CmykKind::AdobeInverted, CmykKind::AdobeYcck}) {
    SCOPED_TRACE(int(kind));
    const Bytes jpeg = jpegtest::MakeCmykJpeg(32, 32, kind, QuadrantInks);
    for (int bits : {24, 8}) {
      SCOPED_TRACE(bits);
      ScreenPaletteAt screen(bits);
      // The colours of the screen picture, and of the picture of its own
      // (decoded to take a mask).
      hv::TTransparency none = hv::TTransparency::None;
      std::unique_ptr<plat::TBitmap> mask;
      plat::TMemoryStream stream;
      stream.Write(jpeg.data(), int64_t(jpeg.size()));
      auto onScreen = hv::LoadImageStream(&stream, none, mask);
      hv::TJpegOptions options;
      // At 8 bits, the picture of its own is decoded to 8 bits on the viewer palette, like the
      // screen picture.
      options.EightBits = bits == 8;
      options.Palette = hv::ViewerPalette;
      auto own = hv::DecodeJpeg(jpeg.data(), jpeg.size(), options);
      ASSERT_TRUE(onScreen);
      ASSERT_TRUE(own);
      // A palette screen shows the nearest of its colours (every pure
      // primary and some greys are in the viewer palette).
      const int tolerance = bits == 8 ? 40 : 12;
      for (int y : {3, 12, 20, 28})
        for (int x : {3, 12, 20, 28}) {
          EXPECT_LE(ChannelDistance(Rgb(*onScreen, x, y), QuadrantPrint(x, y)), tolerance) << x << "," << y;
          EXPECT_LE(ChannelDistance(Rgb(*own, x, y), QuadrantPrint(x, y)), 12) << x << "," << y;
        }
    }
  }
}

TEST(ImageLoad, JpegOnA256ColourScreenTakesTheViewerPaletteGreyKeepsItsOwn) {
  ScreenPaletteAt screen(8);
  // A 256-colour screen has a viewer palette for the colour JPEG to take.
  ASSERT_NE(hv::ViewerPalette, nullptr);
  TempFolder dir;
  std::string colour = dir.Write("c.jpg", MakeJpeg(32, 32, 3, Quadrants));
  std::string grey = dir.Write("g.jpg", MakeJpeg(16, 16, 1, [](int x, int) { return uint32_t(x * 16); }));

  auto c = hv::LoadBitmapFile(colour, false);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->PixelFormat(), plat::pf8bit);
  plat::PALETTEENTRY own[256], viewer[256];
  ASSERT_EQ(plat::GetPaletteEntries(c->Palette(), 0, 256, own), 256u);
  plat::GetPaletteEntries(hv::ViewerPalette, 0, 256, viewer);
  // Every entry of the colour picture's palette equals the viewer palette's entry.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(own[i], viewer[i]) << i;
  EXPECT_LE(ChannelDistance(Rgb(*c, 4, 4), 0xFF0000), 12);

  auto g = hv::LoadBitmapFile(grey, false);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->PixelFormat(), plat::pf8bit);
  ASSERT_EQ(plat::GetPaletteEntries(g->Palette(), 0, 256, own), 256u);
  // The greyscale picture's palette is the ramp where entry i is (i, i, i). The sample at x = 8
  // was written as 8 * 16 = 128, so it reads close to 0x808080.
  for (int i : {0, 77, 255}) EXPECT_EQ(own[i], (plat::PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0}));
  EXPECT_LE(ChannelDistance(Rgb(*g, 8, 8), 0x808080), 8);
}

TEST(ImageLoad, JpegOnA16ColourScreenDecodesAt8BitsOnAPaletteOfItsOwn) {
  ScreenPaletteAt screen(4);
  // A 16-colour screen provides no viewer palette, so the decoder builds its own.
  EXPECT_EQ(hv::ViewerPalette, nullptr);
  Bytes jpeg = MakeJpeg(32, 32, 3, Quadrants);
  hv::TJpegOptions options;
  options.EightBits = true;
  auto b = hv::DecodeJpeg(jpeg.data(), jpeg.size(), options);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->PixelFormat(), plat::pf8bit);
  // The bottom-right quadrant is yellow; the wider tolerance allows for the picture's own 8-bit
  // palette.
  EXPECT_LE(ChannelDistance(Rgb(*b, 28, 28), 0xFFFF00), 24);
}

// A JPEG is decoded straight into the screen's format; the result must be
// the picture that decoding it on its own and copying it for the screen gives.
TEST(ImageLoad, JpegForTheScreenEqualsItsDecodeCopiedForTheScreen) {
  // A gradient in all three channels, so any difference in rounding between the two paths shows
  // up.
  auto shaded = [](int x, int y) { return uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | uint32_t((x + y) * 3); };
  TempFolder dir;
  // Sizes that are not multiples of 8 exercise the partial edge blocks.
  const std::string colour = dir.Write("c.jpg", MakeJpeg(37, 29, 3, shaded, 80));
  const std::string grey = dir.Write("g.jpg", MakeJpeg(23, 17, 1, [](int x, int y) { return uint32_t(x * 9 + y); }));
  for (int bits : {24, 8, 4}) {
    ScreenPaletteAt screen(bits);
    for (const std::string& name : {colour, grey}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + name);
      // The true form decodes straight for the screen. The other decodes on its own and is then
      // converted by ToScreenBitmap, and both must give the same result.
      auto direct = hv::LoadBitmapFile(name, true);
      auto copied = hv::ToScreenBitmap(hv::LoadBitmapFile(name, false));
      ASSERT_TRUE(direct);
      ASSERT_TRUE(copied);
      ASSERT_EQ(direct->Width(), copied->Width());
      ASSERT_EQ(direct->Height(), copied->Height());
      EXPECT_EQ(direct->PixelFormat(), copied->PixelFormat());
      EXPECT_EQ(direct->HandleType(), copied->HandleType());
      const plat::Surface& a = *direct->GetSurface();
      const plat::Surface& b = *copied->GetSurface();
      EXPECT_EQ(a.BitsPerPixel(), b.BitsPerPixel());
      EXPECT_EQ(a.Colors(), b.Colors());
      int differing = 0;
      for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.RawPixel(x, y) != b.RawPixel(x, y);
      EXPECT_EQ(differing, 0);
      ASSERT_EQ(bool(direct->Palette()), bool(copied->Palette()));
      if (direct->Palette()) {
        plat::PALETTEENTRY p[256], q[256];
        const unsigned n = plat::GetPaletteEntries(direct->Palette(), 0, 256, p);
        ASSERT_EQ(n, plat::GetPaletteEntries(copied->Palette(), 0, 256, q));
        for (unsigned i = 0; i < n; ++i) EXPECT_EQ(p[i], q[i]) << i;
      }
    }
  }
}

TEST(ImageFormats, FileFormsReadOnlyTheBytesTheyLookAt) {
  if (!testmem::AllocationMeter::Available()) GTEST_SKIP() << "allocations are counted in sanitized builds only";
  // 16 MB files: the format is in the first bytes, the GIF's transparent
  // colour right after its table.
  TempFolder dir;
  // A 16 MB file of zeros that begins with the BMP signature.
  Bytes bmp(16 << 20, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  Bytes gif = GifHead(3, {0x21, 0xF9, 4, 1, 0, 0, 5, 0});
  gif.resize(16 << 20);
  const std::string bmpName = dir.Write("big.bmp", bmp), gifName = dir.Write("big.gif", gif);
  testmem::AllocationMeter meter;
  EXPECT_EQ(hv::DetectFileFormat(bmpName), hv::TImageFormat::Bmp);
  plat::TColor colour = 0;
  EXPECT_TRUE(hv::GetGif89TransparentColor(gifName, colour));
  EXPECT_EQ(uint32_t(colour), 5u | (10u << 8) | (15u << 16));
  // A peak of 64 KB shows that neither call read the whole 16 MB file into memory.
  EXPECT_LE(meter.PeakBytes(), 64 << 10);
}

TEST(ImageLoad, BrokenEmptyAndUnsupportedPicturesGiveNothing) {
  ScreenPaletteAt screen(24);
  TempFolder dir;
  Bytes jpeg = MakeJpeg(32, 32, 3, Quadrants);
  // A 0 x 0 BMP consists of its 54 bytes of headers only.
  Bytes bmp0 = MakeBmp(0, 0, Quadrants);
  struct Case {
    const char* name;
    Bytes data;
  };
  const Case cases[] = {
      {"truncated JPEG", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 3))},
      {"JPEG header only", Bytes(jpeg.begin(), jpeg.begin() + 2)},
      {"a 0 x 0 BMP", bmp0},
      {"BMP cut in the header", Bytes(bmp0.begin(), bmp0.begin() + 20)},
      {"PNG", Png(3, 0)},
      {"GIF", GifHead(2, {0x3B})},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"empty", Bytes{}},
  };
  for (const Case& c : cases) {
    std::string name = dir.Write("p.bin", c.data);
    // Each case must fail in both loaders and leave the mask empty.
    EXPECT_FALSE(hv::LoadBitmapFile(name, true)) << c.name;
    hv::TTransparency t = hv::TTransparency::BottomLeft;
    std::unique_ptr<plat::TBitmap> mask;
    EXPECT_FALSE(hv::LoadImageFile(name, t, mask)) << c.name;
    EXPECT_FALSE(mask) << c.name;
  }
  // Names that are no regular files: missing, a folder, a FIFO (which would
  // block a plain open).
  ASSERT_EQ(mkfifo((dir.host / "fifo.jpg").c_str(), 0600), 0);
  fs::create_directory(dir.host / "folder.bmp");
  for (const char* name : {"missing.bmp", "folder.bmp", "fifo.jpg"}) {
    EXPECT_FALSE(hv::LoadBitmapFile(dir.Windows(name), true)) << name;
    // A name that is not a regular file also gives no format.
    EXPECT_EQ(hv::DetectFileFormat(dir.Windows(name)), hv::TImageFormat::None) << name;
  }
}

TEST(ImageLoad, PicturesWhoseDataEndsEarlyAreDamaged) {
  // Each cut file gives nothing from the file loaders and from a stream, with
  // or without a transparency request; the whole file it was cut from loads.
  TempFolder dir;
  const int kRow = 4;  // bytes of one row of the 4-pixel-wide 8-bit pictures
  struct Case {
    const char* name;
    Bytes cut, whole;
  };
  const Case cases[] = {
      {"BMP claiming 8000 x 8000 in 1278 bytes", damaged::HugeShortBmp(), damaged::Bmp8(4, 3, 0, Bytes(3 * kRow, 9))},
      {"BMP one row short", damaged::Bmp8(4, 3, 0, Bytes(2 * kRow + 3, 9)), damaged::Bmp8(4, 3, 0, Bytes(3 * kRow, 9))},
      {"RLE BMP without its end-of-picture code", damaged::Bmp8(4, 2, 1, {4, 1, 0, 0, 4, 2}),
       damaged::Bmp8(4, 2, 1, {4, 1, 0, 0, 4, 2, 0, 1})},
      {"RLE BMP cut in an absolute run", damaged::Bmp8(4, 2, 1, {0, 4, 1, 2}),
       damaged::Bmp8(4, 2, 1, {0, 4, 1, 2, 3, 4, 0, 0, 4, 2, 0, 1})},
      {"JPEG of 6400 x 6400 cut after its scan header", damaged::JpegCutAfterScanHeader(6400, 6400),
       damaged::Jpeg(64, 64)},
      {"JPEG cut in its scan", damaged::JpegCutInItsScan(64, 64), damaged::Jpeg(64, 64)},
  };
  for (int bits : {24, 8}) {
    ScreenPaletteAt screen(bits);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(bits) + " bits");
      // Every case is written under a .bmp name, JPEGs included, so the loaders must go by content
      // rather than the extension.
      const std::string cut = dir.Write("cut.bmp", c.cut), whole = dir.Write("whole.bmp", c.whole);
      EXPECT_FALSE(hv::LoadBitmapFile(cut, true));
      EXPECT_FALSE(hv::LoadBitmapFile(cut, false));
      EXPECT_TRUE(hv::LoadBitmapFile(whole, true));
      for (hv::TTransparency asked : {hv::TTransparency::None, hv::TTransparency::BottomLeft}) {
        hv::TTransparency t = asked;
        std::unique_ptr<plat::TBitmap> mask;
        EXPECT_FALSE(hv::LoadImageFile(cut, t, mask));
        EXPECT_FALSE(mask);
        plat::TMemoryStream stream;
        stream.Write(c.cut.data(), int64_t(c.cut.size()));
        t = asked;
        EXPECT_FALSE(hv::LoadImageStream(&stream, t, mask));
        EXPECT_FALSE(mask);
      }
    }
  }
  // Confirms the size named in the first case's description.
  EXPECT_EQ(damaged::HugeShortBmp().size(), 1278u);
}

TEST(ImageLoad, StreamsBelow20BytesGiveNothingAJpegDropsATransparencyRequest) {
  ScreenPaletteAt screen(24);
  auto stream = [](const Bytes& d) {
    auto s = std::make_unique<plat::TMemoryStream>();
    s->Write(d.data(), int64_t(d.size()));
    return s;
  };
  Bytes jpeg = MakeJpeg(8, 8, 3, Quadrants);
  std::unique_ptr<plat::TBitmap> mask;
  hv::TTransparency t = hv::TTransparency::None;
  // The first 19 bytes of a valid JPEG are one byte short of the minimum, so nothing loads.
  auto s19 = stream(Bytes(jpeg.begin(), jpeg.begin() + 19));
  EXPECT_FALSE(hv::LoadImageStream(s19.get(), t, mask));
  // A null stream gives nothing.
  EXPECT_FALSE(hv::LoadImageStream(nullptr, t, mask));

  t = hv::TTransparency::BottomLeft;
  auto sj = stream(jpeg);
  auto picture = hv::LoadImageStream(sj.get(), t, mask);
  ASSERT_TRUE(picture);
  // A JPEG has no transparent colour, so the request is turned back to None and no mask is made.
  EXPECT_EQ(t, hv::TTransparency::None);
  EXPECT_FALSE(mask);
}

TEST(ImageLoad, BmpWithBottomLeftTransparencyMasksEveryPixelOfThatColour) {
  ScreenPaletteAt screen(24);
  // Magenta on the left column and in the bottom-left corner; the rest green.
  auto rgb = [](int x, int y) { return x == 0 || (x < 3 && y == 5) ? 0xFF00FFu : 0x00AA00u; };
  TempFolder dir;
  std::string name = dir.Write("t.bmp", MakeBmp(6, 6, rgb));
  for (bool fromStream : {false, true}) {
    SCOPED_TRACE(fromStream ? "stream" : "file");
    hv::TTransparency t = hv::TTransparency::BottomLeft;
    std::unique_ptr<plat::TBitmap> mask;
    std::unique_ptr<plat::TBitmap> picture;
    plat::TMemoryStream s;
    if (fromStream) {
      Bytes d = MakeBmp(6, 6, rgb);
      s.Write(d.data(), int64_t(d.size()));
      picture = hv::LoadImageStream(&s, t, mask);
    } else {
      picture = hv::LoadImageFile(name, t, mask);
    }
    ASSERT_TRUE(picture);
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->Monochrome());
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(mask->Canvas().Pixels(x, y) == plat::clWhite, rgb(x, y) == 0xFF00FFu) << x << "," << y;
    // An opaque pixel keeps its own colour.
    EXPECT_EQ(Rgb(*picture, 4, 1), 0x00AA00u);
  }
}

TEST(Masks, StretchedDrawShowsTheTargetThroughTransparentPixelsAtEverySize) {
  ScreenPaletteAt screen(24);
  // A 4 x 4 picture: red, with a transparent (white) 2 x 2 block at its top left.
  plat::TBitmap picture;
  picture.SetPixelFormat(plat::pf24bit);
  picture.SetSize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) picture.Canvas().SetPixels(x, y, x < 2 && y < 2 ? plat::clWhite : plat::clRed);
  // Pixels of exactly white become transparent in the mask.
  auto mask = hv::MakeMask(picture, true, plat::clWhite);
  ASSERT_TRUE(mask);

  for (int size : {2, 4, 12}) {
    SCOPED_TRACE(size);
    plat::TBitmap target;
    target.SetPixelFormat(plat::pf24bit);
    target.SetSize(16, 16);
    target.Canvas().Brush().SetColor(plat::clBlue);
    target.Canvas().FillRect(plat::TRect{0, 0, 16, 16});
    // Drawn at (2, 2), size pixels square. At size 12 each picture pixel covers 3 x 3, so (2 + 6,
    // 2) maps to picture column 2 and is red.
    hv::StretchDrawMasked(target.Canvas().Handle(), picture, *mask, 2, 2, size, size);
    const int half = size / 2;
    EXPECT_EQ(Rgb(target, 2, 2), 0x0000FFu);                        // transparent corner
    EXPECT_EQ(Rgb(target, 2 + size - 1, 2 + size - 1), 0xFF0000u);  // opaque corner
    EXPECT_EQ(Rgb(target, 2 + half, 2), 0xFF0000u);
    EXPECT_EQ(Rgb(target, 1, 1), 0x0000FFu);                        // outside untouched
    EXPECT_EQ(Rgb(target, 2 + size, 2 + size), 0x0000FFu);
  }
  // The picture keeps its own pixels, and a zero size draws nothing.
  EXPECT_EQ(Rgb(picture, 0, 0), 0xFFFFFFu);
  plat::TBitmap target;
  target.SetPixelFormat(plat::pf24bit);
  target.SetSize(8, 8);
  target.Canvas().Brush().SetColor(plat::clBlue);
  target.Canvas().FillRect(plat::TRect{0, 0, 8, 8});
  // A zero width and a zero height each draw nothing.
  hv::StretchDrawMasked(target.Canvas().Handle(), picture, *mask, 0, 0, 0, 8);
  hv::StretchDrawMasked(target.Canvas().Handle(), picture, *mask, 0, 0, 8, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Rgb(target, x, y), 0x0000FFu);
}

// The reference pictures of gdk-pixbuf-tests: our decode matches pixel for
// pixel, within the JPEG decoder's rounding.
TEST(ImageLoad, MatchesTheReferencePicturesOfThePixbufTests) {
  if (!fs::exists(kPixbufImages)) GTEST_SKIP() << "gdk-pixbuf-tests is not installed";
  ScreenPaletteAt screen(24);
  struct Case {
    const char* file;
    int tolerance;
  };
  // The JPEG may differ by up to 8 per channel for decoder rounding; the BMP must match exactly.
  for (const Case& c : {Case{"reftests/cat.jpg", 8}, Case{"reftests/mandatory-bitmasks.bmp", 0}}) {
    SCOPED_TRACE(c.file);
    fs::path file = kPixbufImages / c.file;
    auto picture = hv::LoadBitmapFile(plat::WindowsPath(file.string()).path, false);
    ASSERT_TRUE(picture);
    // Each reference is stored beside its file, with ".ref.png" added to the name.
    std::unique_ptr<plat::Surface> ref = plat::LoadPng(file.string() + ".ref.png");
    ASSERT_TRUE(ref);
    ASSERT_EQ(picture->Width(), ref->Width());
    ASSERT_EQ(picture->Height(), ref->Height());
    int worst = 0;
    for (int y = 0; y < ref->Height(); ++y)
      for (int x = 0; x < ref->Width(); ++x)
        worst = std::max(worst, ChannelDistance(Rgb(*picture, x, y), ref->PixelRGB(x, y) & 0xFFFFFF));
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST(ImageLoad, EveryBmpAndJpegOfThePixbufTestsLoadsOrFailsCleanly) {
  if (!fs::exists(kPixbufImages)) GTEST_SKIP() << "gdk-pixbuf-tests is not installed";
  // Both counts accumulate over the two screen depths.
  int loaded = 0, seen = 0;
  for (int bits : {24, 8}) {
    ScreenPaletteAt screen(bits);
    for (const auto& e : fs::recursive_directory_iterator(kPixbufImages)) {
      std::string ext = e.path().extension().string();
      // The extension match is case-sensitive.
      if (!e.is_regular_file() || (ext != ".bmp" && ext != ".jpg" && ext != ".jpeg")) continue;
      SCOPED_TRACE(e.path().string());
      ++seen;
      auto picture = hv::LoadBitmapFile(plat::WindowsPath(e.path().string()).path, true);
      if (picture) {
        ++loaded;
        EXPECT_GT(picture->Width(), 0);
        EXPECT_GT(picture->Height(), 0);
      }
    }
  }
  // More than ten files seen shows the walk really found the suite.
  EXPECT_GT(seen, 10);
  EXPECT_GT(loaded, 0);
}

}  // namespace
