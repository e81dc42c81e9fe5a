#pragma once
// Bitmap helpers for the drawn controls: see-through glyphs and tiled backgrounds.
#include "platform/gfx/Types.h"

namespace plat {
class TCanvas;
class TBitmap;
}  // namespace plat

namespace ctl {

// Unscaled blit at (X, Y) that skips Key-coloured pixels; the bitmap remembers Key as
// its transparent colour afterwards.
void DrawTransparentKey(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, int X, int Y,
                        plat::TColor Key);
// As above, keyed on whatever colour the bitmap treats as transparent now, which is
// then pinned so later edits of the corner pixel do not change it.
void DrawTransparent(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, int X, int Y);

// Fills Rect with repeats of the bitmap, the first one at Rect's corner.
void TileBitmap(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect);
// Repeats anchored at the canvas origin instead, so neighbouring fills line up.
void TileBitmapAligned(plat::TCanvas& Canvas, plat::TBitmap* Bitmap, const plat::TRect& Rect);

}  // namespace ctl
