/*
 * Unit tests for the GIF loader: each test builds a GIF in memory with gifw::Builder, loads it
 * through TGIFImage::LoadBytes (full decode) or its scan mode, and checks the frame list, frame
 * descriptions, decoded pixels, masks and the composite bitmaps. Small helpers pack colour tables,
 * make single-index frames, pair a heap-held image with its load result, and read pixels from
 * frame bitmaps masked to 24 bits. The fixture fixes the screen depth at 24 bits before every test
 * so decoded colours come back exact. Many tests run the same bytes through both scan and full
 * load and expect the two to agree on frame counts and failures.
 */
#include "htmlview/images/GifImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/images/GifTestWriter.h"
#include "platform/gfx/Bitmap.h"
#include "htmlview/images/ScreenPalette.h"
#include "htmlview/images/ScreenPaletteAt.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Streams.h"

namespace {

using gifw::Bytes;
using gifw::Frame;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Packs each 0xRRGGBB value as three bytes, red first, so kRed becomes FF 00 00.
Bytes Table(std::initializer_list<uint32_t> colours) {
  Bytes t;
  for (uint32_t c : colours) t.insert(t.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return t;
}

const Bytes kFour = Table({kRed, kGreen, kBlue, kWhite});

// Every pixel gets the same palette index; the size is computed in size_t so width times height
// cannot overflow int.
Frame Solid(int w, int h, uint8_t index) {
  Frame f;
  f.Width = w;
  f.Height = h;
  f.Pixels.assign(size_t(w) * size_t(h), index);
  return f;
}

// A 2-bit global table holds four entries, so kFour fills it exactly and indices 0..3 map to red,
// green, blue and white.
gifw::Builder FourColours(int w, int h) {
  gifw::Builder b(w, h, 2, kFour);
  b.TableBitsHint = 2;
  return b;
}

// The image lives on the heap so a Loaded can be returned by value while the decoded frames stay
// owned by one object.
struct Loaded {
  std::unique_ptr<hv::TGIFImage> Gif = std::make_unique<hv::TGIFImage>();
  bool Ok = false;
};

Loaded Load(const Bytes& data, bool scanning = false) {
  Loaded l;
  l.Ok = l.Gif->LoadBytes(data.data(), data.size(), scanning);
  return l;
}

// Only the low 24 bits are compared, because the surface may carry a fourth byte above the colour.
uint32_t Pixel(const hv::TFrame* f, int x, int y) { return f->FrameImage->GetSurface()->PixelRGB(x, y) & 0xFFFFFF; }
// A white mask pixel marks a transparent pixel, as the transparency tests below show.
bool MaskWhite(const hv::TFrame* f, int x, int y) { return f->FrameMask->GetSurface()->PixelRGB(x, y) == 0xFFFFFF; }

class GifImageTest : public ::testing::Test {
protected:
  // A 24-bit screen keeps the table colours unchanged; the 256-colour test switches the depth
  // itself.
  void SetUp() override { plat::SetScreenBitsForTesting(24); }
};

TEST_F(GifImageTest, FullLoadDecodesFramesIntoScreenBitmaps) {
  Frame f;
  f.Width = 3;
  f.Height = 2;
  f.Pixels = {0, 1, 2, 3, 2, 1};
  Loaded l = Load(FourColours(3, 2).Image(f).Finish());
  ASSERT_TRUE(l.Ok);
  hv::TGIFImage& g = *l.Gif;
  EXPECT_FALSE(g.Empty);
  EXPECT_FALSE(g.Animated);
  ASSERT_EQ(g.FrameCount, 1);
  const hv::TFrame* fr = g.Frames(1);
  ASSERT_EQ(fr->FrameImage->Width(), 3);
  ASSERT_EQ(fr->FrameImage->Height(), 2);
  // Row 0 holds indices 0,1,2 and row 1 holds 3,2,1, mapped through kFour.
  const uint32_t want[2][3] = {{kRed, kGreen, kBlue}, {kWhite, kBlue, kGreen}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(fr, x, y), want[y][x]) << x << "," << y;
  // An opaque frame gets no mask at all.
  EXPECT_EQ(fr->FrameMask, nullptr);
  // Frame 1 is composed onto the black composite.
  ASSERT_TRUE(g.CompositeImage.Exists());
  // Pixel (2,0) is index 2, blue, and is placed on the composite unchanged.
  EXPECT_EQ(plat::GetPixel(g.CompositeImage.Dc, 2, 0), plat::RGB(0, 0, 255));
  EXPECT_FALSE(g.CompositeMask.Exists());
}

TEST_F(GifImageTest, ScanDescribesFramesWithoutPixels) {
  Frame a = Solid(2, 2, 1), b = Solid(4, 1, 2);
  b.Control = true;
  b.Delay = 7;
  b.Disposal = 3;
  b.LocalBits = 1;
  b.LocalTable = Table({kWhite, kRed});
  b.Left = 1;
  b.Top = 5;
  Loaded l = Load(FourColours(2, 2).Image(a).Image(b).Finish(), true);
  ASSERT_TRUE(l.Ok);
  hv::TGIFImage& g = *l.Gif;
  ASSERT_EQ(g.FrameCount, 2);
  EXPECT_TRUE(g.Animated);
  const hv::TFrame* f2 = g.Frames(2);
  EXPECT_EQ(f2->FrameLeft, 1);
  EXPECT_EQ(f2->FrameTop, 5);
  EXPECT_EQ(f2->FrameWidth, 4);
  // The delay is stored in hundredths of a second and reported in milliseconds: 7 becomes 70.
  EXPECT_EQ(f2->DelayMs, 70);
  EXPECT_EQ(f2->Disposal, hv::TDisposal::Previous);
  EXPECT_TRUE(f2->HasLocalTable);
  EXPECT_EQ(f2->TableBits, 1);
  EXPECT_EQ(g.TableBits, 2);
  // Screen widened to the frame reaching beyond it.
  EXPECT_EQ(g.ScreenWidth, 5);
  EXPECT_EQ(g.ScreenHeight, 6);
  // Nothing decoded, nothing allocated.
  EXPECT_TRUE(g.Frames(1)->FrameImage->Empty());
  EXPECT_EQ(f2->SavedImage, nullptr);
  EXPECT_FALSE(g.CompositeImage.Exists());
  // The loaded bytes are not kept once loading ends.
  EXPECT_EQ(g.GifData->Size(), 0);
}

TEST_F(GifImageTest, GraphicControlAppliesToTheNextImageOnly) {
  Frame a = Solid(1, 1, 0), b = Solid(1, 1, 1);
  // Control(1, 12, true, 3) sets disposal 1, a 12-hundredths delay and transparent index 3, and
  // only frame b follows it.
  auto gif = FourColours(1, 1).Image(a).Control(1, 12, true, 3).Image(b).Image(a).Finish();
  for (bool scan : {true, false}) {
    Loaded l = Load(gif, scan);
    ASSERT_TRUE(l.Ok);
    ASSERT_EQ(l.Gif->FrameCount, 3);
    const hv::TFrame* f1 = l.Gif->Frames(1);
    const hv::TFrame* f2 = l.Gif->Frames(2);
    const hv::TFrame* f3 = l.Gif->Frames(3);
    EXPECT_EQ(f1->DelayMs, 0);
    EXPECT_EQ(f1->Disposal, hv::TDisposal::None);
    EXPECT_FALSE(f1->Transparent);
    EXPECT_EQ(f2->DelayMs, 120);
    EXPECT_EQ(f2->Disposal, hv::TDisposal::Keep);
    EXPECT_TRUE(f2->Transparent);
    EXPECT_EQ(f2->TransparentIndex, 3);
    EXPECT_FALSE(f3->Transparent);
    // One transparent frame is enough to flag the whole image.
    EXPECT_TRUE(l.Gif->HasTransparency);
  }
}

TEST_F(GifImageTest, DisposalCodesFourToSevenReadAsRestoreBackground) {
  const hv::TDisposal want[8] = {hv::TDisposal::None,       hv::TDisposal::Keep,       hv::TDisposal::Background,
                                 hv::TDisposal::Previous,   hv::TDisposal::Background, hv::TDisposal::Background,
                                 hv::TDisposal::Background, hv::TDisposal::Background};
  for (int code = 0; code < 8; ++code) {
    Loaded l = Load(FourColours(1, 1).Control(code, 0, false, 0).Image(Solid(1, 1, 0)).Finish());
    ASSERT_TRUE(l.Ok) << code;
    EXPECT_EQ(l.Gif->Frames(1)->Disposal, want[code]) << code;
    // Only disposal Previous needs a saved copy of the screen under the frame.
    EXPECT_EQ(l.Gif->Frames(1)->SavedImage != nullptr, code == 3) << code;
  }
}

TEST_F(GifImageTest, LoopCountFromTheNetscapeExtension) {
  struct Case {
    int Loops;  // -1: no extension
    int Want;
  };
  // Without the extension the animation plays once; 0 is kept as 0 and the 16-bit maximum passes
  // through unchanged.
  for (Case c : {Case{-1, 1}, Case{0, 0}, Case{3, 3}, Case{65535, 65535}}) {
    auto b = FourColours(1, 1);
    if (c.Loops >= 0) b.Netscape(c.Loops);
    Loaded l = Load(b.Image(Solid(1, 1, 0)).Image(Solid(1, 1, 1)).Finish(), true);
    ASSERT_TRUE(l.Ok);
    EXPECT_EQ(l.Gif->LoopCount, c.Want) << c.Loops;
    EXPECT_EQ(l.Gif->FrameCount, 2);
  }
}

TEST_F(GifImageTest, InterlacedImagesFillEveryRow) {
  // The heights cover every interlace pass count, including images too short to reach the later
  // passes.
  for (int h : {1, 2, 3, 5, 8, 9, 17}) {
    Frame f;
    f.Width = 2;
    f.Height = h;
    f.Interlaced = true;
    for (int y = 0; y < h; ++y) f.Pixels.insert(f.Pixels.end(), 2, uint8_t(y % 4));
    Loaded l = Load(FourColours(2, h).Image(f).Finish());
    ASSERT_TRUE(l.Ok) << h;
    const uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
    for (int y = 0; y < h; ++y) EXPECT_EQ(Pixel(l.Gif->Frames(1), 1, y), colours[y % 4]) << "height " << h << " row " << y;
  }
}

TEST_F(GifImageTest, AtMost256FramesAreKept) {
  auto b = FourColours(1, 1);
  // 300 frames are written; only the first 256 are kept.
  for (int i = 0; i < 300; ++i) b.Image(Solid(1, 1, uint8_t(i % 4)));
  Bytes gif = b.Finish();
  for (bool scan : {true, false}) {
    Loaded l = Load(gif, scan);
    ASSERT_TRUE(l.Ok);
    EXPECT_EQ(l.Gif->FrameCount, 256);
  }
}

TEST_F(GifImageTest, BlockStructureCases) {
  struct Case {
    const char* Name;
    Bytes Gif;
    bool Ok;
    int Frames;
  };
  const Bytes one = FourColours(1, 1).Image(Solid(1, 1, 2)).Unfinished();
  // Appends tail after the first image, then optionally a second image taken from a separate file,
  // and ends with the trailer byte 0x3B.
  auto then = [&](Bytes tail, bool withSecond) {
    Bytes b = one;
    b.insert(b.end(), tail.begin(), tail.end());
    if (withSecond) {
      Bytes second = gifw::Builder(1, 1, 2, kFour).Image(Solid(1, 1, 1)).Unfinished();
      // Skips that file's 6-byte header, 7-byte screen descriptor and 12-byte table of four
      // entries, keeping only its image block.
      b.insert(b.end(), second.begin() + 13 + 12, second.end());
    }
    b.push_back(0x3B);
    return b;
  };
  const Case cases[] = {
      {"other version", gifw::Builder(1, 1, 2, kFour, "00x").Image(Solid(1, 1, 0)).Finish(), true, 1},
      {"not a GIF", Bytes{'G', 'I', 'X', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false, 0},
      {"header only", Bytes{'G', 'I', 'F'}, false, 0},
      {"no image", FourColours(1, 1).Finish(), false, 0},
      {"stray byte ends the parse", then({0x42}, true), true, 1},
      {"unknown extension ends the parse", then({0x21, 0x99, 1, 0, 0}, true), true, 1},
      {"comment is skipped", then({0x21, 0xFE, 2, 'h', 'i', 0}, true), true, 2},
      {"plain text is skipped", then({0x21, 0x01, 3, 1, 2, 3, 2, 'x', 'y', 0}, true), true, 2},
      {"other application extension is skipped", then({0x21, 0xFF, 11, 'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P', 1, 7, 0}, true), true, 2},
      {"zero bytes after image data", then({0, 0, 0}, true), true, 2},
      {"cut inside an extension", then({0x21, 0xFE, 200, 'a'}, false), true, 1},
  };
  for (const Case& c : cases) {
    for (bool scan : {true, false}) {
      Loaded l = Load(c.Gif, scan);
      // A scan of a file with no frames still succeeds when it is longer than 13 bytes, as "no
      // image" is; a full load needs at least one frame.
      bool wantOk = c.Ok || (scan && c.Frames == 0 && c.Gif.size() > 13);
      EXPECT_EQ(l.Ok, wantOk) << c.Name << (scan ? " (scan)" : "");
      EXPECT_EQ(l.Gif->FrameCount, wantOk ? c.Frames : 0) << c.Name << (scan ? " (scan)" : "");
      // A failed load must leave the image empty and without a composite.
      if (!l.Ok) {
        EXPECT_TRUE(l.Gif->Empty);
        EXPECT_FALSE(l.Gif->CompositeImage.Exists());
      }
    }
  }
}

// Without a global table the builder is given no colours, so the frame's indices have nothing to
// map to.
TEST_F(GifImageTest, WithoutGlobalTableFramesOnItShowBlack) {
  gifw::Builder b(2, 1);
  Frame f = Solid(2, 1, 1);
  // Code size 2 is set by hand because an image with no table would otherwise have no size to
  // derive it from.
  f.MinCodeSize = 2;
  Loaded l = Load(b.Image(f).Finish());
  ASSERT_TRUE(l.Ok);
  for (uint8_t v : l.Gif->GlobalColorTable) ASSERT_EQ(v, 0);
  EXPECT_EQ(Pixel(l.Gif->Frames(1), 0, 0), 0u);
  EXPECT_EQ(Pixel(l.Gif->Frames(1), 1, 0), 0u);
}

TEST_F(GifImageTest, ValuesOutsideTheColourTableShowBlack) {
  // Two colours in the table, values 2 and 3 in the data.
  gifw::Builder b(4, 1, 1, Table({kWhite, kGreen}));
  Frame f;
  f.Width = 4;
  f.Height = 1;
  f.Pixels = {0, 1, 2, 3};
  // Code size 2 lets the data carry values 2 and 3, which a 1-bit table cannot hold.
  f.MinCodeSize = 2;
  Loaded l = Load(b.Image(f).Finish());
  ASSERT_TRUE(l.Ok);
  const hv::TFrame* fr = l.Gif->Frames(1);
  EXPECT_EQ(Pixel(fr, 0, 0), kWhite);
  EXPECT_EQ(Pixel(fr, 1, 0), kGreen);
  EXPECT_EQ(Pixel(fr, 2, 0), 0u);
  EXPECT_EQ(Pixel(fr, 3, 0), 0u);
}

TEST_F(GifImageTest, TransparentFramesGetAMaskAndBlackUnderIt) {
  Frame f;
  f.Width = 2;
  f.Height = 2;
  f.Pixels = {3, 0, 1, 3};
  f.Control = true;
  f.Transparent = true;
  // Index 3 sits at (0,0) and (1,1); those pixels get a white mask and black in the image.
  f.TransparentIndex = 3;
  Loaded l = Load(FourColours(2, 2).Image(f).Finish());
  ASSERT_TRUE(l.Ok);
  const hv::TFrame* fr = l.Gif->Frames(1);
  ASSERT_NE(fr->FrameMask, nullptr);
  EXPECT_TRUE(fr->FrameMask->Monochrome());
  EXPECT_TRUE(MaskWhite(fr, 0, 0));
  EXPECT_FALSE(MaskWhite(fr, 1, 0));
  EXPECT_FALSE(MaskWhite(fr, 0, 1));
  EXPECT_TRUE(MaskWhite(fr, 1, 1));
  EXPECT_EQ(Pixel(fr, 0, 0), 0u);
  EXPECT_EQ(Pixel(fr, 1, 0), kRed);
  EXPECT_EQ(Pixel(fr, 0, 1), kGreen);
  ASSERT_TRUE(l.Gif->CompositeMask.Exists());
  EXPECT_EQ(plat::GetPixel(l.Gif->CompositeMask.Dc, 0, 0), plat::RGB(255, 255, 255));
  EXPECT_EQ(plat::GetPixel(l.Gif->CompositeMask.Dc, 1, 0), plat::RGB(0, 0, 0));
  EXPECT_EQ(plat::GetPixel(l.Gif->CompositeImage.Dc, 1, 0), plat::RGB(255, 0, 0));
}

// Code sizes outside 2..11 reject the frame; the frames before it stay.
// The mask follows the pixels across rows wider than a byte of mask bits,
// also when the rows come pass by pass.
TEST_F(GifImageTest, TransparentPixelsAreMaskedWhereverTheirRowsComeInTheData) {
  // Ten pixels per row is wider than the eight mask bits of one byte.
  const int w = 10, h = 5;
  Bytes picture;  // top row first
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.push_back(uint8_t((x * 3 + y * 5) % 7 == 0 ? 3 : (x + y) % 3));
  for (bool interlaced : {false, true}) {
    Frame f;
    f.Width = w;
    f.Height = h;
    f.Interlaced = interlaced;
    f.Control = true;
    f.Transparent = true;
    f.TransparentIndex = 3;
    f.Pixels = picture;  // the builder writes interlaced rows pass by pass
    Loaded l = Load(FourColours(w, h).Image(f).Finish());
    ASSERT_TRUE(l.Ok);
    const hv::TFrame* fr = l.Gif->Frames(1);
    // Index 3 maps to 0 because transparent pixels are blacked out in the image.
    const uint32_t colours[4] = {kRed, kGreen, kBlue, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t v = picture[size_t(y * w + x)];
        EXPECT_EQ(MaskWhite(fr, x, y), v == 3) << x << "," << y << (interlaced ? " interlaced" : "");
        EXPECT_EQ(Pixel(fr, x, y), colours[v]) << x << "," << y << (interlaced ? " interlaced" : "");
      }
  }
}

TEST_F(GifImageTest, MinimumCodeSizeOutsideTheTablesRejectsTheFrame) {
  for (int m : {0, 1, 12, 13, 255}) {
    // Each pair is a code and its bit width; 1 << m is the clear code for code size m, written at
    // m + 1 bits, and m & 15 keeps the shift in range for 255.
    Bytes data = gifw::PackCodes({{1 << (m & 15), (m & 15) + 1}});
    Frame bad = Solid(2, 2, 0);
    bad.MinCodeSize = m;
    bad.RawData = &data;
    Bytes gif = FourColours(2, 2).Image(Solid(2, 2, 1)).Image(bad).Image(Solid(2, 2, 2)).Finish();
    for (bool scan : {true, false}) {
      Loaded l = Load(gif, scan);
      ASSERT_TRUE(l.Ok) << m;
      // The bad middle frame stops the parse, so only the frame before it remains.
      EXPECT_EQ(l.Gif->FrameCount, 1) << m << (scan ? " scan" : "");
    }
    // With no frame before it, the bad frame leaves nothing, and the load fails.
    Loaded alone = Load(FourColours(2, 2).Image(bad).Finish());
    EXPECT_FALSE(alone.Ok) << m;
  }
  for (int m : {2, 8, 11}) {
    Frame f = Solid(2, 2, 1);
    f.MinCodeSize = m;
    Loaded l = Load(FourColours(2, 2).Image(f).Finish());
    ASSERT_TRUE(l.Ok) << m;
    // Index 1 must still decode to green at the smallest, a middle and the largest accepted code
    // size.
    EXPECT_EQ(Pixel(l.Gif->Frames(1), 1, 1), kGreen) << m;
  }
}

TEST_F(GifImageTest, DamagedImageDataKeepsWhatWasDecodedAndTheRestIsBlack) {
  struct Case {
    const char* Name;
    // With code size 2, code 4 is clear, 5 is end, and new entries start at 6.
    std::vector<std::pair<int, int>> Codes;  // m = 2 on a 3 x 2 frame
    std::vector<uint32_t> Want;
  };
  const Case cases[] = {
      {"data ends early", {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}}, {kGreen, kBlue, kWhite, kRed, 0, 0}},
      {"first code above the table", {{4, 3}, {3, 3}, {4, 3}, {7, 3}, {1, 3}}, {kWhite, 0, 0, 0, 0, 0}},
      {"cyclic table", {{4, 3}, {0, 3}, {7, 3}, {6, 3}, {7, 4}}, {kRed, kRed, kRed, kRed, kRed, 0}},
      {"extra pixels dropped", {{4, 3}, {2, 3}, {6, 3}, {7, 3}, {5, 4}}, {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}},
  };
  for (const Case& c : cases) {
    Bytes data = gifw::PackCodes(c.Codes);
    Frame f = Solid(3, 2, 0);
    f.MinCodeSize = 2;
    f.RawData = &data;
    Bytes gif = FourColours(3, 2).Image(f).Image(Solid(3, 2, 1)).Finish();
    Loaded l = Load(gif);
    ASSERT_TRUE(l.Ok) << c.Name;
    // Damage in one frame's data must not stop the following frame from being read.
    ASSERT_EQ(l.Gif->FrameCount, 2) << c.Name << ": the next frame follows";
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Pixel(l.Gif->Frames(1), i % 3, i / 3), c.Want[size_t(i)]) << c.Name << " " << i;
  }
}

TEST_F(GifImageTest, ShortExtensionBlocksAreReadOnlyAsFarAsTheyGo) {
  // A graphic control block of 2 bytes: packed (transparent, keep) and the
  // low delay byte; no index, no high delay byte.
  Bytes shortControl = {0x21, 0xF9, 2, 0x05, 9, 0};
  // NETSCAPE with a one-byte sub-block, and one with a short identifier.
  Bytes shortLoop = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 1, 1, 0};
  Bytes shortId = {0x21, 0xFF, 3, 'N', 'E', 'T', 3, 1, 7, 0, 0};
  Bytes emptyControl = {0x21, 0xF9, 0};
  for (const Bytes* ext : {&shortControl, &shortLoop, &shortId, &emptyControl}) {
    Bytes gif = FourColours(1, 1).Raw(*ext).Image(Solid(1, 1, 2)).Image(Solid(1, 1, 1)).Finish();
    Loaded l = Load(gif);
    ASSERT_TRUE(l.Ok);
    EXPECT_EQ(l.Gif->FrameCount, 2);
    // A NETSCAPE block too short to carry a loop count leaves the default of one play.
    EXPECT_EQ(l.Gif->LoopCount, 1);
    const hv::TFrame* f = l.Gif->Frames(1);
    if (ext == &shortControl) {
      EXPECT_TRUE(f->Transparent);
      EXPECT_EQ(f->Disposal, hv::TDisposal::Keep);
      EXPECT_EQ(f->DelayMs, 90);
      // The missing index byte leaves the index at 0.
      EXPECT_EQ(f->TransparentIndex, 0);
    } else {
      // The identifier-only and empty blocks must not mark the frame as transparent.
      EXPECT_FALSE(f->Transparent);
    }
  }
}

