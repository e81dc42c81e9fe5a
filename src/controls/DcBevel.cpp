/*
 * Holds a bevel's type, size and colour, calling OnChange when a setter changes a value, and draws
 * the bevel at the edges of a rectangle. PaintBevel derives one light and two dark shades from the
 * colour, draws the lines for the type, and shrinks the rectangle by the frame's thickness so that
 * callers can paint inside it.
 */
#include "controls/DcBevel.h"

#include "controls/ColorMan.h"
#include "platform/gfx/Canvas.h"

namespace ctl {

void TDcBevel::SetBevelType(TBevelType v) {
  if (v == bevelType_) return;
  bevelType_ = v;
  DoChange();
}

void TDcBevel::SetSize(TBevelSize v) {
  if (v == size_) return;
  size_ = v;
  DoChange();
}

void TDcBevel::SetColor(plat::TColor v) {
  if (v == color_) return;
  color_ = v;
  DoChange();
}

void TDcBevel::DoChange() {
  if (OnChange) OnChange(this);
}

// Up to three OnChange calls can fire, in the order colour, size, type.
void TDcBevel::CopyFrom(const TDcBevel& Source) {
  SetColor(Source.color_);
  SetSize(Source.size_);
  SetBevelType(Source.bevelType_);
}

namespace {

void Line3(plat::TCanvas& canvas, plat::TColor color, plat::TPoint a, plat::TPoint b,
           plat::TPoint c) {
  canvas.Pen().SetColor(color);
  const plat::TPoint points[3] = {a, b, c};
  canvas.Polyline(points, 3);
}

}  // namespace

void PaintBevel(plat::TCanvas& Canvas, plat::TRect& Rect, const TDcBevel& Bevel, bool Hot) {
  const int L = Rect.left, T = Rect.top, R = Rect.right, B = Rect.bottom;
  const plat::TColor base = plat::ColorToRGB(Bevel.Color());
  // Shades saturate per channel: a channel of 100 gives 50 for dark1, 0 for dark2 and 164 for
  // light.
  const plat::TColor dark1 = DarkenColor(base, 50);
  const plat::TColor dark2 = DarkenColor(base, 120);
  const plat::TColor light = LightenColor(base, 64);
  using plat::Point;
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetStyle(plat::psSolid);
  auto flat3D = [&] {
    Line3(Canvas, dark1, Point(R, T), Point(L, T), Point(L, B));
    Line3(Canvas, light, Point(L, B), Point(R, B), Point(R, T));
  };
  switch (Bevel.BevelType()) {
    // btNone draws nothing and leaves Rect as it was.
    case btNone:
      return;
    // Two rings: dark on the outer top-left, darkest just inside it, base colour on the inner
    // bottom-right and light on the outer bottom-right; Rect shrinks by 2 on each side.
    case btWindows95:
      Line3(Canvas, dark1, Point(R, T), Point(L, T), Point(L, B));
      Line3(Canvas, dark2, Point(R - 1, T + 1), Point(L + 1, T + 1), Point(L + 1, B - 1));
      Line3(Canvas, base, Point(L + 1, B - 1), Point(R - 1, B - 1), Point(R - 1, T + 1));
      Line3(Canvas, light, Point(L, B), Point(R, B), Point(R, T));
      plat::InflateRect(Rect, -2, -2);
      return;
    case btFlat3D:
      flat3D();
      break;
    // When not hot nothing is drawn, but Rect still shrinks by 1, so content stays in place as the
    // frame appears and disappears.
    case btIE4Interactive:
      if (Hot) flat3D();
      break;
    case bt2DRect:
      Canvas.Pen().SetColor(base);
      Canvas.Rectangle(L, T, R, B);
      break;
  }
  plat::InflateRect(Rect, -1, -1);
}

}  // namespace ctl
