// Labels of ordered items and bullet colours, including numbers and levels
// outside the tables.
#include <gtest/gtest.h>

#include "htmlview/document/text/ListMarkers.h"

namespace hv {
namespace {

// Each case feeds one style character and number to OrderedMarkerText. Letters stop at Z or z past
// 26, and Roman numerals stop at XX past 20. An unknown style such as 'x' falls back to decimal,
// and long labels are cut to seven characters, dropping the point: 12345678 gives "1234567".
TEST(ListMarkers, OrderedLabels) {
  struct {
    char Style;
    int32_t Number;
    const char* Label;
  } cases[] = {
      {'A', 1, "A."},   {'A', 4, "D."},   {'A', 20, "T."},  {'A', 21, "U."},  {'A', 26, "Z."},
      {'A', 27, "Z."},  {'a', 1, "a."},   {'a', 4, "d."},   {'a', 26, "z."},  {'a', 27, "z."},
      {'I', 1, "I."},   {'I', 3, "III."}, {'I', 4, "IV."},  {'I', 20, "XX."}, {'I', 21, "XX."},
      {'I', 27, "XX."}, {'i', 4, "iv."},  {'i', 20, "xx."}, {'i', 25, "xx."}, {'i', 18, "xviii."},
      {'1', 1, "1."},   {'1', 27, "27."}, {'x', 4, "4."},   {'1', 12345678, "1234567"},
      {'1', 123456, "123456."},
      // No letter or numeral stands for 0 or below: the decimal form shows.
      {'A', 0, "0."},   {'a', -1, "-1."}, {'I', 0, "0."},   {'i', -5, "-5."},
      {'I', INT32_MIN, "-214748"}, {'A', INT32_MAX, "Z."}, {'1', -3, "-3."},
  };
  // The style and number are printed on failure so the broken row can be found in the table.
  for (const auto& c : cases)
    EXPECT_EQ(OrderedMarkerText(c.Style, c.Number), c.Label) << c.Style << " " << c.Number;
}

// Colours repeat every three levels from level 0, so level 1000 gives navy because 1000 mod 3 is
// 1. The negative levels shown all give red.
TEST(ListMarkers, BulletColourByLevel) {
  const plat::TColor red = 0x0000FF, navy = 0x800000, maroon = 0x000080;
  struct {
    int32_t Level;
    plat::TColor Color;
  } cases[] = {{0, red},    {1, navy},   {2, maroon}, {3, red},       {4, navy},
               {5, maroon}, {6, red},    {7, navy},   {8, maroon},    {1000, navy},
               {-1, red},   {INT32_MIN, red},          {INT32_MAX, navy}};
  for (const auto& c : cases) EXPECT_EQ(BulletColor(c.Level), c.Color) << c.Level;
}

// White, silver and the button face count as light, and so do white and silver with
// clPaletteRelative set. Black, 0x808080 and navy do not.
TEST(ListMarkers, LightBackgrounds) {
  struct {
    plat::TColor Background;
    bool Light;
  } cases[] = {{plat::clBtnFace, true},   {plat::clWhite, true},
               {plat::clSilver, true},    {0xFFFFFF | plat::clPaletteRelative, true},
               {0xC0C0C0 | plat::clPaletteRelative, true},
               {plat::clWindow, true},  // the window colour is white
               {plat::clBlack, false},    {0x808080, false}, {plat::clNavy, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsBulletLightBackground(c.Background), c.Light) << std::hex << c.Background;
}

}  // namespace
}  // namespace hv
