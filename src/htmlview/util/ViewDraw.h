#pragma once
// The viewer's text-measuring and frame-drawing helpers.
#include <string_view>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Color.h"

namespace hv {

// The width, in logical units, of the first Count characters at Text in the
// font selected into DC; no overhang is subtracted. 0 for Count <= 0.
int GetTextWidth(plat::HDC DC, const char* Text, int Count);

// Word-wraps Text into the rectangle in the canvas's font and colour. Lines
// break only at blanks: a word wider than the rectangle stands alone and is
// clipped. Lines that would not fit entirely above Bottom are not drawn.
void DrawWrappedText(plat::TCanvas& Canvas, int Left, int Top, int Right, int Bottom,
                     std::string_view Text);

// Whether a document background counts as light: white in its low 24 bits,
// or the window colour while the system's window colour is white.
bool IsLightBackground(plat::TColor DocumentBackground);

// Outlines the rectangle in two colours with the canvas pen: left and top in
// the first, right and bottom in the second, raised or sunken. On a light
// document background silver stands in for the button highlight. The pen is
// left at the second colour.
void DrawBorder3D(plat::TColor DocumentBackground, plat::TCanvas& Canvas, int Left, int Top,
                  int Right, int Bottom, bool Raised);

}  // namespace hv
