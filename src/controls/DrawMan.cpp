#include "controls/DrawMan.h"

#include "controls/NumMan.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

namespace ctl {

void DrawTransparentKey(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, int X, int Y,
                        plat::TColor Key) {
  if (!Bitmap) return;
  Bitmap->SetTransparent(true);
  Bitmap->SetTransparentColor(Key);
  Canvas.Draw(X, Y, Bitmap);
}

void DrawTransparent(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, int X, int Y) {
  if (!Bitmap) return;
  DrawTransparentKey(Canvas, Bitmap, X, Y, Bitmap->TransparentColor());
}

void TileBitmap(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect) {
  if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return;
  plat::TCanvas& source = Bitmap->Canvas();
  int x = Rect.left, y = Rect.top;
  while (y < Rect.bottom && x < Rect.right) {
    int h = MinInt(Rect.bottom - y, Bitmap->Height());
    int w = MinInt(Rect.right - x, Bitmap->Width());
    Canvas.CopyRect(plat::Rect(x, y, x + w, y + h), source, plat::Rect(0, 0, w, h));
    x += w;
    if (x >= Rect.right) {
      x = Rect.left;
      y += h;
    }
  }
}

namespace {

// A remainder that stays inside the bitmap for co-ordinates left of or above the origin,
// so that the copy never reads outside the picture.
int FloorMod(int v, int m) {
  int r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace

void TileBitmapAligned(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect) {
  if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return;
  plat::TCanvas& source = Bitmap->Canvas();
  int bw = Bitmap->Width(), bh = Bitmap->Height();
  int x = Rect.left, y = Rect.top;
  while (y < Rect.bottom && x < Rect.right) {
    int sx = FloorMod(x, bw), sy = FloorMod(y, bh);
    int h = MinInt(Rect.bottom - y, bh - sy);
    int w = MinInt(Rect.right - x, bw - sx);
    Canvas.CopyRect(plat::Rect(x, y, x + w, y + h), source, plat::Rect(sx, sy, sx + w, sy + h));
    x += w;
    if (x >= Rect.right) {
      x = Rect.left;
      y += h;
    }
  }
}

}  // namespace ctl
