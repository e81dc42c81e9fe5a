#include "controls/ScrollMath.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

TEST(ScrollMath, ThumbOffsetsOfTheInstallerBar) {
  // Track 257 - 0 - 24 = 233 over 0..100.
  struct Case {
    int position, offset;
  };
  const Case cases[] = {{0, 0}, {25, 58}, {50, 116}, {75, 175}, {100, 233}};
  for (const Case& c : cases) EXPECT_EQ(ScrollThumbOffset(233, 0, 100, c.position), c.offset);
}

TEST(ScrollMath, OffsetBackToPosition) {
  EXPECT_EQ(ScrollOffsetToPosition(233, 20, 120, 233), 120);
  EXPECT_EQ(ScrollOffsetToPosition(233, 20, 120, 0), 20);
  EXPECT_EQ(ScrollOffsetToPosition(233, 0, 100, 116), 49);  // truncates
  EXPECT_EQ(ScrollOffsetToPosition(233, 0, 100, -50), -21);  // not limited here
}

TEST(ScrollMath, SnappingTruncatesThenClamps) {
  struct Case {
    int v, small, min, max, out;
  };
  const Case cases[] = {
      {17, 5, 0, 100, 15}, {-3, 5, 0, 100, 0},  {7, 5, 10, 100, 10}, {250, 1, 0, 100, 100},
      {-7, 5, -20, 100, -5}, {99, 10, 0, 95, 90}, {42, 1, 0, 100, 42},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapScrollPosition(c.v, c.small, c.min, c.max), c.out) << c.v << " / " << c.small;
}

TEST(ScrollMath, DegenerateFieldsDoNotDivideByZero) {
  EXPECT_EQ(SnapScrollPosition(17, 0, 0, 100), 17);  // SmallChange 0 snaps nothing
  EXPECT_EQ(ScrollThumbOffset(233, 50, 50, 50), 0);  // Max = Min: thumb at the start
  EXPECT_EQ(ScrollOffsetToPosition(233, 50, 50, 120), 50);
  EXPECT_EQ(ScrollOffsetToPosition(0, 0, 100, 10), 0);  // empty track
  EXPECT_EQ(SnapScrollPosition(-2147483647 - 1, -1, -2147483647 - 1, 0), -2147483647 - 1);
}

}  // namespace
}  // namespace ctl
