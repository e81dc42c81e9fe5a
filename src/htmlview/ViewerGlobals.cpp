/*
 * Creates and frees the viewer's process-wide state: screen colour depth, palette, placeholder
 * bitmaps, cursors, image cache and a deferred image stream. InitializeViewerGlobals and
 * FinalizeViewerGlobals pair through the Initialized flag, so a repeated call of either does
 * nothing until the other has run.
 */
#include "htmlview/ViewerGlobals.h"

#include "htmlview/Dib.h"
#include "htmlview/ImageCache.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dc.h"
#include "platform/sys/Resources.h"
#include "platform/sys/Streams.h"
#include "platform/ui/Screen.h"

namespace hv {

uint8_t ScreenColorBits = 24;
plat::HPALETTE ViewerPalette = nullptr;
plat::TBitmap* PendingImage = nullptr;
plat::TBitmap* ErrorImage = nullptr;
plat::TBitmap* ErrorImageMask = nullptr;
TStringBitmapList* ImageCache = nullptr;
plat::TMemoryStream* DeferredImageStream = nullptr;

namespace {

bool Initialized = false;

// A bitmap resource of the program; an empty bitmap when it is missing or
// damaged, so that drawing it paints nothing.
plat::TBitmap* LoadBitmapResource(int id) {
  // Never returns null: a missing resource leaves the new bitmap empty, and a failed load replaces
  // it with a fresh empty one.
  auto* bitmap = new plat::TBitmap;
  if (const plat::ResourceEntry* res = plat::FindResource(id, "BITMAP")) {
    try {
      bitmap->LoadFromBytes(res->data, res->size);
    } catch (const std::exception&) {
      delete bitmap;
      bitmap = new plat::TBitmap;
    }
  }
  return bitmap;
}

}  // namespace

uint8_t ColorBitsClass(int bitsPerPixel, int planes) {
  // Bits per pixel times planes, then bucketed: 8 x 1 gives 8, 1 x 4 gives 4, 16 or 32 bits give
  // 24.
  uint8_t n = uint8_t(uint16_t(bitsPerPixel * planes));
  if (n <= 4) return 4;
  if (n <= 8) return 8;
  return 24;
}

void InitializeViewerGlobals() {
  if (Initialized) return;
  Initialized = true;

  plat::HDC screen = plat::GetScreenDC();
  try {
    ScreenColorBits =
        ColorBitsClass(plat::GetDeviceCaps(screen, plat::BITSPIXEL), plat::GetDeviceCaps(screen, plat::PLANES));
    ViewerPalette = nullptr;
    if (ScreenColorBits == 8) ViewerPalette = BuildViewerPalette(screen);
  } catch (...) {
    // The screen DC is released before the exception goes on, as it is on the normal path.
    plat::ReleaseScreenDC(screen);
    throw;
  }
  plat::ReleaseScreenDC(screen);

  PendingImage = LoadBitmapResource(1002);
  ErrorImage = LoadBitmapResource(1001);
  ErrorImageMask = LoadBitmapResource(1005);

  if (plat::Screen) {
    plat::Screen->SetCursors(crViewerLink, plat::LoadCursor(1003));
    plat::Screen->SetCursors(crViewerIBeam, plat::LoadCursor(1006));
  }

  ImageCache = new TStringBitmapList;
  ImageCache->SetSorted(true);
  DeferredImageStream = new plat::TMemoryStream;
}

void FinalizeViewerGlobals() {
  if (!Initialized) return;
  Initialized = false;
  if (ViewerPalette) plat::DeleteObject(ViewerPalette);
  ViewerPalette = nullptr;
  delete PendingImage;
  delete ErrorImage;
  delete ErrorImageMask;
  delete ImageCache;
  delete DeferredImageStream;
  // Nulling the pointers lets a later InitializeViewerGlobals start afresh.
  PendingImage = ErrorImage = ErrorImageMask = nullptr;
  ImageCache = nullptr;
  DeferredImageStream = nullptr;
}

}  // namespace hv
