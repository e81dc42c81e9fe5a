#pragma once
// How many characters of one stretch of text, in the canvas's current font,
// fit into a width. Widths of text are additive (the width of a string is the
// sum of its pieces), so the fit grows in chunks from the start and settles
// the last chunk by halving: the cost follows the characters that fit, never
// the length of the stretch, and each piece is measured once.
#include <cstdint>

#include "platform/gfx/Canvas.h"

namespace hv {

struct TTextFit {
  int32_t Count = 0;  // characters that fit
  int32_t Width = 0;  // their width, overhang not subtracted
};

// The largest n in 0..Count whose width minus Overhang is at most Width.
TTextFit FitText(plat::TCanvas& Canvas, const char* Text, int32_t Count, int32_t Width,
                 int32_t Overhang);

// Pixel width of Text[0..Count) as the canvas's font draws it.
int32_t MeasureText(plat::TCanvas& Canvas, const char* Text, int32_t Count);

}  // namespace hv
