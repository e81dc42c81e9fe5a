#pragma once
// Bitmap drawing of the drawn controls: a bitmap with a transparent key colour, and a
// bitmap tiled over a rectangle.
#include "platform/gfx/Types.h"

namespace plat {
class TCanvas;
class TBitmap;
}  // namespace plat

namespace ctl {

// Draws the bitmap at its own size with its top-left corner at (X, Y), leaving out pixels of
// the key colour. The bitmap keeps Transparent on and the key as its TransparentColor.
void DrawTransparentKey(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, int X, int Y,
                        plat::TColor Key);
// The same with the bitmap's current transparent colour (its bottom-left pixel unless one
// is fixed); afterwards that colour is fixed on the bitmap.
void DrawTransparent(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, int X, int Y);

// Covers Rect with copies of the bitmap in rows, each copy from the bitmap's top-left corner:
// the pattern starts at Rect's top-left corner.
void TileBitmap(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect);
// The same walk with the pattern aligned to the canvas origin, so that areas painted
// separately join without a seam.
void TileBitmapAligned(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect);

}  // namespace ctl
