// Pixel rules of lines and shapes: end points left out, right and bottom edges
// exclusive, pen and brush parts, ROP2 mixing and window origin.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"

using namespace plat;
using gfxtest::Target;
using gfxtest::Use;

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);
}

// Each case draws from (x0, y0) to (x1, y1) in a 5 x 3 target. The end point is never drawn: 0→4
// fills columns 0 to 3, and 4→0 fills 4 down to 1. A zero-length line draws nothing.
TEST(Lines, LineToLeavesOutItsEndPoint) {
  struct Case {
    int x0, y0, x1, y1;
    const char* pattern;
  } cases[] = {
      {0, 1, 4, 1, ".....\n####.\n.....\n"},
      {4, 1, 0, 1, ".....\n.####\n.....\n"},
      {2, 0, 2, 3, "..#..\n..#..\n..#..\n"},
      {0, 0, 3, 3, "#....\n.#...\n..#..\n"},
      {1, 1, 1, 1, ".....\n.....\n.....\n"},
  };
  for (const auto& c : cases) {
    Target t(5, 3);
    Use pen(t.dc, CreatePen(PS_SOLID, 1, kBlack));
    MoveToEx(t.dc, c.x0, c.y0, nullptr);
    LineTo(t.dc, c.x1, c.y1);
    EXPECT_EQ(t.Pattern(kBlack), c.pattern) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    TPoint p;
    GetCurrentPositionEx(t.dc, &p);
    // The current position still moves to the end point, even though that pixel was left out.
    EXPECT_EQ(p, (TPoint{c.x1, c.y1}));
  }
}

TEST(Lines, PolylineJoinsSegmentsAndLeavesOutTheLastPoint) {
  Target t(4, 4);
  Use pen(t.dc, CreatePen(PS_SOLID, 1, kBlack));
  TPoint pts[] = {{0, 0}, {3, 0}, {3, 3}};
  // Each segment leaves out its end, but the next segment starts there, so the corner (3, 0) is
  // drawn. Only (3, 3) is missing.
  Polyline(t.dc, pts, 3);
  EXPECT_EQ(t.Pattern(kBlack), "####\n...#\n...#\n....\n");
}

TEST(Lines, XorPenTwiceRestoresTheTarget) {
  Target t(6, 2, 32, RGB(10, 200, 30));
  Use pen(t.dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
  SetROP2(t.dc, R2_XORPEN);
  MoveToEx(t.dc, 0, 0, nullptr);
  LineTo(t.dc, 6, 0);
  // XOR with white inverts each channel: 255 - 10 = 245, 255 - 200 = 55 and 255 - 30 = 225.
  EXPECT_EQ(t.At(0, 0), RGB(245, 55, 225));
  MoveToEx(t.dc, 0, 0, nullptr);
  LineTo(t.dc, 6, 0);
  EXPECT_EQ(t.At(0, 0), RGB(10, 200, 30));
  // The second pass inverts back, and row 1 was never touched.
  EXPECT_EQ(t.At(0, 1), RGB(10, 200, 30));
}

TEST(Shapes, FillRectExcludesRightAndBottomAndIgnoresEmptyOrInverted) {
  Target t(5, 4);
  HBRUSH b = CreateSolidBrush(kBlack);
  TRect r{1, 1, 4, 3};
  FillRect(t.dc, &r, b);
  EXPECT_EQ(t.Pattern(kBlack), ".....\n.###.\n.###.\n.....\n");
  // Rectangles with left after right, top after bottom, zero width, or lying wholly off the target
  // must each draw nothing, so the count stays at the 3 x 2 = 6 pixels above.
  const TRect none[] = {{3, 0, 1, 2}, {0, 3, 2, 1}, {2, 2, 2, 4}, {-5, -5, -1, -1}, {9, 9, 20, 20}};
  for (const TRect& n : none) FillRect(t.dc, &n, b);
  EXPECT_EQ(t.Count(kBlack), 6);
  DeleteObject(b);
}

TEST(Shapes, RectanglePenOutlineInsideBrushInterior) {
  Target t(6, 5);
  Use pen(t.dc, CreatePen(PS_SOLID, 1, kBlack));
  Use brush(t.dc, CreateSolidBrush(kRed));
  Rectangle(t.dc, 0, 0, 5, 4);
  // The pen outline covers columns 0 to 4 and rows 0 to 3, and the brush fills only the interior
  // inside it.
  EXPECT_EQ(t.Pattern(kBlack), "#####.\n#...#.\n#...#.\n#####.\n......\n");
  EXPECT_EQ(t.Pattern(kRed), "......\n.###..\n.###..\n......\n......\n");
}

TEST(Shapes, RectangleWithNullPenFillsOnePixelLess) {
  Target t(5, 4);
  SelectObject(t.dc, GetStockObject(NULL_PEN));
  Use brush(t.dc, CreateSolidBrush(kBlack));
  // Without a pen the fill covers (0, 0)-(3, 2), one pixel short on the right and bottom compared
  // with the outline version.
  Rectangle(t.dc, 0, 0, 4, 3);
  EXPECT_EQ(t.Pattern(kBlack), "###..\n###..\n.....\n.....\n");
}

TEST(Shapes, FrameRectIsOnePixelInTheBrush) {
  Target t(5, 4);
  HBRUSH b = CreateSolidBrush(kBlack);
  TRect r{0, 0, 4, 4};
  FrameRect(t.dc, &r, b);
  DeleteObject(b);
  // The frame is one pixel wide and lies inside the rectangle's exclusive right and bottom edges.
  EXPECT_EQ(t.Pattern(kBlack), "####.\n#..#.\n#..#.\n####.\n");
}

TEST(Shapes, EllipseStaysInsideItsBoxAndIsSymmetric) {
  Target t(12, 9);
  Use pen(t.dc, CreatePen(PS_SOLID, 1, kBlack));
  Use brush(t.dc, CreateSolidBrush(kRed));
  Ellipse(t.dc, 1, 1, 11, 8);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      // Pixels outside the box (right and bottom exclusive) must stay white.
      bool inside = x >= 1 && x < 11 && y >= 1 && y < 8;
      if (!inside) {
        EXPECT_EQ(t.At(x, y), kWhite) << x << "," << y;
      }
      EXPECT_EQ(t.At(x, y), t.At(11 - x, y)) << x << "," << y;  // mirror about x = 6
      EXPECT_EQ(t.At(x, y), t.At(x, 8 - y)) << x << "," << y;   // mirror about y = 4.5
    }
  // The extreme rows and columns are reached, the corners are not.
  EXPECT_EQ(t.At(6, 1), kBlack);
  EXPECT_EQ(t.At(1, 4), kBlack);
  EXPECT_EQ(t.At(10, 4), kBlack);
  EXPECT_EQ(t.At(1, 1), kWhite);
  // The centre gets the brush colour, not the pen colour.
  EXPECT_EQ(t.At(6, 4), kRed);
}

