/*
 * Draws 3D frames. DrawEdge builds each frame from rings of one-pixel strips, each filled with a
 * temporary solid brush in a system colour. Each ring moves the working rectangle one pixel inward
 * on every flagged side, so the next ring lands inside it. Frame3D draws each ring with two canvas
 * polylines instead.
 */
#include "platform/gfx/Draw3D.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/GdiObject.h"

namespace plat {

namespace {
// The brush is created and deleted for every strip, so no GDI object outlives the call.
void Side(HDC dc, int l, int t, int r, int b, int sysColor) {
  HBRUSH br = CreateSolidBrush(GetSysColor(sysColor));
  TRect rc{l, t, r, b};
  FillRect(dc, &rc, br);
  DeleteObject(br);
}

// One ring: top-left sides in one colour, bottom-right in the other.
void Ring(HDC dc, TRect& r, UINT flags, int tl, int br) {
  // The left and top strips stop one pixel short, so the bottom-right colour owns the top-right
  // and bottom-left corners.
  if (flags & BF_LEFT) Side(dc, r.left, r.top, r.left + 1, r.bottom - 1, tl);
  if (flags & BF_TOP) Side(dc, r.left, r.top, r.right - 1, r.top + 1, tl);
  if (flags & BF_RIGHT) Side(dc, r.right - 1, r.top, r.right, r.bottom, br);
  if (flags & BF_BOTTOM) Side(dc, r.left, r.bottom - 1, r.right, r.bottom, br);
  // The inward move happens only on flagged sides, so unflagged sides keep their full extent for
  // later rings.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}
}  // namespace

BOOL DrawEdge(HDC Dc, TRect* Rect, UINT Edge, UINT Flags) {
  if (!Rect) return false;
  TRect r = *Rect;
  // In flat and mono modes, BDR_OUTER and BDR_INNER test both bits of each pair, so either raised
  // or sunken selects the plain ring.
  if (Flags & (BF_FLAT | BF_MONO)) {
    int c = (Flags & BF_MONO) ? 6 /* window frame */ : COLOR_BTNSHADOW;
    if (Edge & BDR_OUTER) Ring(Dc, r, Flags, c, c);
    if (Edge & BDR_INNER) {
      int in = (Flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE;
      Ring(Dc, r, Flags, in, in);
    }
  } else {
    // The outer ring must run before the inner one because Ring shrinks r. When both raised and
    // sunken bits are set, raised wins.
    if (Edge & BDR_RAISEDOUTER)
      Ring(Dc, r, Flags, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (Edge & BDR_SUNKENOUTER)
      Ring(Dc, r, Flags, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (Edge & BDR_RAISEDINNER)
      Ring(Dc, r, Flags, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (Edge & BDR_SUNKENINNER)
      Ring(Dc, r, Flags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  // The middle is filled only if rings left a non-empty interior.
  if ((Flags & BF_MIDDLE) && !r.IsEmpty()) Side(Dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
  if (Flags & BF_ADJUST) *Rect = r;
  return true;
}

void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas.Pen().SetWidth(1);
  // Moving right and bottom in by one turns them into the last pixel's coordinates for the
  // polylines. They are restored at the end. Example: Width 2 on (0,0,10,10) draws at 0..9, then
  // 1..8, and leaves (2,2,8,8).
  --Rect.bottom;
  --Rect.right;
  while (Width > 0) {
    --Width;
    TPoint topRight{Rect.right, Rect.top}, bottomLeft{Rect.left, Rect.bottom};
    Canvas.Pen().SetColor(TopColor);
    TPoint a[] = {bottomLeft, TPoint{Rect.left, Rect.top}, topRight};
    Canvas.Polyline(a, 3);
    Canvas.Pen().SetColor(BottomColor);
    // The bottom-right line reaches one pixel further left.
    --bottomLeft.x;
    TPoint b[] = {topRight, TPoint{Rect.right, Rect.bottom}, bottomLeft};
    Canvas.Polyline(b, 3);
    InflateRect(Rect, -1, -1);
  }
  ++Rect.bottom;
  ++Rect.right;
}

}  // namespace plat
