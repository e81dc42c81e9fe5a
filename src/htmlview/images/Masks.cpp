/*
 * Makes a monochrome mask by copying a colour bitmap into a one-bit bitmap, where GDI turns pixels
 * of the source's background colour white and all others black. Drawing through that mask takes
 * two stretched copies onto the target: the mask is ANDed in, which clears the opaque area, and
 * then a copy of the picture whose transparent pixels were made black is ORed into that cleared
 * area.
 */
#include "htmlview/images/Masks.h"

#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/DcScope.h"

namespace hv {

using namespace plat;

namespace {

// A memory context with Bitmap selected for the scope.
class TMemoryDc {
public:
  TMemoryDc(HDC base, HBITMAP bitmap) : dc_(base), selected_(dc_.Handle(), bitmap) {}
  HDC Get() const { return dc_.Handle(); }
  explicit operator bool() const { return bool(dc_); }

private:
  ScopedMemoryDC dc_;
  ScopedSelectObject selected_;
};

// An owned GDI bitmap until it is handed over.
struct TBitmapHandle {
  HBITMAP handle;
  ~TBitmapHandle() {
    if (handle) DeleteObject(handle);
  }
  HBITMAP Release() {
    HBITMAP h = handle;
    handle = nullptr;
    return h;
  }
};

}  // namespace

std::unique_ptr<TBitmap> MakeMask(TBitmap& bitmap, bool useColor, TColor color) {
  const int w = bitmap.Width(), h = bitmap.Height();
  if (w <= 0 || h <= 0) return nullptr;
  // The bottom-left pixel is (0, h - 1).
  TColor key = useColor ? color : bitmap.Canvas().Pixels(0, h - 1);
  // This flag makes GDI read the key as a palette-relative RGB, so on a palette source it matches
  // the nearest entry of the realised palette.
  key = TColor(uint32_t(key) | 0x02000000u);

  ScopedScreenDC screen;
  TMemoryDc source(screen.Handle(), bitmap.Handle());
  TBitmapHandle mono{CreateBitmap(w, h, 1, 1, nullptr)};
  // An early return here deletes the monochrome bitmap through TBitmapHandle's destructor.
  if (!source || !mono.handle) return nullptr;
  TMemoryDc target(screen.Handle(), mono.handle);
  if (!target) return nullptr;
  {
    // Realising the bitmap's own palette lets the key resolve to the same entry the pixels use;
    // the inner scope restores palette and background colour before the mask is handed out.
    std::optional<ScopedSelectPalette> palette;
    if (HPALETTE own = bitmap.Palette()) {
      palette.emplace(source.Get(), own);
      RealizePalette(source.Get());
    }
    // A colour-to-monochrome copy turns the background colour white.
    ScopedBkColor background(source.Get(), COLORREF(key));
    BitBlt(target.Get(), 0, 0, w, h, source.Get(), 0, 0, SRCCOPY);
  }

  auto mask = std::make_unique<TBitmap>();
  // Release keeps the destructor from deleting the handle that the mask now owns.
  mask->SetHandle(mono.Release());
  return mask;
}

void StretchDrawMasked(HDC dc, TBitmap& bitmap, TBitmap& mask, int x, int y, int w, int h) {
  const int bw = bitmap.Width(), bh = bitmap.Height();
  if (w == 0 || h == 0 || bw <= 0 || bh <= 0 || !dc) return;
  // On a one-bit target the colour copies below have nothing to draw into.
  if (GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) == 1) return;

  TMemoryDc maskDc(dc, mask.Handle());
  TBitmapHandle inverted{CreateBitmap(bw, bh, 1, 1, nullptr)};
  TBitmapHandle cleared{CreateCompatibleBitmap(dc, bw, bh)};
  if (!maskDc || !inverted.handle || !cleared.handle) return;
  TMemoryDc invertedDc(dc, inverted.handle);
  TMemoryDc pictureDc(dc, bitmap.Handle());
  TMemoryDc clearedDc(dc, cleared.handle);
  if (!invertedDc || !pictureDc || !clearedDc) return;
  // In the inverted mask transparent pixels are 0 and opaque pixels are 1.
  BitBlt(invertedDc.Get(), 0, 0, bw, bh, maskDc.Get(), 0, 0, NOTSRCCOPY);

  // The picture with its transparent pixels black: opaque pixels meet white
  // (1) bits of the inverted mask and survive the AND.
  BitBlt(clearedDc.Get(), 0, 0, bw, bh, pictureDc.Get(), 0, 0, SRCCOPY);
  // When a monochrome source meets a colour target, 1 bits take the background colour and 0 bits
  // the text colour.
  SetBkColor(clearedDc.Get(), clWhite);
  SetTextColor(clearedDc.Get(), clBlack);
  BitBlt(clearedDc.Get(), 0, 0, bw, bh, invertedDc.Get(), 0, 0, SRCAND);

  // Mask white (transparent) keeps the target under SRCAND and black clears it; the OR that
  // follows then fills only the cleared area, because transparent picture pixels are black.
  ScopedBkColor bk(dc, clWhite);
  ScopedTextColor text(dc, clBlack);
  // White (transparent) mask pixels must survive shrinking.
  SetStretchBltMode(dc, WHITEONBLACK);
  StretchBlt(dc, x, y, w, h, maskDc.Get(), 0, 0, bw, bh, SRCAND);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, x, y, w, h, clearedDc.Get(), 0, 0, bw, bh, SRCPAINT);
}

}  // namespace hv
