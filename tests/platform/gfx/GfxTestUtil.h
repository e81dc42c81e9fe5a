#pragma once
// A memory context over a fresh bitmap, with pixel reading for exact checks.
#include <string>

#include "platform/gfx/Gfx.h"

namespace gfxtest {

using namespace plat;

class Target {
 public:
  Target(int w, int h, int bpp = 32, COLORREF fill = RGB(255, 255, 255)) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(w, h, 1, UINT(bpp), nullptr);
    old = SelectObject(dc, bmp);
    HBRUSH b = CreateSolidBrush(fill);
    TRect r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  // The pixel as COLORREF, read straight from the surface (not through clip or origin).
  COLORREF At(int x, int y) const {
    const Surface* s = bmp->surface.get();
    uint32_t v = s->PixelRGB(x, y);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  uint32_t Raw(int x, int y) const { return bmp->surface->RawPixel(x, y); }
  int Width() const { return bmp->surface->Width(); }
  int Height() const { return bmp->surface->Height(); }
  // Rows as characters: '#' where the pixel equals c, '.' elsewhere.
  std::string Pattern(COLORREF c) const {
    std::string s;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) s += At(x, y) == c ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) n += At(x, y) == c;
    return n;
  }

  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
};

// Selects a pen or brush for the lifetime of the guard and deletes it after.
class Use {
 public:
  Use(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj), old_(SelectObject(dc, obj)) {}
  ~Use() {
    SelectObject(dc_, old_);
    DeleteObject(obj_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  HDC dc_;
  HGDIOBJ obj_, old_;
};

}  // namespace gfxtest
