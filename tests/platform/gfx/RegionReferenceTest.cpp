// Regions made of random rectangles, ellipses and polygons, combined and moved at
// random, against a plain per-pixel reference: every point test, the box, filling,
// clipping and the rectangle test must agree with it. The reference decides in exact
// integer arithmetic; a pixel whose centre lies exactly on an edge may go either
// way and is not compared.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>

#include "GfxTestUtil.h"

using namespace plat;
using gfxtest::Target;

namespace {

constexpr int kOut = 0, kIn = 1, kEdge = 2;
// The part of the plane compared: [kLow, kHigh) in both directions.
constexpr int kLow = -20, kHigh = 90;
using Mask = std::function<int(int x, int y)>;

Mask RectMask(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return [=](int x, int y) { return x >= l && x < r && y >= t && y < b ? kIn : kOut; };
}

// Inside when the pixel centre lies strictly inside the ellipse in the box.
Mask EllipseMask(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return [=](int x, int y) {
    using Wide = __int128;
    const Wide w = r - l, h = b - t;
    if (w == 0 || h == 0) return kOut;
    const Wide cx = Wide(2) * x + 1 - (Wide(l) + r), cy = Wide(2) * y + 1 - (Wide(t) + b);
    const Wide lhs = cx * cx * h * h + cy * cy * w * w, rhs = w * w * h * h;
    return lhs < rhs ? kIn : lhs == rhs ? kEdge : kOut;
  };
}

// Crossings of a ray from the pixel centre to the left; alternate counts them,
// winding sums their directions.
Mask PolygonMask(std::vector<TPoint> pts, int fillMode) {
  return [=](int x, int y) {
    const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
    int crossings = 0, winding = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const TPoint& p = pts[i];
      const TPoint& q = pts[(i + 1) % pts.size()];
      const int64_t x1 = 2 * int64_t(p.x), y1 = 2 * int64_t(p.y), x2 = 2 * int64_t(q.x), y2 = 2 * int64_t(q.y);
      if (!((y1 <= py && py < y2) || (y2 <= py && py < y1))) continue;
      const int64_t cross = (px - x1) * (y2 - y1) - (py - y1) * (x2 - x1);
      if (cross == 0) return kEdge;
      const bool left = y2 > y1 ? cross > 0 : cross < 0;
      if (!left) continue;
      ++crossings;
      winding += y2 > y1 ? 1 : -1;
    }
    const bool in = fillMode == WINDING ? winding != 0 : crossings % 2 == 1;
    return in ? kIn : kOut;
  };
}

Mask Combined(Mask a, Mask b, int mode) {
  return [=](int x, int y) {
    const int u = a(x, y), v = mode == RGN_COPY ? kOut : b(x, y);
    if (mode == RGN_COPY) return u;
    if (u == kEdge || v == kEdge) return kEdge;
    const bool p = u == kIn, q = v == kIn;
    const bool in = mode == RGN_AND ? p && q : mode == RGN_OR ? p || q : mode == RGN_XOR ? p != q : p && !q;
    return in ? kIn : kOut;
  };
}

Mask Moved(Mask a, int dx, int dy) {
  return [=](int x, int y) { return a(x - dx, y - dy); };
}

struct Made {
  HRGN rgn;
  Mask mask;
  bool huge;  // reaches far outside the compared part
  std::string what;
};

class Shapes {
 public:
  explicit Shapes(unsigned seed) : rng_(seed) {}
  int Coord() { return Between(-5, 70); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  Made Any() {
    switch (Between(0, 5)) {
      case 0:
      case 1: {
        int l = Coord(), t = Coord(), r = Coord(), b = Coord();
        return {CreateRectRgn(l, t, r, b), RectMask(l, t, r, b), false, "rect"};
      }
      case 2:
      case 3: {
        int l = Coord(), t = Coord(), r = Coord(), b = Coord();
        return {CreateEllipticRgn(l, t, r, b), EllipseMask(l, t, r, b), false, "ellipse"};
      }
      case 4: {
        std::vector<TPoint> pts(size_t(Between(3, 8)));
        for (TPoint& p : pts) p = TPoint{Coord(), Coord()};
        const int mode = Between(0, 1) ? WINDING : ALTERNATE;
        return {CreatePolygonRgn(pts.data(), int(pts.size()), mode), PolygonMask(pts, mode), false, "polygon"};
      }
      default: {
        // Far taller than any screen: such shapes stay arithmetic.
        if (Between(0, 1)) {
          std::vector<TPoint> pts{{Coord(), -60000}, {Coord(), Coord()}, {Coord(), 60000}};
          return {CreatePolygonRgn(pts.data(), 3, ALTERNATE), PolygonMask(pts, ALTERNATE), true, "tall polygon"};
        }
        const int t = Coord();
        return {CreateEllipticRgn(-100000, t, Coord(), t + 100000), EllipseMask(-100000, t, 40, t + 100000), true,
                "huge ellipse"};
      }
    }
  }

 private:
  std::mt19937 rng_;
};

// Every pixel of the compared part that the reference decides, and whether any is undecided.
template <class F>
bool ForDecided(const Mask& m, F&& f) {
  bool edge = false;
  for (int y = kLow; y < kHigh; ++y)
    for (int x = kLow; x < kHigh; ++x) {
      const int v = m(x, y);
      if (v == kEdge)
        edge = true;
      else
        f(x, y, v == kIn);
    }
  return edge;
}

}  // namespace