TEST_F(GifImageTest, OversizedPicturesFailAsAWhole) {
  struct Case {
    const char* Name;
    int ScreenW, ScreenH, FrameW, FrameH, Frames, Left;
    bool Ok;
    bool Transparent = false;
    int Disposal = 0;
  };
  const Case cases[] = {
      {"frame wider than the limit", 1, 1, hv::kMaxGifSide + 1, 1, 1, 0, false},
      {"frame at the side limit", 1, 1, hv::kMaxGifSide, 1, 1, 0, true},
      {"frame of 65535 x 65535", 1, 1, 65535, 65535, 1, 0, false},
      {"logical screen beyond the limit", 65535, 2, 1, 1, 1, 0, false},
      {"frame placed beyond the limit", 1, 1, 1, 1, 1, 60000, false},
      {"too many large frames", 1024, 1024, 1024, 1024, 80, 0, false},
      {"many frames within the budget", 256, 256, 256, 256, 8, 0, true},
      // The composite mask is as large as the composite image: a tiny
      // transparent frame on a screen that alone fills the budget.
      {"transparent pixel on a screen of the budget", 16384, 4096, 1, 1, 1, 0, false, true},
      // Saved copies keep a mask beside the image, and decoding needs a buffer.
      {"saved frames with their masks beyond the budget", 2048, 2048, 2048, 2048, 7, 0, false, false, 3},
      {"saved frames with their masks within the budget", 2048, 2048, 2048, 2048, 6, 0, true, false, 3},
  };
  for (const Case& c : cases) {
    // The image data holds just a clear and an end code: decoding would be
    // cheap, only the allocation counts.
    Bytes data = gifw::PackCodes({{4, 3}, {5, 3}});
    Frame f = Solid(1, 1, 0);
    f.Width = c.FrameW;
    f.Height = c.FrameH;
    f.Left = c.Left;
    // A control block is written only when there is transparency or a disposal to carry.
    f.Control = c.Transparent || c.Disposal != 0;
    f.Transparent = c.Transparent;
    f.Disposal = c.Disposal;
    f.MinCodeSize = 2;
    f.RawData = &data;
    auto b = FourColours(c.ScreenW, c.ScreenH);
    for (int i = 0; i < c.Frames; ++i) b.Image(f);
    Bytes gif = b.Finish();
    for (bool scan : {true, false}) {
      Loaded l = Load(gif, scan);
      EXPECT_EQ(l.Ok, c.Ok) << c.Name << (scan ? " (scan)" : "");
      if (!l.Ok) {
        // Oversize rejects the whole file, not just the frames past the budget.
        EXPECT_EQ(l.Gif->FrameCount, 0) << c.Name;
      }
    }
  }
}

