/*
 * Tests PaintGradient pixel by pixel for the line, rect, ellipse and custom-rect styles, and tests
 * TGradient's property writers, OnChange and CopyFrom. Most tests paint into a bitmap filled with
 * a marker, so untouched pixels stay recognisable. Several tests compare two gradients that must
 * paint alike, such as an out-of-range field against its clamped value. Expected colours are exact
 * RGB results of stepping between the five colours.
 */
#include "controls/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "PixelHelpers.h"

namespace ctl {
namespace {

using test::MakeBitmap;
using test::Pixel;

constexpr plat::TColor kMarker = 0x123456;

// Red goes in the low byte and blue in the third, so Rgb(21, 180, 255) = 21 | 180 << 8 | 255 <<
// 16.
plat::TColor Rgb(int r, int g, int b) { return plat::TColor(r | (g << 8) | (b << 16)); }

void SetColors(TGradient& g, const plat::TColor (&c)[5]) {
  g.SetColor1(c[0]);
  g.SetColor2(c[1]);
  g.SetColor3(c[2]);
  g.SetColor4(c[3]);
  g.SetColor5(c[4]);
}

// Given as plain integers so that painted pixels can be compared with them directly.
const plat::TColor kBarColors[5] = {16757781, 16755712, 15375872, 13995776, 12615680};

// A line size of 1 and four sections, so all five colours take part.
TGradient ProgressBarGradient() {
  TGradient g;
  g.SetLineSize(1);
  g.SetColorCount(4);
  SetColors(g, kBarColors);
  return g;
}

TEST(Gradient, ProgressBarLinesRunDownTheRows) {
  TGradient g = ProgressBarGradient();
  auto b = MakeBitmap(346, 20, kMarker);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 346, 20), g);
  const plat::TColor rows[] = {Rgb(21, 180, 255), Rgb(17, 178, 255), Rgb(13, 177, 255),
                               Rgb(8, 175, 255),  Rgb(4, 174, 255),  Rgb(4, 171, 251),
                               Rgb(4, 168, 247)};
  // Every column of a row has the same colour, so each line is a full-width band. Red falls over
  // rows 0 to 4; from row 5 on, green and blue fall instead.
  for (int y = 0; y < int(std::size(rows)); ++y)
    for (int x : {0, 7, 8, 200, 345}) EXPECT_EQ(Pixel(*b, x, y), rows[y]) << x << "," << y;
  EXPECT_EQ(Pixel(*b, 0, 19), Rgb(4, 130, 192));
  EXPECT_EQ(Pixel(*b, 345, 19), Rgb(4, 130, 192));
}

TEST(Gradient, DefaultGradientGreyBands) {
  TGradient g;  // LineSize 3, ColorCount 3, grey-white-silver-white
  auto b = MakeBitmap(40, 30, kMarker);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 40, 30), g);
  // Ten bands of three rows each. The grey rises by 38 per band up to 242, falls by 18 or 19 per
  // band down to 186, then rises back to 242.
  const int levels[] = {128, 166, 204, 242, 223, 204, 186, 204, 223, 242};
  for (int band = 0; band < 10; ++band)
    for (int y = band * 3; y < band * 3 + 3; ++y)
      EXPECT_EQ(Pixel(*b, 17, y), Rgb(levels[band], levels[band], levels[band])) << y;
}

TEST(Gradient, VerticalLinesChangeToTheRight) {
  TGradient g = ProgressBarGradient();
  g.SetLineDirection(diVertical);
  auto b = MakeBitmap(20, 30, kMarker);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 20, 30), g);
  // With vertical lines the colour depends on x only, and x = 5 shows what row 5 shows in the
  // horizontal case.
  for (int y : {0, 8, 29}) {
    EXPECT_EQ(Pixel(*b, 0, y), Rgb(21, 180, 255));
    EXPECT_EQ(Pixel(*b, 5, y), Rgb(4, 171, 251));
  }
}

TEST(Gradient, RectStopsAtTheCentreWithinTheFirstSection) {
  TGradient g = ProgressBarGradient();
  g.SetGradientStyle(gsRect);
  auto b = MakeBitmap(346, 20, kMarker);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 346, 20), g);
  // Step 43: ten bands until Y reaches 10, all between Color1 and Color2.
  EXPECT_EQ(Pixel(*b, 0, 0), Rgb(21, 180, 255));
  EXPECT_EQ(Pixel(*b, 345, 0), Rgb(21, 180, 255));
  // Each band starts one pixel further left and top, so band 5 shows at x = 5 along the left edge
  // and at y = 5 along the top.
  EXPECT_EQ(Pixel(*b, 5, 19), Rgb(19, 179, 255));     // band 5 along the left edge
  EXPECT_EQ(Pixel(*b, 100, 5), Rgb(19, 179, 255));    // and along the top
  EXPECT_EQ(Pixel(*b, 345, 19), Rgb(17, 178, 255));   // the last band fills the rest
  EXPECT_EQ(Pixel(*b, 200, 15), Rgb(17, 178, 255));
}

