/*
 * Checks the scroll bar's arithmetic alone against the hand-worked cases of ScrollCases.h: thumb
 * offsets along the installer's 233-pixel track, offsets turned back into values, and written
 * values snapped to SmallChange and clamped. The last test feeds empty ranges, empty tracks and
 * extreme values that a plain division would fail on.
 */
#include "controls/ScrollMath.h"

#include <gtest/gtest.h>

#include "ScrollCases.h"

namespace ctl {
namespace {

using namespace scroll_cases;

TEST(ScrollMath, ThumbOffsetsOfTheInstallerBar) {
  for (const ThumbCase& c : kInstallerThumb)
    EXPECT_EQ(ScrollThumbOffset(kInstallerTrack, 0, 100, c.position), c.offset) << c.position;
}

TEST(ScrollMath, OffsetBackToPosition) {
  for (const OffsetCase& c : kInstallerOffsets)
    EXPECT_EQ(ScrollOffsetToPosition(kInstallerTrack, c.min, c.max, c.offset), c.position) << c.offset;
}

TEST(ScrollMath, SnappingTruncatesThenClamps) {
  for (const SnapCase& c : kSnaps)
    EXPECT_EQ(SnapScrollPosition(c.write, c.smallChange, c.min, c.max), c.position)
        << c.write << " / " << c.smallChange;
}

TEST(ScrollMath, DegenerateFieldsDoNotDivideByZero) {
  EXPECT_EQ(SnapScrollPosition(17, 0, 0, 100), 17);  // SmallChange 0 snaps nothing
  EXPECT_EQ(ScrollThumbOffset(233, 50, 50, 50), 0);  // Max = Min: thumb at the start
  // With Max equal to Min every offset maps to Min, even 120, which lies past the track.
  EXPECT_EQ(ScrollOffsetToPosition(233, 50, 50, 120), 50);
  EXPECT_EQ(ScrollOffsetToPosition(0, 0, 100, 10), 0);  // empty track
  // The lowest int with SmallChange -1 must come back as it is; dividing it by -1 would overflow
  // int.
  EXPECT_EQ(SnapScrollPosition(-2147483647 - 1, -1, -2147483647 - 1, 0), -2147483647 - 1);
}

}  // namespace
}  // namespace ctl