TEST_F(GifImageTest, EveryCutOfAFileLoadsOrFailsCleanly) {
  Frame a;
  a.Width = 5;
  a.Height = 4;
  for (int i = 0; i < 20; ++i) a.Pixels.push_back(uint8_t(i * 7 % 4));
  Frame b = a;
  b.Interlaced = true;
  b.Control = true;
  b.Transparent = true;
  b.TransparentIndex = 2;
  b.LocalBits = 2;
  b.LocalTable = Table({kBlue, kWhite, kRed, kGreen});
  Bytes gif = FourColours(5, 4).Netscape(0).Comment("cut me").Image(a).Image(b).Finish();
  // Every prefix length from 0 to the full size is tried; any cut may fail, but a cut that fully
  // loads must also scan and give the same frame count.
  for (size_t n = 0; n <= gif.size(); ++n) {
    Bytes cut(gif.begin(), gif.begin() + long(n));
    Loaded scan = Load(cut, true);
    Loaded full = Load(cut, false);
    if (full.Ok) {
      EXPECT_TRUE(scan.Ok) << n;
      EXPECT_EQ(full.Gif->FrameCount, scan.Gif->FrameCount) << n;
      EXPECT_GE(full.Gif->FrameCount, 1);
    }
  }
  // The uncut file must still give both frames.
  EXPECT_EQ(Load(gif).Gif->FrameCount, 2);
}

