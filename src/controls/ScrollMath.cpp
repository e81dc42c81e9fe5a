/*
 * Integer results of scroll-bar arithmetic, computed in wider types and saturated back into int.
 */
#include "controls/ScrollMath.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace ctl {

namespace {

// NaN maps to 0; values outside int saturate at INT_MAX or INT_MIN.
int ToInt(long double v) {
  if (std::isnan(v)) return 0;
  if (v >= (long double)INT_MAX) return INT_MAX;
  if (v <= (long double)INT_MIN) return INT_MIN;
  return int(v);
}

}  // namespace

int SnapScrollPosition(int64_t v, int smallChange, int min, int max) {
  int64_t unit = smallChange == 0 ? 1 : smallChange;
  // Division truncates toward zero: v -7 with smallChange 5 gives -5, and v 7 gives 5.
  int64_t p = (v / unit) * unit;
  if (p < min) p = min;
  if (p > max) p = max;
  return int(p);
}

int ScrollThumbOffset(int track, int min, int max, int v) {
  if (max == min) return 0;
  long double scale = (long double)track / ((long double)max - min);
  return ToInt(std::nearbyint(scale * ((long double)v - min)));
}

int ScrollOffsetToPosition(int track, int min, int max, int offset) {
  if (max == min) return min;
  long double scale = (long double)track / ((long double)max - min);
  if (scale == 0) return min;
  return ToInt(std::trunc((long double)min + std::trunc(offset / scale)));
}

}  // namespace ctl
