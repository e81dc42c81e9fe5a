/*
 * Rectangle arithmetic on TRect, whose right and bottom edges are exclusive, plus a rounding
 * MulDiv. IntersectRect and UnionRect write an all-zero rectangle when the result is empty and
 * return whether it is non-empty. OffsetRect and InflateRect change the rectangle in place.
 */
#include "platform/gfx/Types.h"

#include <algorithm>
#include <limits>

namespace plat {

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) {
    dst = TRect{};
    return false;
  }
  dst = r;
  return true;
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  // An empty input is ignored, so uniting with an empty rectangle gives the other one unchanged.
  if (a.IsEmpty()) {
    dst = b.IsEmpty() ? TRect{} : b;
  } else if (b.IsEmpty()) {
    dst = a;
  } else {
    dst = TRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
  }
  return !dst.IsEmpty();
}

void OffsetRect(TRect& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

void InflateRect(TRect& r, int dx, int dy) {
  r.left -= dx;
  r.right += dx;
  r.top -= dy;
  r.bottom += dy;
}

bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = int64_t(a) * int64_t(b);
  bool negative = (product < 0) != (c < 0);
  uint64_t num = product < 0 ? uint64_t(-product) : uint64_t(product);
  uint64_t den = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
  // Adding half the divisor rounds halves away from zero: 10 * 1 / 4 gives 3, and -10 * 1 / 4
  // gives -3.
  uint64_t q = (num + den / 2) / den;
  if (q > uint64_t(std::numeric_limits<int>::max())) return -1;
  return negative ? -int(q) : int(q);
}

}  // namespace plat
