/*
 * Measures a stretch by summing per-character widths from the font table, and counts the leading
 * characters that fit a width widened by the overhang.
 */
#include "htmlview/document/text/TextFit.h"

#include <algorithm>

#include "htmlview/util/Clamp.h"

namespace hv {

int32_t MeasureText(const TGlyphWidths& Widths, const char* Text, int32_t Count) {
  if (Text == nullptr || Count <= 0) return 0;
  int64_t width = 0;
  for (int32_t i = 0; i < Count; ++i) width += Widths.Of(Text[i]);
  return ClampMeasuredWidth(width);
}

TTextFit FitText(const TGlyphWidths& Widths, const char* Text, int32_t Count, int32_t Width,
                 int32_t Overhang) {
  TTextFit fit;
  // The sum is taken in 64 bits, so Width near INT32_MAX plus an overhang cannot wrap. For
  // example, Width 100 and Overhang 3 admit characters totalling up to 103.
  const int64_t limit = int64_t(Width) + Overhang;
  if (Count <= 0 || limit < 0) return fit;
  int64_t width = 0;
  int32_t n = 0;
  for (; n < Count; ++n) {
    const int64_t next = width + Widths.Of(Text[n]);
    if (next > limit) break;
    width = next;
  }
  fit.Count = n;
  fit.Width = int32_t(std::min<int64_t>(width, INT32_MAX));
  return fit;
}

}  // namespace hv
