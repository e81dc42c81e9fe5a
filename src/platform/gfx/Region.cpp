/*
 * Represents regions as shared trees of RegionShape nodes: rectangles, rounded rectangles,
 * polygons, combinations, offsets and bands, with null standing for the empty region. ShapeSpans
 * evaluates one row of any node as sorted pixel spans clipped to a window, recursing through
 * combinations and offsets. Banded turns small enough shapes into bands once and caches them on
 * the node, and CombineShapes combines banded operands at once, otherwise building a Combine node
 * evaluated row by row. ShapeBox and ShapeIsRect cache their answers on the node too.
 */
#include "platform/gfx/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gfx/RegionBands.h"
#include "platform/gfx/RegionShape.h"

namespace plat {

namespace {

// Saturates to int: 3000000000 becomes 2147483647. Used for clamped boxes and clip windows.
int ClampInt(int64_t v) {
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return int(v);
}

using Spans = std::vector<std::pair<int, int>>;

// Pixel span of a real interval of pixel centres: x + 0.5 in [xa, xb).
void AddRealSpan(double xa, double xb, int cl, int cr, Spans& out) {
  // Pixel x is covered when x + 0.5 >= xa, so the first is ceil(xa - 0.5) and the exclusive end is
  // ceil(xb - 0.5). For example, xa 2.0 and xb 5.0 give [2, 5), the centres 2.5 to 4.5. Both ends
  // are then clamped to [cl, cr).
  double fa = std::ceil(xa - 0.5), fb = std::ceil(xb - 0.5);
  int64_t a = fa < double(cl) ? cl : int64_t(fa), b = fb > double(cr) ? cr : int64_t(fb);
  if (a < b) out.emplace_back(int(a), int(b));
}

// Sorts, then merges overlapping or touching spans in place, with w marking the last kept span:
// (5,8), (1,3), (3,4) become (1,4), (5,8).
void MergeInto(Spans& s) {
  if (s.size() < 2) return;
  std::sort(s.begin(), s.end());
  size_t w = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i].first <= s[w].second)
      s[w].second = std::max(s[w].second, s[i].second);
    else
      s[++w] = s[i];
  }
  s.resize(w + 1);
}

// Each list must be sorted and free of overlaps, since its inside state just toggles at every end.
// Two ends of one list at the same x cancel, which joins touching spans.
void CombineSpans(const Spans& a, const Spans& b, int op, Spans& out) {
  // Sweep the boundaries of both lists; inside-ness of each list flips at its ends.
  std::vector<std::pair<int, int>> ev;  // (x, which) which: 1 for a, 2 for b
  for (auto& s : a) {
    ev.emplace_back(s.first, 1);
    ev.emplace_back(s.second, 1);
  }
  for (auto& s : b) {
    ev.emplace_back(s.first, 2);
    ev.emplace_back(s.second, 2);
  }
  std::sort(ev.begin(), ev.end());
  bool ia = false, ib = false, inside = false;
  int start = 0;
  for (size_t i = 0; i < ev.size();) {
    int x = ev[i].first;
    while (i < ev.size() && ev[i].first == x) {
      if (ev[i].second == 1)
        ia = !ia;
      else
        ib = !ib;
      ++i;
    }
    // The last case is RGN_DIFF. With a = [0,10) and b = [4,6), it emits [0,4) at x 4 and [6,10)
    // at x 10. The x > start test drops empty spans.
    bool now = op == RGN_AND ? (ia && ib) : op == RGN_OR ? (ia || ib) : op == RGN_XOR ? (ia != ib)
                                                                                     : (ia && !ib);
    if (now && !inside) start = x;
    if (!now && inside && x > start) out.emplace_back(start, x);
    inside = now;
  }
}

