/*
 * Tests the tiling and transparent-drawing helpers by painting into a target filled with a marker
 * colour and reading every pixel back. TileBitmap starts the pattern at the rectangle's corner and
 * TileBitmapAligned starts it at the canvas origin, so two aligned calls side by side meet without
 * a seam. Both draw nothing for an empty or null bitmap or for an empty rectangle. DrawTransparent
 * takes its key from the glyph's bottom-left pixel and fixes it on the glyph, while
 * DrawTransparentKey uses the key it is given.
 */
#include "controls/DrawMan.h"

#include <gtest/gtest.h>

#include "PixelHelpers.h"

namespace ctl {
namespace {

using test::MakeBitmap;
using test::MakePattern;
using test::PatternAt;
using test::Pixel;

constexpr plat::TColor kMarker = 0x123456;

// Every pixel inside r shows the pattern at source(x, y); every pixel outside keeps the marker.
template <class Source>
void ExpectTiles(plat::TBitmap& target, const plat::TRect& r, Source source) {
  // Walks the whole target, not only r, so a pixel drawn past r fails too; the first mismatch ends
  // the helper and reports its x,y.
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      plat::TColor expected = r.Contains(plat::Point(x, y)) ? source(x, y) : kMarker;
      ASSERT_EQ(Pixel(target, x, y), expected) << x << "," << y;
    }
}

TEST(DrawMan, TileBitmapStartsThePatternAtTheRectangle) {
  auto pattern = MakePattern(8, 8);
  struct Case {
    plat::TRect r;
  };
  // For Rect(5, 0, 21, 16), target pixel x = 13 must show pattern column (13 - 5) % 8 = 0, the
  // pattern's first column.
  const Case cases[] = {{plat::Rect(0, 0, 20, 20)}, {plat::Rect(5, 0, 21, 16)}, {plat::Rect(3, 2, 4, 3)}};
  for (const Case& c : cases) {
    auto target = MakeBitmap(24, 24, kMarker);
    TileBitmap(target->Canvas(), pattern.get(), c.r);
    ExpectTiles(*target, c.r, [&](int x, int y) {
      return PatternAt((x - c.r.left) % 8, (y - c.r.top) % 8);
    });
  }
}

TEST(DrawMan, TileBitmapAlignedFollowsTheCanvasOrigin) {
  auto pattern = MakePattern(8, 8);
  const plat::TRect rects[] = {plat::Rect(5, 0, 20, 8), plat::Rect(3, 11, 23, 24), plat::Rect(0, 0, 24, 24)};
  for (const plat::TRect& r : rects) {
    auto target = MakeBitmap(24, 24, kMarker);
    TileBitmapAligned(target->Canvas(), pattern.get(), r);
    ExpectTiles(*target, r, [](int x, int y) { return PatternAt(x % 8, y % 8); });
  }
}

TEST(DrawMan, TwoAlignedAreasJoinWithoutASeam) {
  auto pattern = MakePattern(8, 8);
  auto whole = MakeBitmap(24, 24, kMarker);
  auto parts = MakeBitmap(24, 24, kMarker);
  TileBitmapAligned(whole->Canvas(), pattern.get(), plat::Rect(0, 0, 24, 24));
  TileBitmapAligned(parts->Canvas(), pattern.get(), plat::Rect(0, 0, 13, 24));
  // The split at 13 is not a multiple of 8, so the second call only matches the single fill if its
  // phase comes from the canvas origin.
  TileBitmapAligned(parts->Canvas(), pattern.get(), plat::Rect(13, 0, 24, 24));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(Pixel(*whole, x, y), Pixel(*parts, x, y));
}

TEST(DrawMan, NegativeCoordinatesStayInsideThePicture) {
  // Left of and above the origin the pattern continues backwards instead of reading
  // outside the picture.
  auto pattern = MakePattern(8, 8);
  auto target = MakeBitmap(24, 24, kMarker);
  TileBitmapAligned(target->Canvas(), pattern.get(), plat::Rect(-3, -5, 10, 10));
  // Only the part inside the canvas can be checked; pixel (0, 0) shows pattern cell (0, 0), as if
  // tiling began at the origin and ran backwards from there.
  ExpectTiles(*target, plat::Rect(0, 0, 10, 10), [](int x, int y) { return PatternAt(x % 8, y % 8); });
}

TEST(DrawMan, EmptyBitmapOrRectangleDrawsNothing) {
  plat::TBitmap empty;
  auto narrow = MakeBitmap(0, 8, 0);
  auto pattern = MakePattern(8, 8);
  auto target = MakeBitmap(16, 16, kMarker);
  TileBitmap(target->Canvas(), &empty, plat::Rect(0, 0, 16, 16));
  TileBitmapAligned(target->Canvas(), narrow.get(), plat::Rect(0, 0, 16, 16));
  TileBitmap(target->Canvas(), pattern.get(), plat::Rect(4, 4, 4, 12));
  TileBitmapAligned(target->Canvas(), pattern.get(), plat::Rect(4, 4, 12, 4));
  TileBitmap(target->Canvas(), nullptr, plat::Rect(0, 0, 16, 16));
  ExpectTiles(*target, plat::Rect(0, 0, 0, 0), [](int, int) { return kMarker; });
}

TEST(DrawMan, DrawTransparentLeavesOutTheBottomLeftColour) {
  // The glyph's bottom-left pixel (0, 3) keeps this fill colour, so the fill becomes the key.
  auto glyph = MakeBitmap(4, 4, 0xFF00FF);  // key: the bottom-left pixel
  glyph->Canvas().SetPixels(1, 1, 0x0000FF);
  glyph->Canvas().SetPixels(2, 2, 0x00FF00);
  auto target = MakeBitmap(8, 8, kMarker);
  DrawTransparent(target->Canvas(), glyph.get(), 3, 2);
  // Drawn at (3, 2), glyph pixel (1, 1) lands on (4, 3); glyph pixels (0, 0) and (3, 3) are key
  // pixels, so target pixels (3, 2) and (6, 5) keep the marker.
  EXPECT_EQ(Pixel(*target, 4, 3), 0x0000FF);
  EXPECT_EQ(Pixel(*target, 5, 4), 0x00FF00);
  EXPECT_EQ(Pixel(*target, 3, 2), kMarker);
  EXPECT_EQ(Pixel(*target, 6, 5), kMarker);
  // A later change of the corner pixel must not change the key any more.
  EXPECT_TRUE(glyph->Transparent());
  EXPECT_EQ(glyph->TransparentMode(), plat::tmFixed);
  EXPECT_EQ(glyph->TransparentColor(), 0xFF00FF);
}

TEST(DrawMan, DrawTransparentKeyUsesTheGivenKey) {
  auto glyph = MakeBitmap(2, 1, 0x0000FF);
  glyph->Canvas().SetPixels(1, 0, 0x00FF00);
  auto target = MakeBitmap(4, 4, kMarker);
  DrawTransparentKey(target->Canvas(), glyph.get(), 0, 0, 0x00FF00);
  // The bottom-left pixel (0, 0) is blue and is drawn, so the given key replaces the corner rule.
  EXPECT_EQ(Pixel(*target, 0, 0), 0x0000FF);
  EXPECT_EQ(Pixel(*target, 1, 0), kMarker);
  EXPECT_EQ(glyph->TransparentColor(), 0x00FF00);
}

}  // namespace
}  // namespace ctl
