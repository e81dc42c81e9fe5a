// Regions (computed, not rasterised) and clipping of contexts.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"

using namespace plat;
using gfxtest::Target;
using gfxtest::Use;

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Owns one region handle and deletes it on destruction. Copying is deleted, so each handle is
// deleted once.
struct Rgn {
  explicit Rgn(HRGN h) : h(h) {}
  ~Rgn() { DeleteObject(h); }
  Rgn(const Rgn&) = delete;
  Rgn& operator=(const Rgn&) = delete;
  HRGN h;
};
}  // namespace

TEST(Region, PointTestsByShape) {
  Rgn rect(CreateRectRgn(0, 0, 10, 5));
  Rgn ellipse(CreateEllipticRgn(0, 0, 10, 10));
  TPoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
  Rgn poly(CreatePolygonRgn(tri, 3, ALTERNATE));
  struct Case {
    HRGN r;
    int x, y;
    bool in;
  } cases[] = {
      {rect.h, 0, 0, true},      {rect.h, 9, 4, true},    {rect.h, 10, 4, false}, {rect.h, 9, 5, false},
      {rect.h, -1, 0, false},    {ellipse.h, 5, 5, true}, {ellipse.h, 0, 5, true}, {ellipse.h, 0, 0, false},
      {ellipse.h, 9, 9, false},  {ellipse.h, 9, 5, true}, {poly.h, 0, 0, true},   {poly.h, 8, 0, true},
      {poly.h, 5, 5, false},     {poly.h, 4, 4, true},    {poly.h, 0, 8, true},   {poly.h, 0, 9, false},
  };
  // The results agree with testing pixel centres. For the triangle, (4, 4) has centre (4.5, 4.5)
  // with sum 9, below 10, so it is in. (0, 9) sums to exactly 10 and is out.
  for (const auto& c : cases) EXPECT_EQ(PtInRegion(c.r, c.x, c.y), c.in) << c.x << "," << c.y;
  // An image-map circle of centre (50, 50) and radius 10 is the ellipse in (40, 40, 61, 61).
  Rgn circle(CreateEllipticRgn(40, 40, 61, 61));
  // The ellipse centre is (50.5, 50.5) with radius 10.5. Pixel (40, 50) has centre 10 away, so it
  // is in. (41, 41) is 9.5 away on both axes, about 13.4, so it is out.
  EXPECT_TRUE(PtInRegion(circle.h, 50, 55));
  EXPECT_TRUE(PtInRegion(circle.h, 40, 50));
  EXPECT_TRUE(PtInRegion(circle.h, 60, 50));
  EXPECT_FALSE(PtInRegion(circle.h, 50, 65));
  EXPECT_FALSE(PtInRegion(circle.h, 41, 41));
}

TEST(Region, WindingAndAlternateDifferOnOverlaps) {
  // Two squares wound the same way, the second inside the first.
  TPoint pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}};
  Rgn alt(CreatePolygonRgn(pts, 10, ALTERNATE));
  Rgn wind(CreatePolygonRgn(pts, 10, WINDING));
  // Inside the inner square a ray crosses two edges wound the same way. The crossing count is
  // even, so ALTERNATE leaves it out. The winding sum is 2, so WINDING keeps it in.
  EXPECT_FALSE(PtInRegion(alt.h, 5, 5));
  EXPECT_TRUE(PtInRegion(wind.h, 5, 5));
  EXPECT_TRUE(PtInRegion(alt.h, 1, 5));
}

TEST(Region, CombineModes) {
  struct Case {
    int mode;
    // a covers x in [0, 10) and b covers [5, 15) on row 0. Point 2 is only in a, 7 is in both, and
    // 12 is only in b.
    bool at2, at7, at12;  // points (2,0), (7,0), (12,0)
    int result;
  } cases[] = {
      {RGN_AND, false, true, false, SIMPLEREGION}, {RGN_OR, true, true, true, COMPLEXREGION},
      {RGN_XOR, true, false, true, COMPLEXREGION}, {RGN_DIFF, true, false, false, COMPLEXREGION},
      {RGN_COPY, true, true, false, SIMPLEREGION},
  };
  for (const auto& c : cases) {
    // Fresh regions are made for every case because the destination is overwritten.
    Rgn a(CreateRectRgn(0, 0, 10, 1)), b(CreateRectRgn(5, 0, 15, 1)), d(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(d.h, a.h, b.h, c.mode), c.result) << c.mode;
    EXPECT_EQ(PtInRegion(d.h, 2, 0), c.at2) << c.mode;
    EXPECT_EQ(PtInRegion(d.h, 7, 0), c.at7) << c.mode;
    EXPECT_EQ(PtInRegion(d.h, 12, 0), c.at12) << c.mode;
  }
  Rgn a(CreateRectRgn(0, 0, 4, 4)), b(CreateRectRgn(0, 0, 4, 4));
  // The destination may also be a source. Subtracting an identical rectangle leaves nothing.
  EXPECT_EQ(CombineRgn(a.h, a.h, b.h, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(a.h, a.h, nullptr, RGN_AND), ERROR);
}

TEST(Region, BoxIsExactAfterSubtraction) {
  Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(0, 0, 10, 4));
  CombineRgn(a.h, a.h, b.h, RGN_DIFF);
  TRect box;
  EXPECT_EQ(GetRgnBox(a.h, &box), COMPLEXREGION);
  // Removing the top four rows shrinks the box to the exact remainder rather than keeping the old
  // bounds.
  EXPECT_EQ(box, (TRect{0, 4, 10, 10}));
  OffsetRgn(a.h, 5, -4);
  GetRgnBox(a.h, &box);
  EXPECT_EQ(box, (TRect{5, 0, 15, 6}));
  EXPECT_TRUE(PtInRegion(a.h, 5, 0));
}