void ShapeSpans(const RegionShape* s, int64_t y, int cl, int cr, Spans& out) {
  if (!s || cl >= cr) return;
  // Once Banded has built bands for this node, rows are read from them instead of being evaluated.
  if (s->bandedKnown && s->banded) s = s->banded.get();
  if (y < s->box.top || y >= s->box.bottom) return;
  switch (s->kind) {
    case RegionShape::Rect: {
      if (y < s->t || y >= s->b) return;
      int64_t a = std::max<int64_t>(s->l, cl), b = std::min<int64_t>(s->r, cr);
      if (a < b) out.emplace_back(int(a), int(b));
      return;
    }
    case RegionShape::Round: {
      // Rows in the straight middle part keep the full half width rx. Corner rows shrink it by the
      // ellipse equation, using their distance d into the corner.
      double yc = double(y) + 0.5;
      if (yc <= double(s->t) || yc >= double(s->b)) return;
      double top = double(s->t) + s->ry, bottom = double(s->b) - s->ry, d = 0;
      if (yc < top)
        d = top - yc;
      else if (yc > bottom)
        d = yc - bottom;
      double hw = s->rx;
      if (d > 0) {
        double q = d / s->ry;
        if (q >= 1) return;
        hw = s->rx * std::sqrt(1 - q * q);
      }
      double xa = double(s->l) + s->rx - hw, xb = double(s->r) - s->rx + hw;
      // Strictly inside: x + 0.5 > xa and x + 0.5 < xb.
      double fa = std::floor(xa - 0.5) + 1, fb = std::ceil(xb - 0.5);
      int64_t a = fa < double(cl) ? cl : int64_t(fa), b = fb > double(cr) ? cr : int64_t(fb);
      if (a < b) out.emplace_back(int(a), int(b));
      return;
    }
    case RegionShape::Polygon: {
      double yc = double(y) + 0.5;
      thread_local std::vector<std::pair<double, int>> xs;
      xs.clear();
      const auto& e = s->edges;
      for (size_t i = 0; i + 3 < e.size(); i += 4) {
        double x1 = e[i], y1 = e[i + 1], x2 = e[i + 2], y2 = e[i + 3];
        // Each crossing of the row centre keeps +1 for an edge with increasing y and -1 otherwise,
        // for the winding count.
        if ((y1 <= yc && yc < y2) || (y2 <= yc && yc < y1))
          xs.emplace_back(x1 + (yc - y1) * (x2 - x1) / (y2 - y1), y2 > y1 ? 1 : -1);
      }
      std::sort(xs.begin(), xs.end());
      size_t before = out.size();
      if (s->fillMode == WINDING) {
        int wind = 0;
        double start = 0;
        for (auto& c : xs) {
          int prev = wind;
          wind += c.second;
          // A winding span runs from where the count leaves zero to where it returns to zero.
          // Alternate filling below pairs the sorted crossings.
          if (prev == 0 && wind != 0) start = c.first;
          if (prev != 0 && wind == 0) AddRealSpan(start, c.first, cl, cr, out);
        }
      } else {
        for (size_t i = 0; i + 1 < xs.size(); i += 2) AddRealSpan(xs[i].first, xs[i + 1].first, cl, cr, out);
      }
      // Rounded spans of separate runs can touch, so only the spans this polygon appended are
      // merged.
      if (out.size() - before > 1) {
        Spans part(out.begin() + long(before), out.end());
        MergeInto(part);
        out.resize(before);
        out.insert(out.end(), part.begin(), part.end());
      }
      return;
    }
    case RegionShape::Combine: {
      Spans a, b;
      ShapeSpans(s->a.get(), y, cl, cr, a);
      // An empty left side settles an intersection without evaluating the right one.
      if (s->op == RGN_AND && a.empty()) return;
      ShapeSpans(s->b2.get(), y, cl, cr, b);
      CombineSpans(a, b, s->op, out);
      return;
    }
    case RegionShape::Bands:
      ForBandSpans(s, int(y), cl, cr, [&out](int a, int b) { out.emplace_back(a, b); });
      return;
    case RegionShape::Offset: {
      // The clip window is moved into the child's coordinates and clamped to int, then results are
      // moved back and clipped again. For example, cl 0, cr 10 and dx 5 ask the child for [-5, 5)
      // and turn its [2, 4) into [7, 9).
      int64_t ncl = int64_t(cl) - s->dx, ncr = int64_t(cr) - s->dx;
      Spans a;
      ShapeSpans(s->a.get(), y - s->dy, ClampInt(ncl), ClampInt(ncr), a);
      for (auto& p : a) {
        int64_t x0 = p.first + s->dx, x1 = p.second + s->dx;
        if (x0 < cl) x0 = cl;
        if (x1 > cr) x1 = cr;
        if (x0 < x1) out.emplace_back(int(x0), int(x1));
      }
      return;
    }
  }
}

TRect BoxOf(int64_t l, int64_t t, int64_t r, int64_t b) {
  return TRect{ClampInt(l), ClampInt(t), ClampInt(r), ClampInt(b)};
}

