// Colours as a document writes them.
#include <gtest/gtest.h>

#include <string>

#include "htmlview/document/ColorValue.h"

namespace hv {
namespace {

TEST(ColorValue, NamesAndHexadecimalValues) {
  struct {
    std::string Text;
    bool Ok;
    plat::TColor Color;
    std::string After;  // the text as the caller sees it afterwards
  } cases[] = {
      {"red", true, 0x0000FF, "red"},
      {"Navy", true, 0x800000, "Navy"},
      {"WHITE", true, 0xFFFFFF, "WHITE"},
      {"fuchsiaXYZW", false, 0, "fuchsiaXYZW"},  // not a name; no hexadecimal value either
      {"#FF8000", true, 0x0080FF, "FF8000"},
      {"102030", true, 0x302010, "102030"},
      {"#abc", true, 0xBC0A00, "abc"},
      {"#1#2", false, 0, "1#2"},  // only the first "#" goes, leaving no number
      {"", false, 0, ""},
      {"#", false, 0, ""},
      {"#12345G", false, 0, "12345G"},
      {"#FFFFFFFFF", false, 0, "FFFFFFFFF"},
      {"#AB102030", true, 0x302010, "AB102030"},  // the highest byte is dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string s = c.Text;
    plat::TColor color = 0x777777;
    EXPECT_EQ(ParseColorValue(s, color), c.Ok);
    EXPECT_EQ(color, c.Ok ? c.Color : 0x777777) << "left unchanged on failure";
    EXPECT_EQ(s, c.After);
  }
}

}  // namespace
}  // namespace hv