TEST_F(GifImageTest, FailedLoadReleasesEverything) {
  Loaded l = Load(FourColours(2, 2).Image(Solid(2, 2, 1)).Finish());
  ASSERT_TRUE(l.Ok);
  // Flag byte 0x80 announces a global table, but the bytes end before it.
  Bytes junk = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80};  // cut global table
  EXPECT_FALSE(l.Gif->LoadBytes(junk.data(), junk.size(), false));
  // A failed reload discards the frames of the earlier successful load.
  EXPECT_TRUE(l.Gif->Empty);
  EXPECT_EQ(l.Gif->FrameCount, 0);
  EXPECT_FALSE(l.Gif->CompositeImage.Exists());
  EXPECT_EQ(l.Gif->GifData->Size(), 0);
}

TEST_F(GifImageTest, OnA256ColourScreenFramesTakeTheNearestViewerColours) {
  // The 8-bit screen set up by at8 must come with a viewer palette for the frames to be mapped to.
  ScreenPaletteAt at8(8);
  ASSERT_NE(hv::ViewerPalette, nullptr);
  const uint32_t odd = 0x0AC81E;  // (10, 200, 30): no entry of its own
  gifw::Builder b(4, 1, 2, Table({kRed, odd, kBlue}));
  Frame f;
  f.Width = 4;
  f.Height = 1;
  f.Pixels = {0, 1, 2, 3};  // 3: beyond the three colours given, but inside the 4-entry table
  f.MinCodeSize = 2;
  Loaded l = Load(b.Image(f).Finish());
  ASSERT_TRUE(l.Ok);
  // Looks up the palette entry the platform calls nearest to rgb and returns its colour as
  // 0xRRGGBB.
  auto nearest = [](uint32_t rgb) {
    plat::PALETTEENTRY e[256];
    plat::GetPaletteEntries(hv::ViewerPalette, 0, 256, e);
    plat::UINT i = plat::GetNearestPaletteIndex(hv::ViewerPalette, plat::RGB(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)));
    return (uint32_t(e[i].peRed) << 16) | (uint32_t(e[i].peGreen) << 8) | e[i].peBlue;
  };
  const hv::TFrame* fr = l.Gif->Frames(1);
  EXPECT_EQ(Pixel(fr, 0, 0), nearest(kRed));
  EXPECT_EQ(Pixel(fr, 1, 0), nearest(odd));
  // The odd colour has no exact entry, so it must actually change.
  EXPECT_NE(Pixel(fr, 1, 0), odd);
  EXPECT_EQ(Pixel(fr, 2, 0), nearest(kBlue));
  // The table's fourth entry is zero-filled, so index 3 maps to the colour nearest black.
  EXPECT_EQ(Pixel(fr, 3, 0), nearest(0));  // the table's fourth entry is zero
}