// Only a Rect node reports SIMPLEREGION. Any other node, even bands covering a single rectangle,
// reports COMPLEXREGION.
int Complexity(const ShapePtr& s) {
  if (!s) return NULLREGION;
  return s->kind == RegionShape::Rect ? SIMPLEREGION : COMPLEXREGION;
}

// Rows and row-edge tests a shape may cost to be turned into bands when it is made;
// larger shapes stay arithmetic and are evaluated only where they are used.
constexpr int64_t kMaxBandRows = 1 << 15;
constexpr int64_t kMaxBandWork = 1 << 21;

bool FitsInt(int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// A round or polygon shape as bands, walked row by row; null when it is too large.
ShapePtr WalkIntoBands(const RegionShape* s) {
  // Bands hold int coordinates, so bounds outside int range are not walked.
  if (!FitsInt(s->l) || !FitsInt(s->r) || !FitsInt(s->t) || !FitsInt(s->b)) return nullptr;
  const TRect box = s->box;
  const int64_t rows = int64_t(box.bottom) - box.top;
  // A polygon row costs one test per stored edge plus one. For example, 30000 rows of a 99-edge
  // polygon cost 3000000, over kMaxBandWork, so that shape stays arithmetic.
  const int64_t perRow = s->kind == RegionShape::Polygon ? int64_t(s->edges.size() / 4) + 1 : 1;
  if (rows > kMaxBandRows || rows * perRow > kMaxBandWork) return nullptr;
  BandBuilder bands;
  Spans row;
  std::vector<RegionSpan> spans;
  for (int y = box.top; y < box.bottom; ++y) {
    row.clear();
    ShapeSpans(s, y, box.left, box.right, row);
    spans.clear();
    for (auto& p : row) spans.push_back(RegionSpan{p.first, p.second});
    bands.AddRows(y, y + 1, spans.data(), spans.size());
  }
  return bands.Finish();
}

// Stands for a banded shape that turned out to cover no pixel.
ShapePtr NoBands() {
  // A single shared empty Bands node with its tight box and rect state settled. Unlike null, which
  // Banded reads as too large, it records that banding succeeded and found nothing.
  static const ShapePtr none = [] {
    auto s = std::make_shared<RegionShape>();
    s->kind = RegionShape::Bands;
    s->tightKnown = true;
    s->rectState = 2;
    return ShapePtr(s);
  }();
  return none;
}

// Builds the bands of a shape that is neither a rectangle nor bands.
ShapePtr MakeBanded(const RegionShape* s) {
  // Too tall shapes stay arithmetic; checked first, so that a tree over such a
  // shape gives up at once instead of descending.
  if (int64_t(s->box.bottom) - s->box.top > kMaxBandRows) return nullptr;
  ShapePtr out;
  switch (s->kind) {
    case RegionShape::Round:
    case RegionShape::Polygon:
      out = WalkIntoBands(s);
      break;
    case RegionShape::Offset: {
      // The child must be banded itself. A Rect child in int range is its own banding and is
      // simply shifted.
      const RegionShape* a = Banded(s->a.get());
      if (!a) return nullptr;
      if (a->bands.empty() && a->kind == RegionShape::Bands) return NoBands();
      if (a->kind == RegionShape::Rect) return MakeRectShape(a->l + s->dx, a->t + s->dy, a->r + s->dx, a->b + s->dy);
      out = OffsetBands(a, s->dx, s->dy);
      if (!out) return nullptr;
      break;
    }
    case RegionShape::Combine: {
      const RegionShape* a = Banded(s->a.get());
      const RegionShape* b = a ? Banded(s->b2.get()) : nullptr;
      if (!a || !b) return nullptr;
      out = CombineBands(a, b, s->op);
      break;
    }
    default: return nullptr;
  }
  // An empty result becomes NoBands, so Banded caches success instead of a null that means too
  // large.
  return out ? out : NoBands();
}


}  // namespace

// Corners may come in either order. A zero width or height gives null, the empty region. The
// corners stay 64-bit while the box is clamped to int.
ShapePtr MakeRectShape(int64_t l, int64_t t, int64_t r, int64_t b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l == r || t == b) return nullptr;
  auto s = std::make_shared<RegionShape>();
  s->kind = RegionShape::Rect;
  s->l = l, s->t = t, s->r = r, s->b = b;
  s->box = BoxOf(l, t, r, b);
  return s;
}