TEST(Gradient, CustomRectWithoutHandlerPaintsLikeRect) {
  TGradient rect = ProgressBarGradient(), custom = ProgressBarGradient();
  rect.SetGradientStyle(gsRect);
  custom.SetGradientStyle(gsCustomRect);
  auto a = MakeBitmap(60, 40, kMarker), b = MakeBitmap(60, 40, kMarker);
  PaintGradient(a->Canvas(), plat::Rect(0, 0, 60, 40), rect);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 60, 40), custom);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(Pixel(*a, x, y), Pixel(*b, x, y)) << x << "," << y;
}

TEST(Gradient, CustomRectHandsEachBandToTheHandler) {
  TGradient g = ProgressBarGradient();
  g.SetGradientStyle(gsCustomRect);
  std::vector<plat::TRect> bands;
  std::vector<plat::TColor> colours;
  g.OnDrawRect = [&](plat::TObject* sender, TCanvas& canvas, TRect r) {
    // PaintGradient is called without an owner, so the handler sees a null sender.
    EXPECT_EQ(sender, nullptr);
    bands.push_back(r);
    // The painter sets the brush before each call, so the brush holds that band's colour.
    colours.push_back(canvas.Brush().Color());
  };
  auto b = MakeBitmap(346, 20, kMarker);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 346, 20), g);
  // Only left and top move by one per band, so bands[9] starts at (9, 9).
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands[0], plat::Rect(0, 0, 346, 20));
  EXPECT_EQ(bands[9], plat::Rect(9, 9, 346, 20));
  EXPECT_EQ(colours[0], Rgb(21, 180, 255));
  // With a handler set, filling is left to the handler.
  EXPECT_EQ(Pixel(*b, 0, 0), kMarker);  // the handler drew nothing
  // The pen is left cleared after painting.
  EXPECT_EQ(b->Canvas().Pen().Style(), plat::psClear);
}

TEST(Gradient, EllipsesShrinkTowardsTheCentre) {
  TGradient g = ProgressBarGradient();
  g.SetGradientStyle(gsEllipse);
  auto b = MakeBitmap(100, 60, kMarker);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 100, 60), g);
  EXPECT_EQ(Pixel(*b, 0, 0), kMarker);  // corners lie outside the outer ellipse
  EXPECT_EQ(Pixel(*b, 99, 59), kMarker);
  EXPECT_EQ(Pixel(*b, 50, 0), Rgb(21, 180, 255));  // the outer band
  // The centre lies in an inner band, painted a later colour.
  EXPECT_NE(Pixel(*b, 50, 30), Rgb(21, 180, 255));  // inner bands move on
  EXPECT_NE(Pixel(*b, 50, 30), kMarker);
}

TEST(Gradient, OneSectionPaintsColor1ForEveryStyle) {
  for (TGradientStyle style : {gsLine, gsEllipse, gsRect, gsCustomRect}) {
    TGradient g = ProgressBarGradient();
    g.SetColorCount(1);
    g.SetGradientStyle(style);
    auto b = MakeBitmap(50, 30, kMarker);
    PaintGradient(b->Canvas(), plat::Rect(0, 0, 50, 30), g);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 50; ++x) {
        plat::TColor c = Pixel(*b, x, y);
        // Only the ellipse style may leave marker pixels, at the corners.
        if (style == gsEllipse && c == kMarker) continue;  // outside the ellipses
        ASSERT_EQ(c, kBarColors[0]) << style << " at " << x << "," << y;
      }
    // The centre is painted in every style, ellipse included.
    EXPECT_EQ(Pixel(*b, 25, 15), kBarColors[0]);
  }
}

TEST(Gradient, EmptyRectanglePaintsNothing) {
  for (TGradientStyle style : {gsLine, gsEllipse, gsRect, gsCustomRect}) {
    TGradient g;
    g.SetGradientStyle(style);
    auto b = MakeBitmap(10, 10, kMarker);
    // First zero width, then zero height; neither may touch a pixel in any style.
    PaintGradient(b->Canvas(), plat::Rect(0, 0, 0, 10), g);
    PaintGradient(b->Canvas(), plat::Rect(0, 0, 10, 0), g);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(Pixel(*b, x, y), kMarker);
  }
}

TEST(Gradient, SystemColoursArePaintedLiterally) {
  TGradient g;
  g.SetColorCount(1);
  g.SetColor1(plat::clBtnFace);
  auto b = MakeBitmap(10, 10, kMarker);
  PaintGradient(b->Canvas(), plat::Rect(0, 0, 10, 10), g);
  // clBtnFace is painted from its stored number, not resolved through ColorToRGB as FolderTreeTest
  // does.
  EXPECT_EQ(Pixel(*b, 5, 5), Rgb(15, 0, 0));
}