TEST_F(GifImageTest, FrameCopiesKeepDescriptionPicturesAndMasks) {
  Frame f;
  f.Width = 2;
  f.Height = 1;
  f.Pixels = {1, 3};
  f.Control = true;
  f.Disposal = 3;
  f.Delay = 4;
  f.Transparent = true;
  f.TransparentIndex = 3;
  f.Left = 1;
  Loaded l = Load(FourColours(3, 1).Image(f).Finish());
  ASSERT_TRUE(l.Ok);
  const hv::TFrame* src = l.Gif->Frames(1);
  hv::TGIFImage owner;
  // The copy is tied to another owner image.
  hv::TFrame copy(*src, &owner);
  EXPECT_EQ(copy.OwnerImage, &owner);
  EXPECT_EQ(copy.FrameLeft, 1);
  EXPECT_EQ(copy.DelayMs, 40);
  EXPECT_EQ(copy.Disposal, hv::TDisposal::Previous);
  EXPECT_TRUE(copy.Transparent);
  EXPECT_EQ(copy.TransparentIndex, 3);
  // The copy carries no colour table pointer.
  EXPECT_EQ(copy.ColorTable, nullptr);
  EXPECT_EQ(Pixel(&copy, 0, 0), kGreen);
  ASSERT_NE(copy.FrameMask, nullptr);
  // The copy gets its own mask bitmap, not a shared pointer to the source's.
  EXPECT_NE(copy.FrameMask, src->FrameMask);
  EXPECT_TRUE(MaskWhite(&copy, 1, 0));
  // Disposal 3 (Previous) means the copy also needs saved image and mask buffers.
  ASSERT_NE(copy.SavedImage, nullptr);
  ASSERT_NE(copy.SavedMask, nullptr);
}

