#pragma once
// The screen's colour depth as the HTML view sees it, and the one 256-entry
// palette that every picture is mapped to on 256-colour screens.
#include <cstdint>

#include "platform/gfx/Palette.h"

namespace hv {

// 4, 8 or 24.
extern uint8_t ScreenColorBits;
// Exists only while ScreenColorBits is 8.
extern plat::HPALETTE ViewerPalette;

// The class of a depth of BitsPerPixel x Planes (taken as a byte).
uint8_t ColorBitsClass(int bitsPerPixel, int planes);

// Reads the screen's depth and builds the palette for 256-colour screens.
void InitializeScreenPalette();
void FinalizeScreenPalette();

}  // namespace hv
