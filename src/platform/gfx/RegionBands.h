#pragma once
// Implementation detail of regions: shapes kept as y-x bands. Combining two banded
// shapes walks their bands once; a row's spans are found by a binary search and
// read in place, so clipping a row allocates nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/RegionShape.h"

namespace plat {

// Collects rows in order of y into bands; rows that repeat the band above them
// extend it.
class BandBuilder {
 public:
  // Adds rows [top, bottom) with the spans s[0..n), sorted; touching spans are joined.
  void AddRows(int top, int bottom, const RegionSpan* s, size_t n);
  // The bands as a shape; null when no row had a span.
  ShapePtr Finish();

 private:
  std::vector<RegionBand> bands_;
  std::vector<RegionSpan> spans_;
};

// True for a rectangle or bands whose co-ordinates all fit an int.
bool IsBanded(const RegionShape* s);
// a op b for two banded shapes (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF); null when empty.
ShapePtr CombineBands(const RegionShape* a, const RegionShape* b, int op);
// Banded a moved by (dx, dy), or null when a co-ordinate would leave the int range.
ShapePtr OffsetBands(const RegionShape* a, int64_t dx, int64_t dy);

// The band of a banded shape (kind Bands) that holds row y, or null.
inline const RegionBand* FindBand(const RegionShape* s, int y) {
  auto it = std::partition_point(s->bands.begin(), s->bands.end(),
                                 [y](const RegionBand& b) { return b.bottom <= y; });
  return it != s->bands.end() && it->top <= y ? &*it : nullptr;
}

// Calls f(x0, x1) for the spans of row y of a banded shape (kind Bands) inside [x0, x1).
template <class F>
void ForBandSpans(const RegionShape* s, int y, int x0, int x1, F&& f) {
  const RegionBand* band = FindBand(s, y);
  if (!band) return;
  const RegionSpan* first = s->spans.data() + band->first;
  const RegionSpan* last = s->spans.data() + band->last;
  first = std::partition_point(first, last, [x0](const RegionSpan& sp) { return sp.x1 <= x0; });
  for (const RegionSpan* sp = first; sp != last && sp->x0 < x1; ++sp) f(std::max(sp->x0, x0), std::min(sp->x1, x1));
}

}  // namespace plat
