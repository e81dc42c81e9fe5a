/*
 * Tests PaintBevel and TDcControl. PaintBevel draws a TDcBevel into a canvas rectangle and shrinks
 * that rectangle to the part left for content. TDcControl renders its bevel around its background
 * into a back buffer. Bitmaps start filled with kMarker so that pixels a bevel kind leaves alone
 * stay visible. The shades are DarkenColor of the bevel colour, checked by value.
 */
#include "controls/DcCtrls.h"

#include <gtest/gtest.h>

#include "PixelHelpers.h"
#include "controls/ColorMan.h"

namespace ctl {
namespace {

using test::MakeBitmap;
using test::Pixel;

constexpr plat::TColor kMarker = 0x123456;

struct Frame {
  std::unique_ptr<plat::TBitmap> bitmap;
  plat::TRect inside;
};

// Paints one bevel kind over the whole of a fresh 10 x 10 marker bitmap and returns the bitmap
// with the rectangle PaintBevel left for the inside.
Frame Paint(TBevelType type, plat::TColor color, bool hot = false) {
  TDcBevel bevel;
  bevel.SetBevelType(type);
  bevel.SetColor(color);
  Frame f{MakeBitmap(10, 10, kMarker), plat::Rect(0, 0, 10, 10)};
  PaintBevel(f.bitmap->Canvas(), f.inside, bevel, hot);
  return f;
}

TEST(PaintBevel, Windows95IsSunkenAndTwoPixelsWide) {
  Frame f = Paint(btWindows95, 0xC0C0C0);
  EXPECT_EQ(f.inside, plat::Rect(2, 2, 8, 8));
  plat::TBitmap& b = *f.bitmap;
  // dark1 is 0xC0 - 50 = 0x8E and dark2 is 0xC0 - 120 = 0x48 in each channel. The inner line along
  // the bottom and right is the base colour itself.
  const plat::TColor dark1 = 0x8E8E8E, dark2 = 0x484848, base = 0xC0C0C0;
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(Pixel(b, i, 0), dark1) << i;  // top, left outer
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(Pixel(b, 0, i), dark1) << i;
  for (int i = 2; i <= 9; ++i) EXPECT_EQ(Pixel(b, i, 1), dark2) << i;  // top, left inner
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Pixel(b, 1, i), dark2) << i;
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Pixel(b, i, 9), base) << i;  // bottom, right inner
  for (int i = 2; i <= 9; ++i) EXPECT_EQ(Pixel(b, 9, i), base) << i;
  // The light outer line lies on the rectangle's exclusive edges, outside the bitmap, and the
  // column and row before the last are left to whatever paints the inside.
  EXPECT_EQ(Pixel(b, 8, 5), kMarker);
  EXPECT_EQ(Pixel(b, 5, 8), kMarker);
}

TEST(PaintBevel, OtherKinds) {
  Frame none = Paint(btNone, 0xC0C0C0);
  EXPECT_EQ(none.inside, plat::Rect(0, 0, 10, 10));
  EXPECT_EQ(Pixel(*none.bitmap, 0, 0), kMarker);

  // Flat3D insets by 1 and draws only a dark top and left line; the right column keeps the marker.
  Frame flat = Paint(btFlat3D, 0xC0C0C0);
  EXPECT_EQ(flat.inside, plat::Rect(1, 1, 9, 9));
  EXPECT_EQ(Pixel(*flat.bitmap, 5, 0), 0x8E8E8E);
  EXPECT_EQ(Pixel(*flat.bitmap, 0, 5), 0x8E8E8E);
  EXPECT_EQ(Pixel(*flat.bitmap, 9, 5), kMarker);

  // IE4Interactive draws only when hot, but it reserves its 1-pixel inset either way.
  Frame cold = Paint(btIE4Interactive, 0xC0C0C0, false);
  EXPECT_EQ(cold.inside, plat::Rect(1, 1, 9, 9));  // narrower even when nothing is drawn
  EXPECT_EQ(Pixel(*cold.bitmap, 5, 0), kMarker);
  Frame hot = Paint(btIE4Interactive, 0xC0C0C0, true);
  EXPECT_EQ(Pixel(*hot.bitmap, 5, 0), 0x8E8E8E);

  // 2DRect draws a full one-pixel ring in the bevel colour itself, unshaded.
  Frame rect = Paint(bt2DRect, 0x00FF00);
  EXPECT_EQ(rect.inside, plat::Rect(1, 1, 9, 9));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Pixel(*rect.bitmap, i, 0), 0x00FF00);
    EXPECT_EQ(Pixel(*rect.bitmap, i, 9), 0x00FF00);
    EXPECT_EQ(Pixel(*rect.bitmap, 0, i), 0x00FF00);
    EXPECT_EQ(Pixel(*rect.bitmap, 9, i), 0x00FF00);
  }
}

