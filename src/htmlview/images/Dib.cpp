/*
 * Copies a device bitmap's pixels into a memory block with GetDIBits, then draws them stretched or
 * turns them back into a screen bitmap. Palette helpers sit alongside. The constructor fills the
 * header, sizes and allocates the bits, and reads them with the bitmap's own palette selected.
 * FreeBits releases the bits by the same route they were allocated.
 */
#include "htmlview/images/Dib.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "htmlview/images/ScreenPalette.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DcScope.h"
#include "platform/sys/Exceptions.h"

namespace hv {

using namespace plat;

TDib::TDib(HDC dc, TBitmap& bitmap) : Header(std::make_unique<BITMAPINFO>()) {
  HBITMAP handle = bitmap.Handle();
  BITMAP info;
  if (GetObject(handle, sizeof info, &info) == 0) throw EOutOfMemory();
  int b = int(info.bmBitsPixel) * int(info.bmPlanes);
  HeaderSize = b <= 8 ? 40 + 4 * (1 << b) : 40;
  BITMAPINFOHEADER& h = Header->bmiHeader;
  h.biSize = 40;
  h.biWidth = info.bmWidth;
  h.biHeight = info.bmHeight;
  h.biPlanes = 1;
  // Sources of 16 and 32 bits are read as 24-bit; every other depth keeps its own.
  h.biBitCount = WORD(b == 16 || b == 32 ? 24 : b);
  h.biCompression = BI_RGB;
  // Row bytes times height is computed in 64 bits. A negative height gives a negative size, which
  // is refused with EAbort, as is any size past INT32_MAX.
  int64_t imageSize = int64_t(DibRowBytes(h.biWidth, h.biBitCount)) * int64_t(h.biHeight);
  if (imageSize < 0 || imageSize > INT32_MAX) throw EAbort();
  h.biSizeImage = DWORD(imageSize);

  BitsSize = int(imageSize);
  // LargeBlock chooses between malloc and new[], and FreeBits must release the bits by that same
  // choice.
  LargeBlock = BitsSize >= kLargeBlock;
  if (LargeBlock) {
    Bits = static_cast<uint8_t*>(std::malloc(size_t(BitsSize)));
    if (!Bits) throw EAbort();
  } else {
    // An image of zero bytes still gets a one-byte block.
    Bits = new uint8_t[size_t(BitsSize ? BitsSize : 1)];
  }

  int rows = 0;
  {
    // The bitmap's own palette, when it has one, decides what its indexes mean.
    std::optional<ScopedSelectPalette> palette;
    if (HPALETTE own = bitmap.Palette()) {
      palette.emplace(dc, own);
      RealizePalette(dc);
    }
    rows = GetDIBits(dc, handle, 0, UINT(h.biHeight), Bits, Header.get(), DIB_RGB_COLORS);
  }
  // A constructor that throws runs no destructor, so the bits are freed here before throwing.
  if (rows == 0) {
    FreeBits();
    throw EOutOfMemory();
  }
}

TDib::~TDib() { FreeBits(); }

void TDib::FreeBits() {
  if (LargeBlock)
    std::free(Bits);
  else
    delete[] Bits;
  // Setting Bits to null keeps a later release from touching memory that is already freed.
  Bits = nullptr;
}

void TDib::DrawStretched(HDC dc, int x, int y, int w, int h, DWORD rop) const {
  StretchDIBits(dc, x, y, w, h, 0, 0, Width(), Height(), Bits, Header.get(), DIB_RGB_COLORS, rop);
}

HBITMAP TDib::CreateScreenBitmap() const {
  ScopedScreenDC screen;
  std::optional<ScopedSelectPalette> palette;
  if (ViewerPalette) {
    palette.emplace(screen.Handle(), ViewerPalette);
    RealizePalette(screen.Handle());
  }
  return CreateDIBitmap(screen.Handle(), &Header->bmiHeader, CBM_INIT, Bits, Header.get(), DIB_RGB_COLORS);
}

HPALETTE CopyPalette(HPALETTE palette) {
  if (!palette) return nullptr;
  auto log = std::make_unique<LOGPALETTE>();
  UINT n = GetPaletteEntries(palette, 0, 256, log->palPalEntry);
  if (n == 0) return nullptr;
  log->palNumEntries = WORD(n);
  return CreatePalette(log.get());
}

HPALETTE BuildViewerPalette(HDC dc) {
  static constexpr uint8_t kLevels[6] = {55, 115, 165, 205, 235, 255};
  auto log = std::make_unique<LOGPALETTE>();
  log->palNumEntries = 256;
  GetSystemPaletteEntries(dc, 0, 256, log->palPalEntry);
  // Entries 0 to 9 keep the system values read above. The cube loop writes 6*6*6 - 1 = 215
  // entries, so i ends at 225.
  int i = 10;
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) {
        if (r == 5 && g == 5 && b == 5) continue;
        log->palPalEntry[i++] = PALETTEENTRY{kLevels[r], kLevels[g], kLevels[b], 0};
      }
  for (int k = 0; k < 24; ++k) {
    uint8_t v = uint8_t(135 + 5 * k);
    log->palPalEntry[225 + k] = PALETTEENTRY{v, v, v, 0};
  }
  return CreatePalette(log.get());
}

}  // namespace hv
