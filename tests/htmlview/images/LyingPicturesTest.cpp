// Pictures whose headers claim more than their bytes can hold cost no more
// than those bytes: RLE BMPs that end early or move over what they never
// paint, JPEGs cut and closed with an end-of-image marker. Memory is
// counted through the allocator, every allocation of the load included.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DamagedPictures.h"
#include "htmlview/images/ImageLoad.h"
#include "htmlview/images/JpegDecoder.h"
#include "htmlview/images/PictureLoad.h"
#include "htmlview/images/ScreenPaletteAt.h"
#include "platform/gfx/Bitmap.h"
#include "support/AllocationMeter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testmem::AllocationMeter;

// What loading any picture may take beyond its decoded pixels: libjpeg's
// tables and the loaders' bookkeeping.
constexpr int64_t kFixedCost = 512 << 10;

// Loads Data every way a document does (as a stream, as a file named .bmp,
// and through the document's picture loading), each giving Expect.
void LoadEveryWay(const Bytes& data, bool expectPicture) {
  hv::TTransparency t = hv::TTransparency::None;
  std::unique_ptr<plat::TBitmap> mask;
  EXPECT_EQ(hv::LoadStreamBytes(data.data(), data.size(), t, mask) != nullptr, expectPicture) << "stream";
  t = hv::TTransparency::BottomLeft;
  EXPECT_EQ(hv::LoadImageBytes(data.data(), data.size(), ".bmp", t, mask) != nullptr, expectPicture) << "file";
  t = hv::TTransparency::None;
  EXPECT_EQ(hv::LoadPicture(data.data(), data.size(), hv::TPictureSource{}, INT64_MAX, t, mask) != nullptr,
            expectPicture)
      << "document";
}

TEST(LyingPictures, EachShapeLoadsAsTheErrorPictureWithinABoundOnExtraMemory) {
  if (!AllocationMeter::Available()) GTEST_SKIP() << "allocations are counted in sanitized builds only";
  struct Case {
    const char* name;
    Bytes data;
  };
  const Case cases[] = {
      {"RLE8 of 8192 x 8192 ending early", damaged::RleEndingEarly(8)},
      {"RLE4 of 8192 x 8192 ending early", damaged::RleEndingEarly(4)},
      {"RLE8 of 8192 x 8192 made of moves", damaged::RleOfMoves(8)},
      {"RLE4 of 8192 x 8192 made of moves", damaged::RleOfMoves(4)},
      {"baseline JPEG of 6400 x 6400 cut and closed", damaged::JpegClaimingMoreCutWithEndMarker(false)},
      {"progressive JPEG of 6400 x 6400 cut and closed", damaged::JpegClaimingMoreCutWithEndMarker(true)},
  };
  EXPECT_EQ(damaged::RleEndingEarly(8).size(), 120u);
  for (int bits : {24, 8}) {
    ScreenPaletteAt screen(bits);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(bits) + " bits");
      AllocationMeter meter;
      LoadEveryWay(c.data, false);
      // Not even one row of the claimed picture is worth its memory.
      EXPECT_LE(meter.PeakBytes(), kFixedCost + 64 * int64_t(c.data.size()));
    }
  }
}

TEST(LyingPictures, DamageLibjpegWarnsOfIsDamageWhateverTheMarkerAtTheEnd) {
  // Real sizes, so the bytes could hold them: the cut shows only while
  // decoding (libjpeg's premature end of a data segment).
  ScreenPaletteAt screen(24);
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const Bytes whole = damaged::NoiseJpeg(64, 64, progressive);
    LoadEveryWay(whole, true);
    LoadEveryWay(damaged::CutWithEndMarker(whole), false);
  }
}

// Random RLE code streams: runs, absolute runs, moves, line ends, ends.
Bytes RandomRleCodes(std::mt19937& random, int bits) {
  Bytes codes;
  const int count = 1 + int(random() % 60);
  for (int i = 0; i < count; ++i) {
    switch (random() % 6) {
      case 0:
      case 1: codes.insert(codes.end(), {uint8_t(1 + random() % 255), uint8_t(random())}); break;
      case 2: {
        const uint8_t n = uint8_t(3 + random() % 40);
        codes.insert(codes.end(), {0, n});
        const size_t bytes = bits == 8 ? n : (n + 1) / 2;
        for (size_t k = 0; k < bytes + (bytes & 1); ++k) codes.push_back(uint8_t(random()));
        break;
      }
      case 3: codes.insert(codes.end(), {0, 2, uint8_t(random()), uint8_t(random())}); break;
      case 4: codes.insert(codes.end(), {0, 0}); break;
      default: if (random() % 4 == 0) codes.insert(codes.end(), {0, 1}); break;
    }
  }
  return codes;
}

TEST(LyingPictures, RandomRleCostsNoMoreThanItsCodesCanPaint) {
  if (!AllocationMeter::Available()) GTEST_SKIP() << "allocations are counted in sanitized builds only";
  // Whatever size a stream of codes claims, its load holds at most a few
  // bytes (index, picture, screen copy, mask) for each pixel the codes could
  // paint: 255 per two bytes.
  ScreenPaletteAt screen(24);
  std::mt19937 random(8);
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    const int bits = random() % 2 ? 8 : 4;
    const Bytes codes = RandomRleCodes(random, bits);
    const int w = 1 + int(random() % (random() % 3 ? 64 : 8192));
    const int h = 1 + int(random() % (random() % 3 ? 64 : 8192));
    const Bytes file = damaged::RleBmp(bits, w, h, codes);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(w) + " x " + std::to_string(h));
    AllocationMeter meter;
    hv::TTransparency t = hv::TTransparency::BottomLeft;
    std::unique_ptr<plat::TBitmap> mask;
    std::unique_ptr<plat::TBitmap> picture = hv::LoadStreamBytes(file.data(), file.size(), t, mask);
    const int64_t paintable = 128 * int64_t(codes.size());
    EXPECT_LE(meter.PeakBytes(), kFixedCost + 16 * paintable);
    if (picture) {
      ++loaded;
      EXPECT_EQ(picture->Width(), w);
      EXPECT_EQ(picture->Height(), h);
      EXPECT_LE(int64_t(w) * h, paintable);
    }
  }
  // Honest small pictures among them still load.
  EXPECT_GT(loaded, 0);
}

}  // namespace