TEST(Region, HugeCoordinatesStayArithmetic) {
  Rgn e(CreateEllipticRgn(-2000000000, -2000000000, 2000000000, 2000000000));
  EXPECT_TRUE(PtInRegion(e.h, 0, 0));
  EXPECT_TRUE(PtInRegion(e.h, 1999999000, 0));
  EXPECT_FALSE(PtInRegion(e.h, 1999999999, 1999999999));
  TPoint pts[] = {{-2147483647, -2147483647}, {2147483647, -2147483647}, {0, 2147483647}};
  Rgn p(CreatePolygonRgn(pts, 3, WINDING));
  EXPECT_TRUE(PtInRegion(p.h, 0, 0));
  Rgn r(CreateRectRgn(-2147483647, 0, 2147483647, 1));
  // The left edge moves to 0 and the right edge moves beyond any int. The point just below the int
  // maximum must still test inside.
  OffsetRgn(r.h, 2147483647, 0);
  EXPECT_TRUE(PtInRegion(r.h, 2147483646, 0));
  // Filling one into a small target touches only its pixels.
  Target t(4, 4);
  HBRUSH b = CreateSolidBrush(kBlack);
  EXPECT_TRUE(FillRgn(t.dc, e.h, b));
  DeleteObject(b);
  // All 16 pixel centres of the 4 x 4 target lie deep inside the ellipse.
  EXPECT_EQ(t.Count(kBlack), 16);
}

TEST(Region, FillRgnUsesLogicalCoordinates) {
  Target t(5, 3);
  // With window origin x = 1, logical (2, 1)-(4, 2) lands on device columns 1 and 2 of row 1.
  SetWindowOrgEx(t.dc, 1, 0, nullptr);
  Rgn r(CreateRectRgn(2, 1, 4, 2));
  HBRUSH b = CreateSolidBrush(kBlack);
  FillRgn(t.dc, r.h, b);
  DeleteObject(b);
  EXPECT_EQ(t.Pattern(kBlack), ".....\n.##..\n.....\n");
}

TEST(Clip, SelectIntersectAndExclude) {
  Target t(6, 4);
  Rgn r(CreateRectRgn(1, 0, 5, 4));
  EXPECT_EQ(SelectClipRgn(t.dc, r.h), SIMPLEREGION);
  DeleteObject(r.h);  // the context keeps its own copy
  // A new empty handle replaces the deleted one, so the destructor does not delete the same handle
  // twice.
  r.h = CreateRectRgn(0, 0, 0, 0);
  // Cutting a hole out of the selected rectangle leaves a frame, so the clip is complex. Its box
  // stays the outer rectangle.
  EXPECT_EQ(ExcludeClipRect(t.dc, 2, 1, 4, 3), COMPLEXREGION);
  TRect box;
  EXPECT_EQ(GetClipBox(t.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (TRect{1, 0, 5, 4}));
  HBRUSH b = CreateSolidBrush(kBlack);
  TRect all{0, 0, 6, 4};
  FillRect(t.dc, &all, b);
  EXPECT_EQ(t.Pattern(kBlack), ".####.\n.#..#.\n.#..#.\n.####.\n");
  // A point outside the clip reads back as CLR_INVALID.
  EXPECT_EQ(GetPixel(t.dc, 2, 1), CLR_INVALID);
  // Only column 1 of the frame lies inside (0, 0, 2, 10).
  EXPECT_EQ(IntersectClipRect(t.dc, 0, 0, 2, 10), SIMPLEREGION);
  GetClipBox(t.dc, &box);
  EXPECT_EQ(box, (TRect{1, 0, 2, 4}));
  // Column 1 and (4, 0, 5, 1) do not meet, so the clip becomes empty.
  EXPECT_EQ(IntersectClipRect(t.dc, 4, 0, 5, 1), NULLREGION);
  // A null region removes the clip, so the box is the whole target again.
  SelectClipRgn(t.dc, nullptr);
  GetClipBox(t.dc, &box);
  EXPECT_EQ(box, (TRect{0, 0, 6, 4}));
  DeleteObject(b);
}

TEST(Clip, EllipticClipShapesTextAndBlits) {
  Target t(10, 10);
  Rgn e(CreateEllipticRgn(0, 0, 10, 10));
  SelectClipRgn(t.dc, e.h);
  Target s(10, 10, 32, kBlack);
  BitBlt(t.dc, 0, 0, 10, 10, s.dc, 0, 0, SRCCOPY);
  // Blitted pixels must match PtInRegion exactly, which ties clipping and point tests to one rule.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(t.At(x, y) == kBlack, bool(PtInRegion(e.h, x, y))) << x << "," << y;
}

TEST(Clip, SaveAndRestoreBringBackTheState) {
  Target t(4, 4);
  int level = SaveDC(t.dc);
  IntersectClipRect(t.dc, 0, 0, 1, 1);
  SetWindowOrgEx(t.dc, 3, 3, nullptr);
  SetTextColor(t.dc, RGB(1, 2, 3));
  // One restore brings back the clip, the window origin and the text colour together.
  EXPECT_TRUE(RestoreDC(t.dc, level));
  TRect box;
  EXPECT_EQ(GetClipBox(t.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (TRect{0, 0, 4, 4}));
  EXPECT_EQ(GetTextColor(t.dc), 0u);
  // No saved state remains after the restore above, so restoring to level 1 fails.
  EXPECT_FALSE(RestoreDC(t.dc, 1));
}
