#pragma once
// Monochrome masks of pictures (white where the picture is transparent) and
// drawing a picture stretched through its mask.
#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/Dc.h"

namespace plat {
class TBitmap;
}

namespace hv {

// Pixels of Color (or, without useColor, of the bottom-left pixel's colour)
// become white, all others black. Null when no mask can be made.
std::unique_ptr<plat::TBitmap> MakeMask(plat::TBitmap& bitmap, bool useColor, plat::TColor color);

// Draws Bitmap from its full size into (X, Y, W, H) of Dc; the target shows
// through where Mask is white. Bitmap and Mask are left unchanged; Dc keeps
// its colours and ends in colour-on-colour stretch mode.
void StretchDrawMasked(plat::HDC dc, plat::TBitmap& bitmap, plat::TBitmap& mask, int x, int y, int w, int h);

}  // namespace hv