namespace {
ShapePtr MakeRoundShape(int64_t l, int64_t t, int64_t r, int64_t b, double ew, double eh) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l == r || t == b) return nullptr;
  auto s = std::make_shared<RegionShape>();
  s->kind = RegionShape::Round;
  s->l = l, s->t = t, s->r = r, s->b = b;
  // Radii are half the corner ellipse size, capped at the rectangle. For example, 0,0,100,50 with
  // 30 by 80 gives rx 15 and ry 25. A zero radius falls back to a plain rectangle.
  s->rx = std::min(std::fabs(ew), double(r - l)) / 2;
  s->ry = std::min(std::fabs(eh), double(b - t)) / 2;
  if (s->rx <= 0 || s->ry <= 0) return MakeRectShape(l, t, r, b);
  s->box = BoxOf(l, t, r, b);
  return s;
}

bool Contains(const TRect& outer, const TRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
bool IsRect(const ShapePtr& s) { return s && s->kind == RegionShape::Rect; }
}  // namespace

ShapePtr MakeRoundRectShape(int64_t l, int64_t t, int64_t r, int64_t b, double ew, double eh) {
  return MakeRoundShape(l, t, r, b, ew, eh);
}
ShapePtr MakeEllipseShape(int64_t l, int64_t t, int64_t r, int64_t b) {
  // An ellipse is a rounded rectangle whose corner ellipse spans the whole rectangle.
  return MakeRoundShape(l, t, r, b, double(std::llabs(r - l)), double(std::llabs(b - t)));
}

// Edges are stored as x1, y1, x2, y2 quadruples, with the last point joining back to the first.
// Any fill mode other than WINDING becomes ALTERNATE. A flat outline, or one with only horizontal
// edges, gives null.
ShapePtr MakePolygonShape(const TPoint* pts, int n, int fillMode) {
  if (!pts || n < 3) return nullptr;
  auto s = std::make_shared<RegionShape>();
  s->kind = RegionShape::Polygon;
  s->fillMode = fillMode == WINDING ? WINDING : ALTERNATE;
  int64_t l = pts[0].x, r = pts[0].x, t = pts[0].y, b = pts[0].y;
  for (int i = 0; i < n; ++i) {
    const TPoint& p = pts[i];
    const TPoint& q = pts[(i + 1) % n];
    l = std::min<int64_t>(l, p.x), r = std::max<int64_t>(r, p.x);
    t = std::min<int64_t>(t, p.y), b = std::max<int64_t>(b, p.y);
    if (p.y == q.y) continue;  // horizontal edges never cross a scan line
    s->edges.insert(s->edges.end(), {double(p.x), double(p.y), double(q.x), double(q.y)});
  }
  if (l == r || t == b || s->edges.empty()) return nullptr;
  s->box = BoxOf(l, t, r, b);
  s->l = l, s->t = t, s->r = r, s->b = b;
  return s;
}

ShapePtr CombineShapes(const ShapePtr& a, const ShapePtr& b, int mode) {
  switch (mode) {
    case RGN_COPY: return a;
    // AND of disjoint boxes is empty. Two rectangles give their box intersection. A rectangle
    // covering the other operand's box returns that operand, shared.
    case RGN_AND: {
      if (!a || !b) return nullptr;
      TRect box;
      if (!IntersectRect(box, a->box, b->box)) return nullptr;
      if (IsRect(a) && IsRect(b)) return MakeRectShape(box.left, box.top, box.right, box.bottom);
      if (IsRect(b) && Contains(b->box, a->box)) return a;
      if (IsRect(a) && Contains(a->box, b->box)) return b;
      break;
    }
    case RGN_OR:
      if (!a) return b;
      if (!b) return a;
      if (IsRect(a) && Contains(a->box, b->box)) return a;
      if (IsRect(b) && Contains(b->box, a->box)) return b;
      break;
    case RGN_XOR:
      if (!a) return b;
      if (!b) return a;
      break;
    case RGN_DIFF: {
      if (!a) return nullptr;
      TRect box;
      // DIFF with a missing or disjoint b leaves a as it is, while a rectangle b covering a's box
      // empties it.
      if (!b || !IntersectRect(box, a->box, b->box)) return a;
      if (IsRect(b) && Contains(b->box, a->box)) return nullptr;
      break;
    }
    default: return nullptr;
  }
  // Operands that can be walked are combined into bands at once.
  if (const RegionShape* ba = Banded(a.get()))
    if (const RegionShape* bb = Banded(b.get())) return CombineBands(ba, bb, mode);
  // Unbandable operands make a Combine node. Its box is the intersection for AND, a's box for
  // DIFF, and the union otherwise.
  auto s = std::make_shared<RegionShape>();
  s->kind = RegionShape::Combine;
  s->op = mode;
  s->a = a;
  s->b2 = b;
  if (mode == RGN_AND)
    IntersectRect(s->box, a->box, b->box);
  else if (mode == RGN_DIFF)
    s->box = a->box;
  else
    UnionRect(s->box, a->box, b->box);
  if (s->box.IsEmpty()) return nullptr;
  return s;
}

