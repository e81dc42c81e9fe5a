#include "htmlview/document/text/TextFit.h"

#include <algorithm>

#include "htmlview/util/ViewDraw.h"

namespace hv {
namespace {

// The first chunk is about a short word; chunks double up to a size that keeps
// the overshoot past a line's end small.
constexpr int32_t kFirstChunk = 16;
constexpr int32_t kLargestChunk = 1024;

}  // namespace

int32_t MeasureText(plat::TCanvas& Canvas, const char* Text, int32_t Count) {
  if (Count <= 0) return 0;
  // A zero-width measurement selects the canvas's font into its context.
  Canvas.TextExtent({});
  return GetTextWidth(Canvas.Handle(), Text, Count);
}

TTextFit FitText(plat::TCanvas& Canvas, const char* Text, int32_t Count, int32_t Width,
                 int32_t Overhang) {
  TTextFit fit;
  const int64_t limit = int64_t(Width) + Overhang;
  if (Count <= 0 || limit < 0) return fit;
  Canvas.TextExtent({});
  const plat::HDC dc = Canvas.Handle();
  int64_t width = 0;
  int32_t chunk = kFirstChunk;
  while (fit.Count < Count) {
    const int32_t len = std::min(chunk, Count - fit.Count);
    const int64_t w = GetTextWidth(dc, Text + fit.Count, len);
    if (width + w <= limit) {
      fit.Count += len;
      width += w;
      chunk = std::min(chunk * 2, kLargestChunk);
      continue;
    }
    // The end lies inside this chunk: halve [lo, hi), lo fitting, hi not.
    int32_t lo = 0, hi = len;
    while (hi - lo > 1) {
      const int32_t mid = lo + (hi - lo) / 2;
      const int64_t piece = GetTextWidth(dc, Text + fit.Count + lo, mid - lo);
      if (width + piece <= limit) {
        lo = mid;
        width += piece;
      } else {
        hi = mid;
      }
    }
    fit.Count += lo;
    break;
  }
  fit.Width = int32_t(std::min<int64_t>(width, INT32_MAX));
  return fit;
}

}  // namespace hv
