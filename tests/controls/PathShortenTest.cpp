#include "controls/PathShorten.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

// Every character 1 pixel wide: widths are character counts.
int CharWidth(const std::string& s) { return int(s.size()); }

TEST(PathShorten, DropsFoldersAfterTheDrive) {
  struct Case {
    const char* path;
    int width;
    const char* shown;
  };
  const Case cases[] = {
      {"C:\\A\\B\\C", 20, "C:\\A\\B\\C"},           // wide enough
      {"C:\\A\\B\\C", 8, "C:\\A\\B\\C"},            // exactly wide enough
      {"C:\\AAAA\\B\\C", 10, "C:\\...\\B\\C"},      // one folder too many
      {"C:\\AA\\BB\\C", 9, "C:\\...\\C"},            // two too many
      {"C:\\A\\B\\C", 7, "C:\\...\\C"},              // even that too wide: shown anyway
      {"C:\\A\\B\\LONGNAME", 3, "C:\\...\\LONGNAME"},
      {"C:\\A\\B\\C\\", 9, "C:\\A\\B\\C\\"},         // trailing "\"
      {"C:\\AAAA\\B\\C\\", 11, "C:\\...\\B\\C\\"},
      {"C:\\AA\\BB\\C\\", 9, "C:\\...\\C\\"},
      {"C:\\AA\\BB\\CC\\", 7, "C:\\...\\"},         // the empty last part is the last folder
      {"C:\\AA\\BB\\CC\\", 2, "C:\\...\\"},
      {"NOBACKSLASH", 4, "NOBACKSLASH"},                // nothing to shorten
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortenPath(c.path, c.width, CharWidth), c.shown) << c.path << " in " << c.width;
}

TEST(PathShorten, EmptyAndTinyTextsStayIntact) {
  // An empty path shows as empty even in a label with no room at all.
  EXPECT_EQ(ShortenPath("", -1, CharWidth), "");
  EXPECT_EQ(ShortenPath("", 0, CharWidth), "");
  // Texts shorter than a drive prefix are handled without reaching past their end.
  EXPECT_EQ(ShortenPath("\\", 0, CharWidth), "\\\\...");
  EXPECT_EQ(ShortenPath("\\A", 0, CharWidth), "A\\\\...");
  EXPECT_EQ(ShortenPath("C:\\", 0, CharWidth), "C:\\...\\");
}

}  // namespace
}  // namespace ctl