TEST(Shapes, PolygonFillRuleDecidesTheCentreOfAStar) {
  // A five-pointed star drawn in one stroke: its centre has winding number 2.
  TPoint star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    Target t(21, 21);
    SelectObject(t.dc, GetStockObject(NULL_PEN));
    Use brush(t.dc, CreateSolidBrush(kBlack));
    SetPolyFillMode(t.dc, mode);
    Polygon(t.dc, star, 5);
    // The centre pixel has winding number 2. ALTERNATE sees an even crossing count and leaves it
    // white.
    EXPECT_EQ(t.At(10, 10), mode == WINDING ? kBlack : kWhite);
    // (10, 3) sits in the top point, where both rules agree.
    EXPECT_EQ(t.At(10, 3), kBlack);
  }
}

TEST(Shapes, WindowOriginMovesLogicalCoordinates) {
  Target t(6, 4);
  TPoint old;
  SetWindowOrgEx(t.dc, 10, 20, &old);
  EXPECT_EQ(old, (TPoint{0, 0}));
  HBRUSH b = CreateSolidBrush(kBlack);
  TRect r{11, 21, 13, 22};
  // Logical (11, 21)-(13, 22) minus origin (10, 20) is device (1, 1)-(3, 2).
  FillRect(t.dc, &r, b);
  DeleteObject(b);
  EXPECT_EQ(t.Pattern(kBlack), "......\n.##...\n......\n......\n");
  EXPECT_EQ(GetPixel(t.dc, 11, 21), kBlack);
  TRect clip;
  GetClipBox(t.dc, &clip);
  // The clip box is reported in logical coordinates: the device area 6 x 4 shifted by the origin.
  EXPECT_EQ(clip, (TRect{10, 20, 16, 24}));
}

TEST(Shapes, HugeAndNegativeCoordinatesAreClipped) {
  Target t(8, 8);
  Use pen(t.dc, CreatePen(PS_SOLID, 1, kBlack));
  Use brush(t.dc, CreateSolidBrush(kRed));
  Rectangle(t.dc, -2000000000, -2000000000, 2000000000, 2000000000);
  Ellipse(t.dc, -2000000000, 3, 2000000000, 5);
  MoveToEx(t.dc, -2000000000, 7, nullptr);
  LineTo(t.dc, 2000000000, 7);
  // The pen outline of the huge rectangle lies far off the target, so (0, 0) shows the brush.
  EXPECT_EQ(t.At(0, 0), kRed);
  EXPECT_EQ(t.At(4, 7), kBlack);
  HBRUSH b = CreateSolidBrush(kBlack);
  TRect r{-100, -100, 1, 1};
  // The negative part is clipped, and only pixel (0, 0) lies inside both rectangle and target.
  FillRect(t.dc, &r, b);
  DeleteObject(b);
  EXPECT_EQ(t.At(0, 0), kBlack);
  EXPECT_EQ(t.At(1, 1), kRed);
}

TEST(Shapes, Frame3DPutsCornersInTheBottomColour) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(5, 4);
  TRect r{0, 0, 5, 4};
  Frame3D(b.Canvas(), r, clWhite, clBlack, 1);
  // Frame3D shrinks the rectangle by the frame width on every side.
  EXPECT_EQ(r, (TRect{1, 1, 4, 3}));
  std::string rows;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      TColor c = b.Canvas().Pixels(x, y);
      rows += c == clBlack ? 'B' : c == clWhite ? 'W' : '?';
    }
    rows += '\n';
  }
  // New bitmaps are white inside; the frame shows the two colours.
  EXPECT_EQ(rows, "WWWWB\nWWWWB\nWWWWB\nBBBBB\n");
}

TEST(Shapes, DrawEdgeRaisedUsesTheClassicColours) {
  Target t(4, 4, 32, RGB(1, 2, 3));
  TRect r{0, 0, 4, 4};
  // EDGE_RAISED draws two rings. BF_ADJUST shrinks the rectangle by both, so a 4 x 4 rectangle
  // ends empty at (2, 2).
  DrawEdge(t.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r, (TRect{2, 2, 2, 2}));
  // The outer ring uses light at top-left and dark shadow at bottom-right. The inner ring at (1,
  // 1) and (2, 2) uses highlight and shadow.
  EXPECT_EQ(t.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(t.At(3, 3), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(t.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(t.At(2, 2), GetSysColor(COLOR_BTNSHADOW));
}
