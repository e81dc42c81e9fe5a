#pragma once
// The display resources the HTML view shares across the process: the class
// of the screen's colour depth, the one 256-entry palette of 256-colour
// screens, the pictures for pending and broken images, the image cache, the
// empty stream that means "image comes later", and the link and I-beam
// screen cursors. They are made once at start-up and freed at the end.
#include <cstdint>

#include "platform/gfx/Palette.h"

namespace plat {
class TBitmap;
class TMemoryStream;
}  // namespace plat

namespace hv {

class TStringBitmapList;

// 4, 8 or 24.
extern uint8_t ScreenColorBits;
// Exists only while ScreenColorBits is 8.
extern plat::HPALETTE ViewerPalette;
extern plat::TBitmap* PendingImage;    // bitmap 1002
extern plat::TBitmap* ErrorImage;      // bitmap 1001
extern plat::TBitmap* ErrorImageMask;  // bitmap 1005, white = transparent
extern TStringBitmapList* ImageCache;  // sorted
extern plat::TMemoryStream* DeferredImageStream;

// Screen cursor numbers of the view.
constexpr int crViewerLink = 1;   // cursor 1003, the hand over links
constexpr int crViewerIBeam = 2;  // cursor 1006

// The class of a depth of BitsPerPixel x Planes (taken as a byte).
uint8_t ColorBitsClass(int bitsPerPixel, int planes);

// Makes every value above; before any viewer exists. A second call does
// nothing until the finalisation.
void InitializeViewerGlobals();
// Frees them again (the cursors stay with the screen).
void FinalizeViewerGlobals();

}  // namespace hv
