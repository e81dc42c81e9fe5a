#pragma once
// Widths of one stretch of text in one font, and how many of its characters
// fit into a width. Widths of text are additive (the width of a string is the
// sum of its characters'), so both are sums over the font's character widths
// and the fit stops at the first character past the width: the cost follows
// the characters that fit, never the length of the stretch.
#include <cstdint>

#include "htmlview/document/FontRuns.h"

namespace hv {

struct TTextFit {
  int32_t Count = 0;  // characters that fit
  int32_t Width = 0;  // their width, overhang not subtracted
};

// The largest n in 0..Count whose width minus Overhang is at most Width.
TTextFit FitText(const TGlyphWidths& Widths, const char* Text, int32_t Count, int32_t Width,
                 int32_t Overhang);

// Pixel width of Text[0..Count) as the font draws it, within the range the
// device reports widths in.
int32_t MeasureText(const TGlyphWidths& Widths, const char* Text, int32_t Count);

}  // namespace hv
