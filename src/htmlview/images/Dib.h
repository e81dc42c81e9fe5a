#pragma once
// Pixel copies independent of any device, used to map pictures onto the
// viewer's shared palette and to draw background tiles; plus palette helpers.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/Dc.h"
#include "platform/gfx/Dib.h"
#include "platform/gfx/Palette.h"

namespace plat {
class TBitmap;
}

namespace hv {

class TDib {
public:
  // Pixel blocks from this size on come from a block of their own.
  static constexpr int kLargeBlock = 65280;

  // Copies Bitmap's pixels, read through Dc (Bitmap's palette, when it has
  // one, selected and realised there). EAbort when a large block cannot be
  // had, EOutOfMemory when no row could be read.
  TDib(plat::HDC dc, plat::TBitmap& bitmap);
  ~TDib();
  TDib(const TDib&) = delete;
  TDib& operator=(const TDib&) = delete;

  // Stretches the whole copy into (X, Y, W, H) of Dc with raster code Rop.
  void DrawStretched(plat::HDC dc, int x, int y, int w, int h, plat::DWORD rop) const;
  // A new bitmap compatible with the screen, made on ViewerPalette when it
  // exists; the caller owns it.
  plat::HBITMAP CreateScreenBitmap() const;

  const plat::BITMAPINFO* DibHeader() const { return Header.get(); }
  int DibHeaderSize() const { return HeaderSize; }
  const uint8_t* DibBits() const { return Bits; }
  int DibBitsSize() const { return BitsSize; }
  // True when the pixels live in a block of their own rather than the heap.
  bool BitsInOwnBlock() const { return LargeBlock; }
  int Width() const { return Header->bmiHeader.biWidth; }
  int Height() const { return Header->bmiHeader.biHeight; }

private:
  void FreeBits();

  std::unique_ptr<plat::BITMAPINFO> Header;
  int HeaderSize = 0;
  uint8_t* Bits = nullptr;
  int BitsSize = 0;
  bool LargeBlock = false;
};

// Independent copy, so the caller may free the source; null when nothing to copy.
plat::HPALETTE CopyPalette(plat::HPALETTE palette);
// The viewer's 256 entries: the system palette read through Dc, a colour cube
// over 55, 115, 165, 205, 235, 255 at 10..224 (white left out) and greys
// 135..250 at 225..248.
plat::HPALETTE BuildViewerPalette(plat::HDC dc);

}  // namespace hv
