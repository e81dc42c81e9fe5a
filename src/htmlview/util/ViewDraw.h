#pragma once
// The viewer's text-measuring and frame-drawing helpers.
#include <string_view>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Color.h"

namespace hv {

// Pixel width of Text[0..Count) in DC's current font, overhang included;
// non-positive counts measure nothing.
int GetTextWidth(plat::HDC DC, const char* Text, int Count);

// Wraps at blanks only (an over-long word gets a line of its own and is
// clipped); a line that would cross Bottom is left out instead of cut.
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
