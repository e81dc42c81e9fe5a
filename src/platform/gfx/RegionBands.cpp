/*
 * Keeps regions as bands: runs of rows with equal spans, each band indexing a range of one shared
 * span array. BandBuilder takes rows top to bottom, merges each row's sorted spans and extends the
 * previous band when a row repeats it. Finish then packages the result as a Bands shape.
 * CombineBands walks two band lists together in y, combining each stretch of rows with CombineRow,
 * and OffsetBands rebuilds a shifted copy.
 */
#include "platform/gfx/RegionBands.h"

#include <limits>

#include "platform/gfx/Region.h"

namespace plat {

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();

bool FitsInt(int64_t v) { return v >= kIntMin && v <= kIntMax; }

// The bands of a banded shape; a rectangle is lent one band of one span.
struct BandView {
  const RegionBand* bands = nullptr;
  size_t count = 0;
  const RegionSpan* spans = nullptr;
  RegionBand ownBand{};
  RegionSpan ownSpan{};

  explicit BandView(const RegionShape* s) {
    if (s->kind == RegionShape::Rect) {
      if (s->l >= s->r || s->t >= s->b) return;  // the empty clip
      ownBand = RegionBand{int(s->t), int(s->b), 0, 1};
      ownSpan = RegionSpan{int(s->l), int(s->r)};
      bands = &ownBand;
      count = 1;
      spans = &ownSpan;
    } else {
      bands = s->bands.data();
      count = s->bands.size();
      spans = s->spans.data();
    }
  }
  // A rectangle's view points at its own ownBand and ownSpan, so a copy would point into the
  // original.
  BandView(const BandView&) = delete;
  BandView& operator=(const BandView&) = delete;
};

bool Inside(int op, bool a, bool b) {
  switch (op) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    default: return a && !b;
  }
}

// Sweeps the span ends of two rows; each list's inside-ness flips at its ends.
void CombineRow(const RegionSpan* a, size_t na, const RegionSpan* b, size_t nb, int op,
                std::vector<RegionSpan>& out) {
  out.clear();
  // End i is x0 of span i/2 for even i and x1 for odd i. Past the last end it is INT64_MAX, so the
  // other list runs on.
  auto end = [](const RegionSpan* s, size_t n, size_t i) -> int64_t {
    if (i >= 2 * n) return std::numeric_limits<int64_t>::max();
    return i % 2 ? s[i / 2].x1 : s[i / 2].x0;
  };
  size_t ia = 0, ib = 0;
  bool inA = false, inB = false, inside = false;
  int start = 0;
  while (ia < 2 * na || ib < 2 * nb) {
    const int64_t xa = end(a, na, ia), xb = end(b, nb, ib);
    const int x = int(std::min(xa, xb));
    // Ends of both lists at one x are taken together. For example, a = [0,5) and b = [3,8) under
    // RGN_AND give [3,5).
    if (xa == x) inA = !inA, ++ia;
    if (xb == x) inB = !inB, ++ib;
    const bool now = Inside(op, inA, inB);
    if (now && !inside) start = x;
    if (!now && inside) out.push_back(RegionSpan{start, x});
    inside = now;
  }
}

}  // namespace

void BandBuilder::AddRows(int top, int bottom, const RegionSpan* s, size_t n) {
  // Spans must arrive sorted by x0, as each is merged only with the last kept one: (1,3), (3,5),
  // (7,9) become (1,5), (7,9). Empty spans are skipped.
  if (top >= bottom || n == 0) return;
  const size_t first = spans_.size();
  for (size_t i = 0; i < n; ++i) {
    if (s[i].x0 >= s[i].x1) continue;
    if (spans_.size() > first && s[i].x0 <= spans_.back().x1)
      spans_.back().x1 = std::max(spans_.back().x1, s[i].x1);
    else
      spans_.push_back(s[i]);
  }
  const size_t last = spans_.size();
  // A row without spans adds no band, leaving a gap in y.
  if (last == first) return;
  if (!bands_.empty()) {
    RegionBand& prev = bands_.back();
    // A row equal to the previous band and directly below it only lowers that band's bottom, and
    // its spans are dropped.
    if (prev.bottom == top && prev.last - prev.first == last - first &&
        std::equal(spans_.begin() + long(prev.first), spans_.begin() + long(prev.last), spans_.begin() + long(first),
                   [](const RegionSpan& p, const RegionSpan& q) { return p.x0 == q.x0 && p.x1 == q.x1; })) {
      prev.bottom = bottom;
      spans_.resize(first);
      return;
    }
  }
  bands_.push_back(RegionBand{top, bottom, uint32_t(first), uint32_t(last)});
}

