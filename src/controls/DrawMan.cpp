#include "controls/DrawMan.h"

#include <algorithm>
#include <cstdint>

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

namespace {

// What both tilings walk. Of a tiled rectangle only the part the canvas can show is
// walked: positions are computed in 64 bits and a rectangle of any width costs no
// more than its visible tiles.
struct TileWalk {
  plat::TRect part;
  plat::TCanvas* source = nullptr;
  int64_t bw = 0, bh = 0;
};

// False when the bitmap is empty or no part of Rect shows.
bool StartTiling(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect, TileWalk& walk) {
  if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return false;
  if (!plat::IntersectRect(walk.part, Rect, Canvas.ClipRect())) return false;
  walk.source = &Bitmap->Canvas();
  walk.bw = Bitmap->Width();
  walk.bh = Bitmap->Height();
  return true;
}

// The first multiple of step from origin that is not past v (v >= origin).
int64_t TileStart(int64_t origin, int64_t v, int64_t step) { return origin + (v - origin) / step * step; }

// A remainder that stays inside the bitmap for co-ordinates left of or above the origin,
// so that the copy never reads outside the picture.
int64_t FloorMod(int64_t v, int64_t m) {
  int64_t r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace

void TileBitmap(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect) {
  TileWalk t;
  if (!StartTiling(Canvas, Bitmap, Rect, t)) return;
  // The pattern still starts at Rect's corner: the walk begins at the tile that
  // holds the visible part's corner.
  const int64_t x0 = TileStart(Rect.left, t.part.left, t.bw);
  for (int64_t y = TileStart(Rect.top, t.part.top, t.bh); y < t.part.bottom; y += t.bh) {
    const int64_t h = std::min<int64_t>(int64_t(Rect.bottom) - y, t.bh);
    for (int64_t x = x0; x < t.part.right; x += t.bw) {
      const int64_t w = std::min<int64_t>(int64_t(Rect.right) - x, t.bw);
      Canvas.CopyRect(plat::Rect(int(x), int(y), int(x + w), int(y + h)), *t.source, plat::Rect(0, 0, int(w), int(h)));
    }
  }
}

void TileBitmapAligned(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect) {
  TileWalk t;
  if (!StartTiling(Canvas, Bitmap, Rect, t)) return;
  for (int64_t y = t.part.top; y < t.part.bottom;) {
    const int64_t sy = FloorMod(y, t.bh);
    const int64_t h = std::min<int64_t>(int64_t(t.part.bottom) - y, t.bh - sy);
    for (int64_t x = t.part.left; x < t.part.right;) {
      const int64_t sx = FloorMod(x, t.bw);
      const int64_t w = std::min<int64_t>(int64_t(t.part.right) - x, t.bw - sx);
      Canvas.CopyRect(plat::Rect(int(x), int(y), int(x + w), int(y + h)), *t.source,
                      plat::Rect(int(sx), int(sy), int(sx + w), int(sy + h)));
      x += w;
    }
    y += h;
  }
}

}  // namespace ctl
