// Tiling, gradients and backgrounds with co-ordinates and line sizes at the ends
// of the int range: the visible pixels come out as for ordinary values, and the
// arithmetic behind them never overflows (the sanitizer build aborts on that).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "PixelHelpers.h"
#include "controls/Backgnd.h"
#include "controls/DrawMan.h"
#include "controls/Gradient.h"

namespace ctl {
namespace {

using test::MakeBitmap;
using test::MakePattern;
using test::PatternAt;
using test::Pixel;

// Fill colour for pixels outside the painted rectangle; every check compares against it.
constexpr plat::TColor kPaper = 0x123456;
constexpr int kW = 40, kH = 30;

// Gives a remainder in 0..m-1 even for negative v. It works in int64_t so that x - ox, with ox
// near INT_MIN, cannot overflow. For v = -7 and m = 3: -7 % 3 = -1, then (-1 + 3) % 3 = 2.
int64_t FloorMod(int64_t v, int64_t m) { return ((v % m) + m) % m; }

struct TileCase {
  const char* what;
  plat::TRect rect;
};

// Every rectangle but the last is wider or taller than an int can hold; INT_MIN..INT_MAX alone
// covers 2^32 - 1 values.
const TileCase kTileCases[] = {
    {"the whole int range", plat::Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)},
    {"from far left to inside", plat::Rect(INT_MIN + 3, -5, 20, INT_MAX)},
    {"from inside to far right", plat::Rect(10, 5, INT_MAX, 25)},
    {"wide and far below", plat::Rect(INT_MIN, INT_MAX - 10, INT_MAX, INT_MAX)},
    {"ordinary", plat::Rect(-7, -3, 33, 27)},
};

// Uses comparisons only, so no width or height is ever computed; right and bottom are excluded.
bool Inside(const plat::TRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(ExtremeValues, TiledRectanglesOfAnyWidthShowTheirPattern) {
  const int bw = 3, bh = 2;
  auto tile = MakePattern(bw, bh);
  for (bool aligned : {false, true}) {
    for (const TileCase& c : kTileCases) {
      SCOPED_TRACE(std::string(c.what) + (aligned ? ", aligned" : ", from the corner"));
      auto canvas = MakeBitmap(kW, kH, kPaper);
      if (aligned)
        TileBitmapAligned(canvas->Canvas(), tile.get(), c.rect);
      else
        TileBitmap(canvas->Canvas(), tile.get(), c.rect);
      // Wrong pixels are counted rather than asserted one by one, so a failing case reports one
      // number instead of up to 1200 messages.
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          plat::TColor want = kPaper;
          if (Inside(c.rect, x, y)) {
            // From the corner, the phase is measured from rect.left and rect.top. For "from far
            // left to inside", x = 0 gives 0 - (INT_MIN + 3) = 2147483645, and 2147483645 mod 3 =
            // 2.
            const int64_t ox = aligned ? 0 : c.rect.left, oy = aligned ? 0 : c.rect.top;
            want = PatternAt(int(FloorMod(x - ox, bw)), int(FloorMod(y - oy, bh)));
          }
          wrong += Pixel(*canvas, x, y) != want;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(ExtremeValues, HugeLineSizesPaintOneBandOfTheFirstColour) {
  const plat::TColor colors[5] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000};
  struct Case {
    TGradientStyle style;
    TDirection direction;
  };
  const Case styles[] = {
      {gsLine, diHorizonal}, {gsLine, diVertical}, {gsRect, diHorizonal}, {gsEllipse, diHorizonal},
      {gsCustomRect, diHorizonal},
  };
  // INT_MAX and its neighbours catch overflow wherever a band end is computed as start plus line
  // size. Every size is at least as large as the inner rectangle, so one band covers all of it.
  const int sizes[] = {INT_MAX, INT_MAX - 1, INT_MAX - 2, 1 << 30, kW};  // kW: an ordinary size with one band
  for (const Case& c : styles) {
    for (int size : sizes) {
      SCOPED_TRACE("style " + std::to_string(int(c.style)) + " direction " + std::to_string(int(c.direction)) +
                   " line size " + std::to_string(size));
      TGradient g;
      g.SetColor1(colors[0]);
      g.SetColor2(colors[1]);
      g.SetColor3(colors[2]);
      g.SetColor4(colors[3]);
      g.SetColor5(colors[4]);
      g.SetColorCount(4);
      g.SetGradientStyle(c.style);
      g.SetLineDirection(c.direction);
      g.SetLineSize(size);
      std::vector<plat::TRect> owned;
      // Fills each band with the brush the painter set, so custom-rect output can be checked like
      // the other styles.
      g.OnDrawRect = [&](plat::TObject*, plat::TCanvas& cv, plat::TRect r) {
        owned.push_back(r);
        cv.FillRect(r);
      };
      // Inside a frame, as a drawn control's content: the first band starts off the origin.
      const plat::TRect inner = plat::Rect(3, 2, kW - 1, kH - 1);
      auto canvas = MakeBitmap(kW, kH, kPaper);
      PaintGradient(canvas->Canvas(), inner, g);
      if (c.style == gsEllipse) {
        // One ellipse: its middle has the first colour, the corners are untouched.
        EXPECT_EQ(Pixel(*canvas, kW / 2, kH / 2), colors[0]);
        // The corner of the inner rectangle lies outside the single ellipse, so it stays paper.
        EXPECT_EQ(Pixel(*canvas, inner.left, inner.top), kPaper);
        continue;
      }
      if (c.style == gsCustomRect) {
        // Even with a line size of INT_MAX, exactly one band is handed over: the whole inner
        // rectangle.
        ASSERT_EQ(owned.size(), 1u);
        EXPECT_EQ(owned[0], inner);
      }
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) wrong += Pixel(*canvas, x, y) != (Inside(inner, x, y) ? colors[0] : kPaper);
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(ExtremeValues, BackgroundsOverRectanglesBeyondAnyBitmap) {
  auto tile = MakePattern(3, 2);
  struct Case {
    const char* what;
    TBackStyle style;
    plat::TRect rect;
    bool paintsPaper;  // the canvas stays as it was
  };
  const Case cases[] = {
      // No bitmap of that size can exist, so there is no gradient to show.
      {"gradient over the whole range", bgGradient, plat::Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), true},
      {"gradient wider than an int", bgGradient, plat::Rect(INT_MIN, 0, 1, kH), true},
      {"gradient far outside", bgGradient, plat::Rect(INT_MAX - 20, INT_MAX - 20, INT_MAX, INT_MAX), true},
      {"tiles over the whole range", bgTileBitmap, plat::Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false},
      {"single bitmap over the whole range", bgSingleBitmap, plat::Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBackgndObj back;
    back.SetPicture(tile.get());
    // With the largest line size, a painted gradient would be a single band; the gradient cases
    // expect none at all.
    back.Gradient()->SetLineSize(INT_MAX);
    back.SetBackStyle(c.style);
    auto canvas = MakeBitmap(kW, kH, kPaper);
    PaintBackground(canvas->Canvas(), c.rect, back);
    if (c.paintsPaper) {
      EXPECT_EQ(Pixel(*canvas, 0, 0), kPaper);
      EXPECT_EQ(Pixel(*canvas, kW - 1, kH - 1), kPaper);
    } else {
      // For the tile case these are the cells that tiling from the canvas origin gives. Measured
      // from rect.left = INT_MIN, the column would be 2^31 mod 3 = 2 instead.
      EXPECT_EQ(Pixel(*canvas, 0, 0), PatternAt(0, 0));
      EXPECT_EQ(Pixel(*canvas, 1, 1), PatternAt(1, 1));
    }
  }
}

}  // namespace
}  // namespace ctl