ShapePtr BandBuilder::Finish() {
  if (bands_.empty()) return nullptr;
  auto s = std::make_shared<RegionShape>();
  s->kind = RegionShape::Bands;
  // The box takes the first band's top and the last band's bottom, so rows must be added top to
  // bottom. Only one band holding one span counts as a rectangle.
  TRect box{std::numeric_limits<int>::max(), bands_.front().top, std::numeric_limits<int>::min(),
            bands_.back().bottom};
  for (const RegionBand& b : bands_) {
    box.left = std::min(box.left, spans_[b.first].x0);
    box.right = std::max(box.right, spans_[b.last - 1].x1);
  }
  s->box = box;
  s->tight = box;
  s->tightKnown = true;
  s->rectState = bands_.size() == 1 && spans_.size() == 1 ? 1 : 2;
  s->l = box.left, s->t = box.top, s->r = box.right, s->b = box.bottom;
  s->bands = std::move(bands_);
  s->spans = std::move(spans_);
  s->bands.shrink_to_fit();
  s->spans.shrink_to_fit();
  // Moved-from vectors are cleared so the builder can be reused.
  bands_.clear();
  spans_.clear();
  return s;
}

bool IsBanded(const RegionShape* s) {
  if (!s) return false;
  if (s->kind == RegionShape::Bands) return true;
  // A rectangle counts as banded only when its coordinates fit the int fields of BandView.
  return s->kind == RegionShape::Rect && FitsInt(s->l) && FitsInt(s->t) && FitsInt(s->r) && FitsInt(s->b);
}

ShapePtr CombineBands(const RegionShape* a, const RegionShape* b, int op) {
  BandView va(a), vb(b);
  BandBuilder out;
  std::vector<RegionSpan> row;
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  size_t i = 0, j = 0;
  // y is the first row not yet produced. Each step starts at the next row where either side has a
  // band.
  int64_t y = std::numeric_limits<int64_t>::min();
  while (i < va.count || j < vb.count) {
    const RegionBand* ba = i < va.count ? &va.bands[i] : nullptr;
    const RegionBand* bb = j < vb.count ? &vb.bands[j] : nullptr;
    const int64_t aTop = ba ? std::max<int64_t>(y, ba->top) : kNone;
    const int64_t bTop = bb ? std::max<int64_t>(y, bb->top) : kNone;
    const int64_t top = std::min(aTop, bTop);
    const bool inA = ba && ba->top <= top, inB = bb && bb->top <= top;
    // The rows up to the next band edge of either side share their spans.
    int64_t bottom = kNone;
    // A step ends at the next band edge of either side: the bottom of a band it is inside,
    // otherwise the top. With a over rows [0,10) and b over [5,20), the steps are 0-5 with a
    // alone, 5-10 with both and 10-20 with b.
    if (ba) bottom = std::min<int64_t>(bottom, inA ? ba->bottom : ba->top);
    if (bb) bottom = std::min<int64_t>(bottom, inB ? bb->bottom : bb->top);
    CombineRow(inA ? va.spans + ba->first : nullptr, inA ? ba->last - ba->first : 0,
               inB ? vb.spans + bb->first : nullptr, inB ? bb->last - bb->first : 0, op, row);
    out.AddRows(int(top), int(bottom), row.data(), row.size());
    y = bottom;
    if (ba && ba->bottom <= y) ++i;
    if (bb && bb->bottom <= y) ++j;
  }
  return out.Finish();
}

ShapePtr OffsetBands(const RegionShape* a, int64_t dx, int64_t dy) {
  // A shift that takes the box out of int range gives null, so callers keep an arithmetic Offset
  // node.
  if (!FitsInt(a->box.left + dx) || !FitsInt(a->box.right + dx) || !FitsInt(a->box.top + dy) ||
      !FitsInt(a->box.bottom + dy))
    return nullptr;
  BandView v(a);
  BandBuilder out;
  std::vector<RegionSpan> row;
  for (size_t i = 0; i < v.count; ++i) {
    const RegionBand& b = v.bands[i];
    row.clear();
    for (uint32_t k = b.first; k < b.last; ++k)
      row.push_back(RegionSpan{int(v.spans[k].x0 + dx), int(v.spans[k].x1 + dx)});
    out.AddRows(int(b.top + dy), int(b.bottom + dy), row.data(), row.size());
  }
  return out.Finish();
}

}  // namespace plat