ShapePtr OffsetShape(const ShapePtr& a, int64_t dx, int64_t dy) {
  // A zero move returns the shape itself. A Rect is shifted in 64 bits, and bands are shifted when
  // they stay in int range. An empty Bands node, for which OffsetBands gives null, is returned
  // unchanged.
  if (!a || (dx == 0 && dy == 0)) return a;
  if (a->kind == RegionShape::Rect) return MakeRectShape(a->l + dx, a->t + dy, a->r + dx, a->b + dy);
  if (a->kind == RegionShape::Bands)
    if (ShapePtr moved = OffsetBands(a.get(), dx, dy)) return moved;
  if (a->kind == RegionShape::Bands && a->bands.empty()) return a;
  // Anything else becomes an Offset node read through its child, with the shifted box clamped to
  // int.
  auto s = std::make_shared<RegionShape>();
  s->kind = RegionShape::Offset;
  s->a = a;
  s->dx = dx;
  s->dy = dy;
  s->box = BoxOf(int64_t(a->box.left) + dx, int64_t(a->box.top) + dy, int64_t(a->box.right) + dx,
                 int64_t(a->box.bottom) + dy);
  return s;
}

// Rect and banded shapes know their exact box. Other shapes are walked once, and the result is
// cached in tight.
TRect ShapeBox(const RegionShape* s) {
  if (!s) return TRect{};
  if (s->kind == RegionShape::Rect) return s->box;
  if (const RegionShape* b = Banded(s)) return b->box;
  if (s->tightKnown) return s->tight;
  s->tightKnown = true;
  s->tight = s->box;
  TRect box = s->box;
  // Walk the rows to find the exact extent, unless the shape is too tall for that.
  if (int64_t(box.bottom) - box.top > 65536 || box.IsEmpty()) return box;
  TRect out{};
  bool any = false;
  Spans sp;
  for (int y = box.top; y < box.bottom; ++y) {
    sp.clear();
    ShapeSpans(s, y, box.left, box.right, sp);
    if (sp.empty()) continue;
    if (!any) {
      // Spans are sorted, so front and back give each row's extent. The first non-empty row sets
      // the top and the last one the bottom.
      out = TRect{sp.front().first, y, sp.back().second, y + 1};
      any = true;
    } else {
      out.left = std::min(out.left, sp.front().first);
      out.right = std::max(out.right, sp.back().second);
      out.bottom = y + 1;
    }
  }
  s->tight = out;
  return out;
}

// rectState caches the answer: 0 unknown, 1 rectangle, 2 not. A walked shape counts as a rectangle
// only if every row of its exact box holds one span reaching both sides.
bool ShapeIsRect(const RegionShape* s) {
  if (!s) return false;
  if (s->kind == RegionShape::Rect) return true;
  if (const RegionShape* b = Banded(s)) return b->kind == RegionShape::Rect || b->rectState == 1;
  if (s->rectState) return s->rectState == 1;
  TRect box = ShapeBox(s);
  bool rect = !box.IsEmpty() && int64_t(box.bottom) - box.top <= 65536;
  Spans sp;
  for (int y = box.top; rect && y < box.bottom; ++y) {
    sp.clear();
    ShapeSpans(s, y, box.left, box.right, sp);
    rect = sp.size() == 1 && sp[0].first == box.left && sp[0].second == box.right;
  }
  s->rectState = rect ? 1 : 2;
  return rect;
}

