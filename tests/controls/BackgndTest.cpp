/*
 * Tests TBackground and the free PaintBackground function by the pixels they produce, and
 * TBackgndObj by its change notifications. A TBackgndObj describes a fill: a single colour, a
 * single bitmap, a tiled bitmap or a gradient. TBackground renders that description into a back
 * buffer the size of the control. PaintBackground paints the description into any rectangle of a
 * canvas. Target bitmaps start filled with kMarker, so a pixel that still holds it shows that
 * nothing was drawn there.
 */
#include "controls/Backgnd.h"

#include <gtest/gtest.h>

#include "PixelHelpers.h"

namespace ctl {
namespace {

using test::MakeBitmap;
using test::MakePattern;
using test::PatternAt;
using test::Pixel;

// Prefill colour for target bitmaps: a pixel that still holds it after painting was neither read
// nor written.
constexpr plat::TColor kMarker = 0x123456;

TEST(Background, NewControlIs144SquareAndBlack) {
  TBackground bg(nullptr);
  EXPECT_EQ(bg.Width(), 144);
  EXPECT_EQ(bg.Height(), 144);
  EXPECT_EQ(bg.BackObj()->BackStyle(), bgSingleColor);
  bg.RenderBuffer();
  ASSERT_EQ(bg.BackBuffer()->Width(), 144);
  EXPECT_EQ(Pixel(*bg.BackBuffer(), 0, 0), plat::clBlack);
  EXPECT_EQ(Pixel(*bg.BackBuffer(), 143, 143), plat::clBlack);
}

TEST(Background, ProgressBarGradientStrip) {
  TBackground bg(nullptr);
  bg.SetBounds(0, 0, 346, 16);
  TGradient* g = bg.BackObj()->Gradient();
  g->SetLineSize(1);
  g->SetColorCount(4);
  g->SetColor1(16757781);
  g->SetColor2(16755712);
  g->SetColor3(15375872);
  g->SetColor4(13995776);
  g->SetColor5(12615680);
  bg.BackObj()->SetBackStyle(bgGradient);
  // Every change re-rendered the buffer; the last one shows the whole description.
  plat::TBitmap& b = *bg.BackBuffer();
  ASSERT_EQ(b.Width(), 346);
  ASSERT_EQ(b.Height(), 16);
  // The gradient changes by row, not by column, so both ends of row 0 hold Color1 exactly.
  EXPECT_EQ(Pixel(b, 0, 0), 16757781);
  EXPECT_EQ(Pixel(b, 345, 0), 16757781);
  // Step 4 on 16 rows: the second row has moved a quarter of the way towards Color2.
  EXPECT_EQ(Pixel(b, 100, 1), plat::TColor(16 | (178 << 8) | (255 << 16)));
}

TEST(Background, RendersAgainWhenTheSizeChanged) {
  TBackground bg(nullptr);
  bg.BackObj()->SetColor(plat::clRed);
  bg.RenderBuffer();
  plat::TBitmap* first = bg.BackBuffer();
  bg.RenderBuffer();
  EXPECT_EQ(bg.BackBuffer(), first);  // same size: the buffer stays, content included
  // A new size makes the next RenderBuffer produce a buffer of that size, filled again with the
  // colour right down to the new bottom-right pixel (29, 19).
  bg.SetBounds(0, 0, 30, 20);
  bg.RenderBuffer();
  ASSERT_EQ(bg.BackBuffer()->Width(), 30);
  EXPECT_EQ(bg.BackBuffer()->Height(), 20);
  EXPECT_EQ(Pixel(*bg.BackBuffer(), 29, 19), plat::clRed);
}

TEST(PaintBackground, SingleBitmapShowsAtItsOwnCoordinatesAndNoFurther) {
  TBackgndObj obj;
  auto pattern = MakePattern(8, 6);
  obj.SetPicture(pattern.get());
  obj.SetBackStyle(bgSingleBitmap);
  auto target = MakeBitmap(16, 16, kMarker);
  // The rectangle starts at (3, 2), yet the picture is drawn at canvas coordinates: pixel (x, y)
  // shows PatternAt(x, y), clipped to both the rectangle and the 8 x 6 picture.
  PaintBackground(target->Canvas(), plat::Rect(3, 2, 12, 12), obj);
  EXPECT_EQ(Pixel(*target, 3, 2), PatternAt(3, 2));  // not moved to the rectangle's corner
  EXPECT_EQ(Pixel(*target, 7, 5), PatternAt(7, 5));
  EXPECT_EQ(Pixel(*target, 2, 2), kMarker);  // outside the rectangle
  // Where the rectangle reaches beyond the picture nothing is read or drawn.
  EXPECT_EQ(Pixel(*target, 8, 3), kMarker);
  // (8, 3) lies right of the 8-wide picture, (5, 6) lies below the 6-high one, and (11, 11) is
  // beyond both.
  EXPECT_EQ(Pixel(*target, 5, 6), kMarker);
  EXPECT_EQ(Pixel(*target, 11, 11), kMarker);
}

TEST(PaintBackground, TiledBitmapLinesUpWithTheCanvasOrigin) {
  TBackgndObj obj;
  auto pattern = MakePattern(8, 8);
  obj.SetPicture(pattern.get());
  obj.SetBackStyle(bgTileBitmap);
  auto target = MakeBitmap(20, 20, kMarker);
  // Tiles start at the canvas origin, not at the rectangle's corner. (19, 19) is 19 mod 8 = 3 into
  // a tile, so it shows PatternAt(3, 3), while column 4, left of the rectangle, stays untouched.
  PaintBackground(target->Canvas(), plat::Rect(5, 3, 20, 20), obj);
  EXPECT_EQ(Pixel(*target, 5, 3), PatternAt(5, 3));
  EXPECT_EQ(Pixel(*target, 19, 19), PatternAt(3, 3));
  EXPECT_EQ(Pixel(*target, 4, 3), kMarker);
}

TEST(PaintBackground, EmptyPictureAndEmptyGradientRectLeaveTheCanvas) {
  TBackgndObj obj;
  auto target = MakeBitmap(10, 10, kMarker);
  // With no picture set, both bitmap styles paint nothing, not even the fill colour.
  for (TBackStyle style : {bgSingleBitmap, bgTileBitmap}) {
    obj.SetBackStyle(style);
    PaintBackground(target->Canvas(), plat::Rect(0, 0, 10, 10), obj);
  }
  obj.SetBackStyle(bgGradient);
  // A zero-width and then a zero-height rectangle: the gradient draws nothing for either.
  PaintBackground(target->Canvas(), plat::Rect(2, 2, 2, 10), obj);
  PaintBackground(target->Canvas(), plat::Rect(2, 2, 10, 2), obj);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(Pixel(*target, x, y), kMarker);
}

TEST(PaintBackground, GradientIsPaintedFromTheRectanglesCorner) {
  TBackgndObj obj;
  obj.SetBackStyle(bgGradient);
  obj.Gradient()->SetColorCount(1);
  obj.Gradient()->SetColor1(plat::clLime);
  auto target = MakeBitmap(10, 10, kMarker);
  // One colour fills exactly the rectangle (4, 4)-(8, 9). Its right and bottom edges are
  // exclusive, so (8, 8) keeps the marker, as does (3, 4) to its left.
  PaintBackground(target->Canvas(), plat::Rect(4, 4, 8, 9), obj);
  EXPECT_EQ(Pixel(*target, 4, 4), plat::clLime);
  EXPECT_EQ(Pixel(*target, 7, 8), plat::clLime);
  EXPECT_EQ(Pixel(*target, 8, 8), kMarker);
  EXPECT_EQ(Pixel(*target, 3, 4), kMarker);
}

TEST(BackgndObj, CopyFromPaintsLikeTheSource) {
  TBackgndObj source, target;
  auto pattern = MakePattern(4, 4);
  source.SetPicture(pattern.get());
  source.SetBackStyle(bgTileBitmap);
  source.SetColor(plat::clRed);
  source.Gradient()->SetLineSize(7);
  int changes = 0;
  target.OnChange = [&](plat::TObject*) { ++changes; };
  // CopyFrom takes over the style, colour, gradient settings and picture and raises OnChange at
  // least once. The pixel comparison below shows the copy paints the same as its source.
  target.CopyFrom(source);
  EXPECT_GE(changes, 1);
  EXPECT_EQ(target.BackStyle(), bgTileBitmap);
  EXPECT_EQ(target.Color(), plat::clRed);
  EXPECT_EQ(target.Gradient()->LineSize(), 7);
  auto a = MakeBitmap(12, 12, kMarker), b = MakeBitmap(12, 12, kMarker);
  PaintBackground(a->Canvas(), plat::Rect(0, 0, 12, 12), source);
  PaintBackground(b->Canvas(), plat::Rect(0, 0, 12, 12), target);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(Pixel(*a, x, y), Pixel(*b, x, y));
  changes = 0;
  target.CopyFrom(target);  // identical source: OnChange all the same
  EXPECT_GE(changes, 1);
}

TEST(BackgndObj, ChangesReachTheOwner) {
  TBackgndObj obj;
  int changes = 0;
  obj.OnChange = [&](plat::TObject* sender) {
    EXPECT_EQ(sender, &obj);
    ++changes;
  };
  // Writing values the object already holds, or handing it its own gradient or picture, raises
  // nothing.
  obj.SetColor(0);  // unchanged
  obj.SetBackStyle(bgSingleColor);
  obj.SetGradient(obj.Gradient());  // its own parts change nothing
  obj.SetPicture(obj.Picture());
  EXPECT_EQ(changes, 0);
  obj.Gradient()->SetLineSize(9);  // through the gradient's own change
  EXPECT_EQ(changes, 1);
  TGradient other;
  other.SetLineSize(2);
  obj.SetGradient(&other);  // the gradient's change and then the object's
  // Two changes: taking over the other gradient's settings raises one through the gradient, then
  // the object raises its own; the handler checks that the sender is the object both times.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(obj.Gradient()->LineSize(), 2);
  auto pattern = MakePattern(3, 3);
  // A new picture raises exactly one change, and Picture() then reports its 3-pixel width.
  obj.SetPicture(pattern.get());
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(obj.Picture()->Width(), 3);
}

}  // namespace
}  // namespace ctl
