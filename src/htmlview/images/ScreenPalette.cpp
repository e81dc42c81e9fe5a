/*
 * Reads the screen's colour depth once at start-up and builds the shared palette only when the
 * screen has 256 colours. The screen DC is released whether the reading succeeds or throws.
 * FinalizeScreenPalette deletes the palette and clears the global.
 */
#include "htmlview/images/ScreenPalette.h"

#include "htmlview/images/Dib.h"
#include "platform/gfx/Dc.h"

namespace hv {

uint8_t ScreenColorBits = 24;
plat::HPALETTE ViewerPalette = nullptr;

uint8_t ColorBitsClass(int bitsPerPixel, int planes) {
  // The product is cut to a byte before it is classed. For example, 32 x 1 stays 32 and gives 24,
  // while 16 x 16 = 256 becomes 0 and gives 4.
  uint8_t n = uint8_t(uint16_t(bitsPerPixel * planes));
  if (n <= 4) return 4;
  if (n <= 8) return 8;
  return 24;
}

void InitializeScreenPalette() {
  plat::HDC screen = plat::GetScreenDC();
  try {
    ScreenColorBits =
        ColorBitsClass(plat::GetDeviceCaps(screen, plat::BITSPIXEL), plat::GetDeviceCaps(screen, plat::PLANES));
    ViewerPalette = nullptr;
    if (ScreenColorBits == 8) ViewerPalette = BuildViewerPalette(screen);
  } catch (...) {
    plat::ReleaseScreenDC(screen);
    throw;
  }
  plat::ReleaseScreenDC(screen);
}

void FinalizeScreenPalette() {
  if (ViewerPalette) plat::DeleteObject(ViewerPalette);
  ViewerPalette = nullptr;
}

}  // namespace hv
