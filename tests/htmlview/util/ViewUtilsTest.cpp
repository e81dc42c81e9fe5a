// Paths from URLs, trimming, minimum and maximum.
#include <gtest/gtest.h>

#include <climits>

#include "htmlview/util/ViewUtils.h"

namespace hv {
namespace {

TEST(ViewUtils, UrlToDosPath) {
  struct {
    const char* Url;
    const char* Path;
  } cases[] = {
      {"%41bc.htm", "Abc.htm"},
      {"a%2541", "a%41"},  // the character produced never starts an escape
      {"100%25", "100%"},
      {"a%zz%41", "a%zz%41"},  // decoding stops for good at a bad escape
      {"abc%4", "abc%4"},
      {"abc%", "abc%"},
      {"%e4%C4", "\xE4\xC4"},
      {"Bild%20eins.gif", "Bild eins.gif"},
      {"Docs/Hilfe.HTM", "docs\\hilfe.htm"},
      {"Hilfe.HTM", "Hilfe.HTM"},
      {"file:///C|/Docs/Hilfe.htm", "c:\\docs\\hilfe.htm"},
      {"file://C|/x.htm", "c:\\x.htm"},
      {"x/file:///y", "x\\y"},
      {"FILE:///a/file:///b", "a\\file:\\\\\\b"},  // only the first is removed
      {"C%7C/a%2Fb", "c:\\a\\b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlToDosPath(c.Url), c.Path) << c.Url;
}

TEST(ViewUtils, UrlToServerPath) {
  EXPECT_EQ(UrlToServerPath("/bilder/a.gif", "C:\\Root"), "C:\\Root\\bilder\\a.gif");
  EXPECT_EQ(UrlToServerPath("bilder/a.gif", "C:\\Root"), "bilder\\a.gif");
  EXPECT_EQ(UrlToServerPath("", "C:\\Root"), "");
}

TEST(ViewUtils, TrimBlanks) {
  struct {
    std::string In, Out;
  } cases[] = {
      {" \t \t ", ""},
      {"", ""},
      {"  a b  ", "a b"},
      {"\r\na\x01", "a"},
      {"\xA0x\xA0", "\xA0x\xA0"},  // no-break space is above 32
      {std::string("\0x\0", 3), "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.In), c.Out);
}

TEST(ViewUtils, MinMax) {
  EXPECT_EQ(Min(3, -4), -4);
  EXPECT_EQ(Max(3, -4), 3);
  EXPECT_EQ(Min(INT_MIN, INT_MAX), INT_MIN);
  EXPECT_EQ(Max(INT_MIN, INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace hv
