#pragma once
// The screen palette for one simulated screen depth, made for a test and
// freed again, the depth back at 24 bits.
#include "htmlview/images/ScreenPalette.h"
#include "platform/gfx/Screen.h"

class ScreenPaletteAt {
public:
  explicit ScreenPaletteAt(int bits) {
    plat::SetScreenBitsForTesting(bits);
    hv::InitializeScreenPalette();
  }
  ~ScreenPaletteAt() {
    hv::FinalizeScreenPalette();
    plat::SetScreenBitsForTesting(24);
  }
  ScreenPaletteAt(const ScreenPaletteAt&) = delete;
  ScreenPaletteAt& operator=(const ScreenPaletteAt&) = delete;
};
