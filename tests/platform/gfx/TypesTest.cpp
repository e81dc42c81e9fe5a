/*
 * Checks MulDiv's rounding and failure value, and how the rectangle helpers treat shared edges and
 * disjoint input.
 */
#include "platform/gfx/Types.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

struct MulDivCase {
  int a, b, c, expected;
};

TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsFailureAsMinusOne) {
  // Each row is a, b, c and the expected a*b/c. For example, 10*1/4 is 2.5 and gives 3, while
  // 9*1/4 is 2.25 and gives 2. Dividing by zero gives -1, as do 0x40000000*4 over 1 or 2, whose
  // quotients do not fit in int. 2000000000*3/3 shows the product is held wider than int.
  const MulDivCase cases[] = {
      {12, 96, 72, 16},   {10, 1, 4, 3},      {-10, 1, 4, -3},     {10, -1, 4, -3},
      {9, 1, 4, 2},       {7, 1, -2, -4},     {-7, -1, -2, -4},    {5, 5, 0, -1},
      {0x40000000, 4, 1, -1}, {0x40000000, 4, 2, -1},
      {2000000000, 3, 3, 2000000000}, {0, 123, 7, 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
  }
}

TEST(Rects, IntersectionOfDisjointRectanglesIsEmptyAndZeroed) {
  TRect r;
  // Right and bottom edges are exclusive, so rectangles sharing only x=10 do not intersect, and
  // the output is cleared to an empty TRect.
  EXPECT_FALSE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_EQ(r, TRect{});
  EXPECT_TRUE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(5, -5, 20, 5)));
  EXPECT_EQ(r, Rect(5, 0, 10, 5));
  // For the same reason, a point on the right edge x=10 lies outside.
  EXPECT_FALSE(PtInRect(Rect(0, 0, 10, 10), Point(10, 5)));
  EXPECT_TRUE(PtInRect(Rect(0, 0, 10, 10), Point(9, 9)));
}

}  // namespace
}  // namespace plat