TEST(RegionReference, RandomShapesCombinedAndMovedMatchAPixelMask) {
  Shapes shapes(20261216);
  const int modes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY};
  for (int trial = 0; trial < 160; ++trial) {
    Made acc = shapes.Any();
    std::string story = acc.what;
    const int steps = shapes.Between(1, 4);
    for (int s = 0; s < steps; ++s) {
      if (shapes.Between(0, 3) == 0) {
        const int dx = shapes.Between(-4, 4), dy = shapes.Between(-4, 4);
        OffsetRgn(acc.rgn, dx, dy);
        acc.mask = Moved(acc.mask, dx, dy);
        story += " moved(" + std::to_string(dx) + "," + std::to_string(dy) + ")";
        continue;
      }
      Made next = shapes.Any();
      const int mode = modes[shapes.Between(0, 4)];
      HRGN dest = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(dest, acc.rgn, next.rgn, mode);
      DeleteObject(acc.rgn);
      DeleteObject(next.rgn);
      acc.rgn = dest;
      acc.mask = Combined(acc.mask, next.mask, mode);
      acc.huge = acc.huge || (mode != RGN_COPY && next.huge);
      story += " op" + std::to_string(mode) + " " + next.what;
    }
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + story);

    int wrong = 0, inside = 0;
    TRect want{kHigh, kHigh, kLow, kLow};
    const bool edge = ForDecided(acc.mask, [&](int x, int y, bool in) {
      if (bool(PtInRegion(acc.rgn, x, y)) != in && ++wrong <= 3) ADD_FAILURE() << "point " << x << "," << y;
      if (!in) return;
      ++inside;
      want = TRect{std::min(want.left, x), std::min(want.top, y), std::max(want.right, x + 1),
                   std::max(want.bottom, y + 1)};
    });
    EXPECT_EQ(wrong, 0);

    if (!edge && !acc.huge) {
      TRect box;
      const int kind = GetRgnBox(acc.rgn, &box);
      if (inside == 0) {
        EXPECT_EQ(kind, NULLREGION);
      } else {
        EXPECT_NE(kind, NULLREGION);
        EXPECT_EQ(box, want);
      }
    }

    // Filled in logical co-ordinates moved so that the whole compared part shows.
    {
      Target t(kHigh - kLow, kHigh - kLow);
      SetWindowOrgEx(t.dc, kLow, kLow, nullptr);
      HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
      FillRgn(t.dc, acc.rgn, black);
      DeleteObject(black);
      int bad = 0;
      ForDecided(acc.mask, [&](int x, int y, bool in) {
        if ((t.At(x - kLow, y - kLow) == RGB(0, 0, 0)) != in && ++bad <= 3) ADD_FAILURE() << "fill " << x << "," << y;
      });
      EXPECT_EQ(bad, 0);
    }

    // As a clip (device co-ordinates) of a fill over everything.
    {
      Target t(kHigh, kHigh);
      SelectClipRgn(t.dc, acc.rgn);
      HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
      TRect all{0, 0, kHigh, kHigh};
      FillRect(t.dc, &all, black);
      DeleteObject(black);
      int bad = 0;
      ForDecided(acc.mask, [&](int x, int y, bool in) {
        if (x < 0 || y < 0) return;
        if ((t.At(x, y) == RGB(0, 0, 0)) != in && ++bad <= 3) ADD_FAILURE() << "clip " << x << "," << y;
      });
      EXPECT_EQ(bad, 0);
    }

    for (int k = 0; k < 8; ++k) {
      const int l = shapes.Coord(), t = shapes.Coord();
      const TRect r{l, t, l + shapes.Between(1, 12), t + shapes.Between(1, 12)};
      bool any = false, undecided = false;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          const int v = acc.mask(x, y);
          any = any || v == kIn;
          undecided = undecided || v == kEdge;
        }
      if (!undecided || any) {
        EXPECT_EQ(bool(RectInRegion(acc.rgn, &r)), any) << r.left << "," << r.top;
      }
    }
    DeleteObject(acc.rgn);
  }
}

// The clip of a context is the region at the time it is selected: changing the
// region afterwards changes nothing, and restoring brings back the earlier clip.
TEST(RegionReference, SelectedClipIsACopyAndRestores) {
  Target t(20, 20);
  HRGN ring = CreateEllipticRgn(0, 0, 20, 20);
  HRGN hole = CreateEllipticRgn(5, 5, 15, 15);
  CombineRgn(ring, ring, hole, RGN_DIFF);
  const int level = SaveDC(t.dc);
  SelectClipRgn(t.dc, ring);
  CombineRgn(ring, ring, ring, RGN_DIFF);  // now empty
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  TRect all{0, 0, 20, 20};
  FillRect(t.dc, &all, black);
  const Mask want = Combined(EllipseMask(0, 0, 20, 20), EllipseMask(5, 5, 15, 15), RGN_DIFF);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (want(x, y) != kEdge) {
        EXPECT_EQ(t.At(x, y) == RGB(0, 0, 0), want(x, y) == kIn) << x << "," << y;
      }
  RestoreDC(t.dc, level);
  TRect box;
  EXPECT_EQ(GetClipBox(t.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, all);
  DeleteObject(black);
  DeleteObject(ring);
  DeleteObject(hole);
}
