/*
 * Tests the channel arithmetic the controls share. Colours split into channels with red in the low
 * byte, and float channels are rounded and clamped back to 0..255. Shades are made by adding a
 * delta to every channel, with system colours resolved before shading but not before splitting.
 */
#include "controls/ColorMan.h"

#include <gtest/gtest.h>

#include "controls/NumMan.h"
#include "platform/gfx/Color.h"

namespace ctl {
namespace {

TEST(NumMan, MinIntTakesTheSmaller) {
  EXPECT_EQ(MinInt(3, 8), 3);
  EXPECT_EQ(MinInt(8, 3), 3);
  EXPECT_EQ(MinInt(-5, -5), -5);
}

TEST(ColorMan, SplitRGBTakesTheColourLiterally) {
  int r, g, b;
  SplitRGB(0x00C08010, r, g, b);
  EXPECT_EQ(r, 0x10);
  EXPECT_EQ(g, 0x80);
  EXPECT_EQ(b, 0xC0);
  SplitRGB(TColor(0x8000000F), r, g, b);  // clBtnFace is not resolved
  EXPECT_EQ(r, 15);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
}

TEST(ColorMan, ClampByteRoundsTiesToEvenThenClamps) {
  struct Case {
    float in;
    int out;
  };
  // Ties go to the even integer, so 127.5 and 128.5 both give 128. Clamping comes after rounding,
  // so -0.6 rounds to -1 and then clamps to 0.
  const Case cases[] = {{127.5f, 128}, {128.5f, 128}, {0.5f, 0},   {1.5f, 2},    {2.5f, 2},
                        {-0.4f, 0},    {-0.6f, 0},    {300.f, 255}, {255.4f, 255}, {254.5f, 254},
                        {1e30f, 255},  {-1e30f, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClampByte(c.in), c.out) << c.in;
}

TEST(ColorMan, RealsToColorPutsRedLow) {
  // 21, 180 and 255 become 0x15, 0xB4 and 0xFF from the low byte up. In the second case -3 clamps
  // to 0, 400 to 255, and 127.5 rounds to 128.
  EXPECT_EQ(RealsToColor(21.f, 180.f, 255.f), TColor(0xFFB415));
  EXPECT_EQ(RealsToColor(-3.f, 400.f, 127.5f), TColor(0x80FF00));
}

TEST(ColorMan, LightenAndDarkenClampEachChannel) {
  EXPECT_EQ(LightenColor(0x000000, 64), TColor(0x404040));
  EXPECT_EQ(LightenColor(0xFFFFFF, 64), TColor(0xFFFFFF));
  EXPECT_EQ(DarkenColor(0x101010, 50), TColor(0x000000));
  EXPECT_EQ(LightenColor(0x102030, -16), TColor(0x001020));
  // Per channel, 0xC0 - 50 = 0x8E and 0xC0 - 120 = 0x48.
  EXPECT_EQ(DarkenColor(0xC0C0C0, 50), TColor(0x8E8E8E));
  EXPECT_EQ(DarkenColor(0xC0C0C0, 120), TColor(0x484848));
  // Deltas at the ends of the range neither overflow nor wrap.
  EXPECT_EQ(LightenColor(0x808080, 2147483647), TColor(0xFFFFFF));
  EXPECT_EQ(DarkenColor(0x808080, -2147483647 - 1), TColor(0xFFFFFF));
}

TEST(ColorMan, LightenResolvesASystemColourFirst) {
  TColor face = plat::ColorToRGB(TColor(0x8000000F));
  int r, g, b;
  SplitRGB(face, r, g, b);
  EXPECT_EQ(DarkenColor(TColor(0x8000000F), 50),
            RealsToColor(float(r - 50), float(g - 50), float(b - 50)));
  EXPECT_NE(DarkenColor(TColor(0x8000000F), 50), TColor(0));  // not from 15, 0, 0
}

}  // namespace
}  // namespace ctl