// A stream that says it holds bytes but cannot give them.
class TBrokenStream : public plat::TStream {
public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t) override { return 0; }
  // Seeking to the end reports 100 bytes, so the stream claims a size while each read returns
  // nothing.
  int64_t Seek(int64_t offset, int origin) override { return origin == plat::soFromEnd ? 100 : 0; }
};

TEST_F(GifImageTest, StreamAndFileLoaders) {
  Bytes gif = FourColours(2, 1).Image(Solid(2, 1, 2)).Image(Solid(2, 1, 1)).Finish();
  plat::TMemoryStream stream;
  stream.WriteBuffer(gif.data(), int64_t(gif.size()));
  hv::TGIFImage g;
  // Scanning fills the frame descriptions but leaves the bitmaps empty.
  ASSERT_TRUE(g.ScanStream(stream));
  EXPECT_EQ(g.FrameCount, 2);
  EXPECT_TRUE(g.Frames(1)->FrameImage->Empty());
  // The same stream, already read by the scan, is loaded again and must still decode fully.
  ASSERT_TRUE(g.LoadStream(stream));
  EXPECT_EQ(Pixel(g.Frames(1), 1, 0), kBlue);
  EXPECT_EQ(g.GifData->Size(), 0);

  TBrokenStream broken;
  EXPECT_FALSE(g.LoadStream(broken));
  EXPECT_TRUE(g.Empty);
  // The full loader returns false on the unreadable stream, but the scanner lets the read error
  // escape.
  EXPECT_THROW(g.ScanStream(broken), plat::EReadError);
  EXPECT_FALSE(g.LoadFile("Z:\\nowhere\\missing.gif"));
  EXPECT_FALSE(g.ScanFile("Z:\\nowhere\\missing.gif"));
  EXPECT_EQ(g.FrameCount, 0);

  // A real file, through the drive map.
  std::string host = (std::filesystem::temp_directory_path() / ("gif_loader_" + std::to_string(::getpid()) + ".gif")).string();
  {
    std::ofstream out(host, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
  }
  // The loaders take Windows paths, so the host path is mapped through the drive map first.
  plat::PathResult path = plat::WindowsPath(host);
  ASSERT_TRUE(path) << host;
  const std::string& windows = path.path;
  EXPECT_TRUE(g.ScanFile(windows));
  EXPECT_TRUE(g.LoadFile(windows));
  EXPECT_EQ(g.FrameCount, 2);
  // The temporary file is removed only when the test reaches this point.
  std::filesystem::remove(host);
}

}  // namespace