TEST(PaintBevel, SystemColourIsResolvedFirst) {
  Frame f = Paint(btFlat3D, plat::clBtnFace);
  EXPECT_EQ(Pixel(*f.bitmap, 5, 0), DarkenColor(plat::ColorToRGB(plat::clBtnFace), 50));
  // Taken literally, clBtnFace splits into red 15 and green and blue 0, and darkening that by 50
  // clamps to black. A pixel that is not black therefore shows the colour was resolved first.
  EXPECT_NE(Pixel(*f.bitmap, 5, 0), plat::clBlack);
}

TEST(DcBevel, CopyRaisesOncePerDifferingValue) {
  TDcBevel a, b;
  b.SetBevelType(bt2DRect);
  b.SetSize(4);
  b.SetColor(plat::clRed);
  int changes = 0;
  a.OnChange = [&](plat::TObject*) { ++changes; };
  // Three settings differ, so CopyFrom raises three changes. Copying again with nothing different
  // raises none, unlike TBackgndObj::CopyFrom.
  a.CopyFrom(b);
  EXPECT_EQ(changes, 3);
  a.CopyFrom(b);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(a.BevelType(), bt2DRect);
  EXPECT_EQ(a.Size(), 4);
  EXPECT_EQ(a.Color(), plat::clRed);
}

TEST(DcControl, NewControlHasASunkenButtonFaceFrameAroundBlack) {
  TDcControl c(nullptr);
  EXPECT_EQ(c.Bevel()->BevelType(), btWindows95);
  EXPECT_EQ(c.Bevel()->Size(), 2);
  EXPECT_EQ(c.Bevel()->Color(), plat::clBtnFace);
  EXPECT_EQ(c.Background()->BackStyle(), bgSingleColor);
  c.SetBounds(0, 0, 20, 12);
  c.RenderBuffer();
  // ContentRect is the bounds inset by the 2-pixel Windows95 bevel.
  EXPECT_EQ(c.ContentRect(), plat::Rect(2, 2, 18, 10));
  plat::TBitmap& b = *c.BackBuffer();
  // DarkenColor resolves clBtnFace itself. The bottom row, 11, is the resolved face colour, and
  // (2, 2) and (17, 9) inside show the default black background.
  EXPECT_EQ(Pixel(b, 5, 0), DarkenColor(plat::clBtnFace, 50));
  EXPECT_EQ(Pixel(b, 5, 1), DarkenColor(plat::clBtnFace, 120));
  EXPECT_EQ(Pixel(b, 5, 11), plat::ColorToRGB(plat::clBtnFace));
  EXPECT_EQ(Pixel(b, 2, 2), plat::clBlack);
  EXPECT_EQ(Pixel(b, 17, 9), plat::clBlack);
}

TEST(DcControl, NoBevelLetsTheBackgroundCoverEverything) {
  TDcControl c(nullptr);
  c.SetBounds(0, 0, 8, 8);
  c.Bevel()->SetBevelType(btNone);
  c.Background()->SetColor(12615680);
  // With btNone the content is the whole control, and the background reaches every corner without
  // an explicit RenderBuffer call after the setters.
  EXPECT_EQ(c.ContentRect(), plat::Rect(0, 0, 8, 8));
  EXPECT_EQ(Pixel(*c.BackBuffer(), 0, 0), 12615680);
  EXPECT_EQ(Pixel(*c.BackBuffer(), 7, 7), 12615680);
}

TEST(DcControl, SizeChangeRaisesOnChangeAndRedrawsTheSameFrame) {
  TDcControl c(nullptr);
  c.SetBounds(0, 0, 10, 10);
  c.RenderBuffer();
  auto before = MakeBitmap(10, 10, 0);
  before->Canvas().Draw(0, 0, c.BackBuffer());
  c.BackBuffer()->Canvas().SetPixels(5, 5, kMarker);  // wiped by the next render
  int changes = 0;
  // The control's own handler is kept and called from the wrapper, so the bevel still triggers a
  // redraw while the calls are counted.
  plat::TNotifyEvent redraw = c.Bevel()->OnChange;
  c.Bevel()->OnChange = [&](plat::TObject* sender) {
    ++changes;
    redraw(sender);
  };
  // The new size raises one change and a redraw, yet every pixel equals the first render: the
  // Windows95 frame drawn does not follow Size, and the marker pixel is overwritten.
  c.Bevel()->SetSize(5);
  EXPECT_EQ(changes, 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(Pixel(*c.BackBuffer(), x, y), Pixel(*before, x, y));
}

TEST(DcControl, EnterAndLeaveKeepMouseIn) {
  TDcControl c(nullptr);
  int entered = 0, left = 0;
  c.OnMouseEnter = [&](plat::TObject*) { ++entered; };
  c.OnMouseLeave = [&](plat::TObject*) { ++left; };
  // DoMouseEnter and DoMouseLeave each fire their event once and set MouseIn.
  c.DoMouseEnter();
  EXPECT_TRUE(c.MouseIn());
  c.DoMouseLeave();
  EXPECT_FALSE(c.MouseIn());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
}

}  // namespace
}  // namespace ctl