// Returns the node itself for Bands or an int-range Rect, and null for a Rect beyond int range.
// Otherwise it returns the bands MakeBanded builds on the first call. A null result is cached too,
// so a too large shape is never retried.
const RegionShape* Banded(const RegionShape* s) {
  if (!s) return nullptr;
  if (IsBanded(s)) return s;
  if (s->kind == RegionShape::Rect) return nullptr;
  if (!s->bandedKnown) {
    s->bandedKnown = true;
    s->banded = MakeBanded(s);
  }
  return s->banded.get();
}

bool ShapeContains(const RegionShape* s, int x, int y) {
  // INT_MAX is refused because the one-pixel window [x, x + 1) would overflow.
  if (!s || x == std::numeric_limits<int>::max()) return false;
  if (s->bandedKnown && s->banded) s = s->banded.get();
  if (s->kind == RegionShape::Rect) return x >= s->l && x < s->r && y >= s->t && y < s->b;
  if (s->kind == RegionShape::Bands) {
    bool in = false;
    ForBandSpans(s, y, x, x + 1, [&in](int, int) { in = true; });
    return in;
  }
  thread_local Spans sp;
  sp.clear();
  ShapeSpans(s, y, x, x + 1, sp);
  return !sp.empty();
}

void RegionRowSpans(const RegionShape* shape, int y, int clipLeft, int clipRight,
                    std::vector<std::pair<int, int>>& out) {
  ShapeSpans(shape, y, clipLeft, clipRight, out);
}

GdiRegion::GdiRegion() : GdiObject(GdiKind::Region) {}
GdiRegion::~GdiRegion() = default;

namespace {
HRGN NewRegion(ShapePtr s) {
  // A null shape still makes a valid handle, one for an empty region.
  auto* r = new GdiRegion();
  r->shape = std::move(s);
  return r;
}
}  // namespace

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom) {
  return NewRegion(MakeRectShape(Left, Top, Right, Bottom));
}
HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRectRgn(R.left, R.top, R.right, R.bottom); }
HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom) {
  return NewRegion(MakeEllipseShape(Left, Top, Right, Bottom));
}
HRGN CreateEllipticRgnIndirect(const TRect& R) {
  return CreateEllipticRgn(R.left, R.top, R.right, R.bottom);
}
HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int Width, int Height) {
  return NewRegion(MakeRoundRectShape(Left, Top, Right, Bottom, Width, Height));
}
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
  // A negative count gives no handle, whereas fewer than three points give an empty region.
  if (Count < 0) return nullptr;
  return NewRegion(MakePolygonShape(Points, Count, FillMode));
}

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode) {
  // The call fails for modes outside RGN_AND..RGN_COPY, a missing Dest or Src1, or a missing Src2
  // with any mode but RGN_COPY.
  if (!Dest || !Src1 || (Mode != RGN_COPY && !Src2) || Mode < RGN_AND || Mode > RGN_COPY) return ERROR;
  Dest->shape = CombineShapes(Src1->shape, Mode == RGN_COPY ? nullptr : Src2->shape, Mode);
  return Complexity(Dest->shape);
}

BOOL PtInRegion(HRGN Rgn, int X, int Y) { return Rgn && ShapeContains(Rgn->shape.get(), X, Y); }

BOOL RectInRegion(HRGN Rgn, const TRect* R) {
  if (!Rgn || !R || !Rgn->shape) return false;
  // The rectangle is normalised, limited to the shape's box and scanned row by row until some span
  // is found.
  TRect r = *R, box;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (!IntersectRect(box, r, Rgn->shape->box)) return false;
  Spans sp;
  for (int y = box.top; y < box.bottom; ++y) {
    ShapeSpans(Rgn->shape.get(), y, box.left, box.right, sp);
    if (!sp.empty()) return true;
  }
  return false;
}

int GetRgnBox(HRGN Rgn, TRect* R) {
  if (!Rgn || !R) return ERROR;
  *R = ShapeBox(Rgn->shape.get());
  return R->IsEmpty() ? NULLREGION : Complexity(Rgn->shape);
}

int OffsetRgn(HRGN Rgn, int X, int Y) {
  if (!Rgn) return ERROR;
  Rgn->shape = OffsetShape(Rgn->shape, X, Y);
  return Complexity(Rgn->shape);
}

BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom) {
  if (!Rgn) return false;
  Rgn->shape = MakeRectShape(Left, Top, Right, Bottom);
  return true;
}

}  // namespace plat
