#include "controls/GradientWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace ctl {
namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb ToRgb(plat::TColor c) { return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; }

// Band colours of the line painter's walk over an extent starting at 0.
std::vector<plat::TColor> LineBands(const plat::TColor (&colors)[5], int colorCount, int lineSize,
                                    int extent) {
  std::vector<plat::TColor> bands;
  TGradientWalk walk(colors, colorCount, LineGradientStep(extent, colorCount), lineSize);
  for (int64_t pos = 0; pos <= extent;) {
    bands.push_back(walk.Color());
    walk.Advance(pos);
  }
  return bands;
}

const plat::TColor kProgressBar[5] = {16757781, 16755712, 15375872, 13995776, 12615680};
const plat::TColor kDefault[5] = {0x808080, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x000000};

TEST(GradientWalk, ProgressBarRowsDriftPastTheirColours) {
  auto bands = LineBands(kProgressBar, 4, 1, 20);
  ASSERT_EQ(bands.size(), 21u);  // the band at 20 lies outside the strip
  const Rgb first[] = {{21, 180, 255}, {17, 178, 255}, {13, 177, 255}, {8, 175, 255},
                       {4, 174, 255},  {4, 171, 251},  {4, 168, 247}};
  for (size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(ToRgb(bands[i]), first[i]) << i;
  // The accumulated walk leaves red at 4, so the last row misses (0, 128, 192) slightly.
  EXPECT_EQ(ToRgb(bands[19]), (Rgb{4, 130, 192}));
}

TEST(GradientWalk, DefaultGradientGreyLevels) {
  auto bands = LineBands(kDefault, 3, 3, 30);
  const int expected[] = {128, 166, 204, 242, 223, 204, 186, 204, 223, 242};
  ASSERT_GE(bands.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(ToRgb(bands[i]), (Rgb{expected[i], expected[i], expected[i]})) << "band " << i;
}

TEST(GradientWalk, OneSectionKeepsColor1) {
  auto bands = LineBands(kProgressBar, 1, 1, 20);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(bands[i], kProgressBar[0]) << i;
}

TEST(GradientWalk, LastColourHoldsOnceTheWalkEnds) {
  // Past the last section C1 and C2 are both Color(ColorCount + 1): the colour stays put.
  const plat::TColor colors[5] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
  TGradientWalk walk(colors, 2, 4, 1);
  int64_t pos = 0;
  std::vector<plat::TColor> seen;
  for (int i = 0; i < 16; ++i) {
    seen.push_back(walk.Color());
    walk.Advance(pos);
  }
  for (int i = 10; i < 16; ++i) EXPECT_EQ(seen[i], seen[9]) << i;
}

TEST(GradientWalk, StepsAndCountsOutsideTheirLimitsAreCorrected) {
  EXPECT_EQ(LineGradientStep(20, 4), 5);
  EXPECT_EQ(LineGradientStep(3, 4), 1);  // an extent below the count would divide by zero
  EXPECT_EQ(RectGradientStep(346, 20, 4), 43);
  EXPECT_EQ(RectGradientStep(20, 346, 4), 43);
  EXPECT_EQ(RectGradientStep(5, 3, 4), 1);
  EXPECT_EQ(EffectiveColorCount(0), 3);
  EXPECT_EQ(EffectiveColorCount(-2), 3);
  EXPECT_EQ(EffectiveColorCount(7), 4);  // never walks past Color5
  EXPECT_EQ(EffectiveColorCount(2), 2);
  // A tiny strip still walks (one section per pixel) instead of dividing by zero.
  auto bands = LineBands(kProgressBar, 4, 1, 2);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0], kProgressBar[0]);
}

}  // namespace
}  // namespace ctl
