// UTF-8 shown in Windows-1252: what the code page has comes through, the
// rest becomes '?'.
#include "platform/sys/Ansi.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Utf8ToCp1252Lossy, KeepsWhatTheCodePageHasAndMarksTheRest) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {{"Gr\u00fc\u00dfe \u20ac.dat", "Gr\xFC\xDF" "e \x80.dat"},
               {"\u0141\u00f3d\u017a", "?\xF3" "d?"},
               {"Spielst\x84nde", "Spielst?nde"},        // a byte of no UTF-8 character
               {"\xC3", "?"},                            // a character cut short
               {"\xC0\xA4", "??"},                       // an overlong form
               {"\U0001F600!", "?!"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(plat::Utf8ToCp1252Lossy(c.utf8), c.shown) << c.utf8;
}

TEST(Utf8ToCp1252Lossy, EveryTextOfTheCodePageComesBackWhole) {
  std::mt19937 random(1252);
  for (int i = 0; i < 500; ++i) {
    std::string text;
    while (text.size() < 1 + random() % 30) {
      const char c = static_cast<char>(1 + random() % 255);
      if (plat::Cp1252ToUtf8(std::string(1, c))) text += c;
    }
    const std::string utf8 = *plat::Cp1252ToUtf8(text);
    EXPECT_EQ(plat::Utf8ToCp1252Lossy(utf8), text);
    EXPECT_EQ(plat::Utf8ToCp1252(utf8), text);
  }
}

}  // namespace
