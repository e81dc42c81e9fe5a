#pragma once
// Small helpers for the pixel tests of the drawn controls.
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

namespace ctl::test {

// A 32-bit bitmap filled with one colour.
inline std::unique_ptr<plat::TBitmap> MakeBitmap(int w, int h, plat::TColor fill) {
  auto b = std::make_unique<plat::TBitmap>();
  b->SetPixelFormat(plat::pf32bit);
  b->SetSize(w, h);
  b->Canvas().Brush().SetColor(fill);
  b->Canvas().FillRect(plat::Rect(0, 0, w, h));
  return b;
}

inline plat::TColor Pixel(plat::TBitmap& b, int x, int y) { return b.Canvas().Pixels(x, y); }

// A bitmap whose every pixel has its own colour: red = x, green = y, blue = 0x55.
inline std::unique_ptr<plat::TBitmap> MakePattern(int w, int h) {
  auto b = MakeBitmap(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->Canvas().SetPixels(x, y, plat::TColor(x | (y << 8) | (0x55 << 16)));
  return b;
}

inline plat::TColor PatternAt(int x, int y) { return plat::TColor(x | (y << 8) | (0x55 << 16)); }

}  // namespace ctl::test