// A still picture that covers its screen is shown by its own bitmap; a frame
// that leaves part of the screen, or a second frame, needs a composite of its
// own. Either way the composite shows what composing on black gives, and a
// reload or release leaves nothing pointing at freed frames.
TEST_F(GifImageTest, StillPictureIsItsOwnCompositeOnlyWhenItCoversTheScreen) {
  struct Case {
    const char* Name;
    int ScreenW, ScreenH, Left, Frames;
    // Shared means the composite is expected to be the first frame's own bitmap rather than a
    // separate copy.
    bool Transparent, Shared;
  };
  const Case cases[] = {
      {"covering still", 3, 2, 0, 1, false, true},
      {"covering still with a transparent pixel", 3, 2, 0, 1, true, true},
      {"still on a wider screen", 5, 2, 0, 1, false, false},
      {"still moved right", 4, 2, 1, 1, false, false},
      {"two frames", 3, 2, 0, 2, false, false},
  };
  for (const Case& c : cases) {
    Frame f;
    f.Width = 3;
    f.Height = 2;
    f.Left = c.Left;
    f.Pixels = {0, 1, 2, 3, 2, 1};
    f.Control = c.Transparent;
    f.Transparent = c.Transparent;
    f.TransparentIndex = 3;
    auto b = FourColours(c.ScreenW, c.ScreenH);
    for (int i = 0; i < c.Frames; ++i) b.Image(f);
    const Bytes gif = b.Finish();
    Loaded l = Load(gif);
    ASSERT_TRUE(l.Ok) << c.Name;
    hv::TGIFImage& g = *l.Gif;
    // Sharing happens only for a single frame at the origin that covers the whole screen, as the
    // cases set out.
    EXPECT_EQ(g.CompositeImage.Bitmap == g.Frames(1)->FrameImage->Handle(), c.Shared) << c.Name;
    const uint32_t want[2][3] = {{kRed, kGreen, kBlue}, {0, kBlue, kGreen}};  // transparent or white at (0, 1)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        uint32_t expect = want[y][x];
        // Without transparency, index 3 at (0,1) shows white instead of black.
        if (y == 1 && x == 0 && !c.Transparent) expect = kWhite;
        // Composite coordinates are shifted by the frame's left offset.
        EXPECT_EQ(plat::GetPixel(g.CompositeImage.Dc, x + c.Left, y), plat::RGB(expect >> 16, (expect >> 8) & 0xFF, expect & 0xFF))
            << c.Name << " at " << x << "," << y;
      }
    if (c.Transparent) {
      ASSERT_TRUE(g.CompositeMask.Exists()) << c.Name;
      EXPECT_EQ(plat::GetPixel(g.CompositeMask.Dc, 0, 1), plat::RGB(255, 255, 255)) << c.Name;
      EXPECT_EQ(plat::GetPixel(g.CompositeMask.Dc, 1, 1), plat::RGB(0, 0, 0)) << c.Name;
    }
    // Loading again over the same object, then releasing it.
    EXPECT_TRUE(g.LoadBytes(gif.data(), gif.size(), false)) << c.Name;
    // After the reload, the top-left pixel of the frame is red again, so the composite must not
    // point at the freed frames of the first load.
    EXPECT_EQ(plat::GetPixel(g.CompositeImage.Dc, c.Left, 0), plat::RGB(255, 0, 0)) << c.Name;
    g.ReleaseAll();
    EXPECT_FALSE(g.CompositeImage.Exists()) << c.Name;
  }
}