TEST(Gradient, FieldsOutsideTheirLimitsNeitherHangNorReadPastColor5) {
  // LineSize 0 or below advances like 1 in every painter.
  for (TGradientStyle style : {gsLine, gsEllipse, gsRect}) {
    TGradient zero = ProgressBarGradient(), one = ProgressBarGradient();
    zero.SetGradientStyle(style);
    one.SetGradientStyle(style);
    zero.SetLineSize(0);
    auto a = MakeBitmap(40, 20, kMarker), b = MakeBitmap(40, 20, kMarker);
    PaintGradient(a->Canvas(), plat::Rect(0, 0, 40, 20), zero);
    PaintGradient(b->Canvas(), plat::Rect(0, 0, 40, 20), one);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(Pixel(*a, x, y), Pixel(*b, x, y)) << style;
  }
  // ColorCount 0 counts as 3 and above 4 as 4, in every painter.
  for (TGradientStyle style : {gsLine, gsRect}) {
    // Each pair holds the value that is set and the value it must act as.
    for (auto [given, meant] : {std::pair{0, 3}, std::pair{9, 4}}) {
      TGradient odd = ProgressBarGradient(), good = ProgressBarGradient();
      odd.SetGradientStyle(style);
      good.SetGradientStyle(style);
      odd.SetColorCount(TColorCount(given));
      good.SetColorCount(TColorCount(meant));
      auto a = MakeBitmap(200, 60, kMarker), b = MakeBitmap(200, 60, kMarker);
      PaintGradient(a->Canvas(), plat::Rect(0, 0, 200, 60), odd);
      PaintGradient(b->Canvas(), plat::Rect(0, 0, 200, 60), good);
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(Pixel(*a, x, y), Pixel(*b, x, y)) << given;
    }
  }
  // A side shorter than the colour count would give a section of 0 pixels.
  TGradient g = ProgressBarGradient();
  // Three rows over four sections would give 3 / 4 = 0 rows per section; the painter must still
  // finish and start with Color1.
  auto small = MakeBitmap(5, 3, kMarker);
  PaintGradient(small->Canvas(), plat::Rect(0, 0, 5, 3), g);
  EXPECT_EQ(Pixel(*small, 0, 0), kBarColors[0]);
  g.SetGradientStyle(gsRect);
  // gsRect on 6×4 has a short side of 4 over four sections.
  auto tiny = MakeBitmap(6, 4, kMarker);
  PaintGradient(tiny->Canvas(), plat::Rect(0, 0, 6, 4), g);
  EXPECT_EQ(Pixel(*tiny, 0, 0), kBarColors[0]);
}

TEST(Gradient, WritersRaiseOnChangeOnlyForNewValues) {
  TGradient g;
  int changes = 0;
  g.OnChange = [&](plat::TObject* sender) {
    EXPECT_EQ(sender, &g);
    ++changes;
  };
  // These five writes repeat values the gradient already holds, so none raises OnChange.
  g.SetLineSize(3);
  g.SetColor1(plat::clGray);
  g.SetColorCount(3);
  g.SetGradientStyle(gsLine);
  g.SetLineDirection(diHorizonal);
  EXPECT_EQ(changes, 0);
  g.SetLineSize(4);
  g.SetColor5(plat::clRed);
  g.SetLineDirection(diVertical);
  // Three new values give three OnChange calls, each with the gradient as sender.
  EXPECT_EQ(changes, 3);
}

TEST(Gradient, CopyFromTakesValuesNotEventsAndChangesOnce) {
  TGradient source = ProgressBarGradient();
  source.SetGradientStyle(gsEllipse);
  source.SetLineDirection(diVertical);
  bool sourceHandler = false;
  source.OnChange = [&](plat::TObject*) { sourceHandler = true; };
  TGradient target;
  int changes = 0;
  target.OnChange = [&](plat::TObject*) { ++changes; };
  // One CopyFrom raises the target's OnChange once.
  target.CopyFrom(source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.GradientStyle(), gsEllipse);
  EXPECT_EQ(target.LineSize(), 1);
  EXPECT_EQ(target.ColorCount(), 4);
  EXPECT_EQ(target.LineDirection(), diVertical);
  EXPECT_EQ(target.Color5(), 12615680);
  // Copying identical values raises it again, so CopyFrom does not compare before copying.
  target.CopyFrom(source);  // identical: still one change
  EXPECT_EQ(changes, 2);
  // The source's handler is neither called nor copied, and OnDrawRect stays empty.
  EXPECT_FALSE(sourceHandler);
  EXPECT_FALSE(target.OnDrawRect);
}

}  // namespace
}  // namespace ctl
