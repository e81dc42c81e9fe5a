/*
 * Holds the gradient settings and paints them. Each TGradient setter stores a new value and fires
 * OnChange through DoChange, but does nothing for an equal value; CopyFrom copies every setting
 * and fires once. PaintGradient picks a painter by style: the line painter paints its bands into a
 * narrow strip bitmap and tiles that over Rect, while the rectangle, ellipse and custom painters
 * share PaintNested's loop of shrinking bands. TGradientWalk supplies the colour of every band in
 * all of them.
 */
#include "controls/Gradient.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "controls/DrawMan.h"
#include "controls/GradientWalk.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

namespace ctl {

TGradient::TGradient() = default;

void TGradient::SetGradientStyle(TGradientStyle v) {
  if (v == gradientStyle_) return;
  gradientStyle_ = v;
  DoChange();
}

void TGradient::SetLineSize(int v) {
  if (v == lineSize_) return;
  lineSize_ = v;
  DoChange();
}

// Reached only through SetColor1..SetColor5, so index is 0..4.
void TGradient::SetColor(int index, TColor v) {
  if (v == colors_[index]) return;
  colors_[index] = v;
  DoChange();
}

void TGradient::SetColorCount(TColorCount v) {
  if (v == colorCount_) return;
  colorCount_ = v;
  DoChange();
}

void TGradient::SetLineDirection(TDirection v) {
  if (v == lineDirection_) return;
  lineDirection_ = v;
  DoChange();
}

void TGradient::DoChange() {
  if (OnChange) OnChange(this);
}

void TGradient::CopyFrom(const TGradient& Source) {
  gradientStyle_ = Source.gradientStyle_;
  lineSize_ = Source.lineSize_;
  for (int i = 0; i < 5; ++i) colors_[i] = Source.colors_[i];
  colorCount_ = Source.colorCount_;
  lineDirection_ = Source.lineDirection_;
  DoChange();
}

void PaintGradient(TCanvas& Canvas, TRect Rect, const TGradient& Gradient) {
  if (Rect.right == 0 || Rect.bottom == 0) return;
  const TGradientColors& colors = Gradient.Colors();
  switch (Gradient.GradientStyle()) {
    case gsLine:
      PaintLineGradient(Canvas, Rect, colors, Gradient.ColorCount(), Gradient.LineDirection(),
                        Gradient.LineSize());
      break;
    case gsEllipse:
      PaintEllipseGradient(Canvas, Rect, colors, Gradient.ColorCount(), Gradient.LineSize());
      break;
    case gsRect:
      PaintRectGradient(Canvas, Rect, colors, Gradient.ColorCount(), Gradient.LineSize());
      break;
    case gsCustomRect:
      // Without an OnDrawRect handler the custom style falls back to plain rectangles, so it still
      // shows a gradient.
      if (Gradient.OnDrawRect)
        PaintCustomRectGradient(Canvas, Rect, colors, Gradient.ColorCount(), Gradient.LineSize(),
                                Gradient.OnDrawRect);
      else
        PaintRectGradient(Canvas, Rect, colors, Gradient.ColorCount(), Gradient.LineSize());
      break;
  }
}

namespace {

// Band edges are computed in 64 bits (a line size may be anything up to INT_MAX) and
// only then brought back into the int co-ordinates of the canvas.
int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void PaintLineGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors, int ColorCount,
                       TDirection LineDirection, int LineSize) {
  // The bands are painted once into an 8-pixel strip that is then tiled across the rectangle.
  auto strip = std::make_unique<plat::TBitmap>();
  // Horizontal lines stack along Y, so the strip is 8 pixels wide and as tall as Rect; vertical
  // lines run along X, so it is as wide as Rect and 8 tall.
  if (LineDirection == diVertical)
    strip->SetSize(ClampToInt(int64_t(Rect.right) - Rect.left), 8);
  else
    strip->SetSize(8, ClampToInt(int64_t(Rect.bottom) - Rect.top));
  // Bands are painted at the strip's own origin, so positions in PaintLineBands start at 0
  // whatever Rect's offset.
  PaintLineBands(strip->Canvas(), plat::Rect(0, 0, strip->Width(), strip->Height()), Colors,
                 ColorCount, LineDirection, LineSize);
  TileBitmap(Canvas, strip.get(), Rect);
}

void PaintLineBands(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors, int ColorCount,
                    TDirection LineDirection, int LineSize) {
  if (Rect.right == 0 || Rect.bottom == 0) return;
  if (LineSize < 1) LineSize = 1;
  ColorCount = EffectiveColorCount(ColorCount);
  bool horizontal = LineDirection == diHorizonal;
  int64_t start = horizontal ? Rect.top : Rect.left;
  int64_t end = horizontal ? Rect.bottom : Rect.right;
  // For a 300-pixel extent and 3 colours the step is 100: the colour pair changes when pos reaches
  // 100, then 200, and each band of LineSize pixels shifts the colour by LineSize/100 of the
  // pair's difference.
  TGradientWalk walk(Colors, ColorCount, LineGradientStep(end - start, ColorCount), LineSize);
  for (int64_t pos = start; pos <= end;) {
    Canvas.Brush().SetColor(walk.Color());
    // The 64-bit sum is clamped before it becomes a canvas co-ordinate: pos 10 with LineSize
    // INT_MAX gives an edge of INT32_MAX instead of wrapping.
    const int from = ClampToInt(pos), to = ClampToInt(pos + LineSize);
    if (horizontal)
      Canvas.FillRect(plat::Rect(Rect.left, from, Rect.right, to));
    else
      Canvas.FillRect(plat::Rect(from, Rect.top, to, Rect.bottom));
    walk.Advance(pos);
  }
}

namespace {

// The loop shared by the rectangle, ellipse and custom-rectangle painters: bands from the
// top-left corner inwards until the centre. A line size below 1 would never reach it and
// counts as 1, as in the line painter.
template <class PaintBand>
void PaintNested(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors, int ColorCount,
                 int LineSize, PaintBand paintBand) {
  if (LineSize < 1) LineSize = 1;
  ColorCount = EffectiveColorCount(ColorCount);
  // The larger side sets the step: 200 by 100 with 2 colours gives (200 / 2) / 2 = 50.
  int64_t step = RectGradientStep(int64_t(Rect.right) - Rect.left, int64_t(Rect.bottom) - Rect.top,
                                  ColorCount);
  TGradientWalk walk(Colors, ColorCount, step, LineSize);
  int64_t x = Rect.left, y = Rect.top;
  // Inside the loop both lie below the centre, so they fit an int.
  while (x < Rect.right / 2 && y < Rect.bottom / 2) {
    Canvas.Brush().SetColor(walk.Color());
    paintBand(int(x), int(y));
    x += LineSize;
    walk.Advance(y);  // the walk's position is Y
  }
}

}  // namespace

void PaintRectGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors, int ColorCount,
                       int LineSize) {
  if (Rect.right == 0 || Rect.bottom == 0) return;
  PaintNested(Canvas, Rect, Colors, ColorCount, LineSize, [&](int x, int y) {
    // Each band covers the rest of Rect from (x, y), so a later band overpaints the previous one
    // except a LineSize-wide frame along its top and left.
    Canvas.FillRect(plat::Rect(x, y, Rect.right, Rect.bottom));
  });
}

void PaintEllipseGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors,
                          int ColorCount, int LineSize) {
  if (Rect.right == 0 || Rect.bottom == 0) return;
  // The ellipses get no outline; only the brush colour shows.
  Canvas.Pen().SetWidth(0);
  Canvas.Pen().SetStyle(plat::psClear);
  PaintNested(Canvas, Rect, Colors, ColorCount, LineSize, [&](int x, int y) {
    // The far corner moves in as far as the near one: with Rect.right 200 and x 10 the ellipse
    // spans 10..190 across.
    Canvas.Ellipse(x, y, ClampToInt(int64_t(Rect.right) - x), ClampToInt(int64_t(Rect.bottom) - y));
  });
}

void PaintCustomRectGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors,
                             int ColorCount, int LineSize, const TDrawRectEvent& OnDrawRect) {
  if (!OnDrawRect) return;
  if (Rect.right == 0 || Rect.bottom == 0) return;
  Canvas.Pen().SetWidth(0);
  Canvas.Pen().SetStyle(plat::psClear);
  PaintNested(Canvas, Rect, Colors, ColorCount, LineSize, [&](int x, int y) {
    // The handler gets no Sender and the same shrinking rectangles as the rectangle painter, with
    // the brush already set and the pen cleared.
    OnDrawRect(nullptr, Canvas, plat::Rect(x, y, Rect.right, Rect.bottom));
  });
}

}  // namespace ctl
