// Where the anchor of a file name or link begins, with "#" allowed in the
// names of folders and files.
#include "htmlview/view/LinkAnchor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hv::test {
namespace {

TEST(AnchorStart, OnlyThePartAfterTheFilesOwnNameIsAnAnchor) {
  const std::set<std::string, std::less<>> files = {
      "D:\\Spiele #2\\Hilfe.htm", "D:\\Spiele #2\\Teil #3.htm", "D:\\a#b", "D:\\a", "seite.htm"};
  const auto namesFile = [&](std::string_view name) { return files.count(name) > 0; };
  struct Case {
    const char* text;
    size_t hash;  // npos: the text is a file name without anchor
  };
  const size_t none = std::string::npos;
  const Case cases[] = {
      {"D:\\Spiele #2\\Hilfe.htm", none},
      {"D:\\Spiele #2\\Hilfe.htm#Inhalt:", 22},
      {"D:\\Spiele #2\\Teil #3.htm", none},
      {"D:\\Spiele #2\\Teil #3.htm#Ende", 24},
      {"seite.htm#a#b", 9},       // the anchor may hold "#" itself
      {"seite.htm#a/b\\c", 9},    // and separators
      {"D:\\a#b", none},          // a file of the whole name beats a shorter one
      {"D:\\a#b#x", 6},
      // Nothing of it names a file: the anchor follows the file's own name.
      {"D:\\Spiele #9\\fehlt.htm", none},
      {"D:\\Spiele #9\\fehlt.htm#Inhalt:", 22},
      {"#Inhalt:", 0},
      {"fehlt.htm", none},
      {"", none},
  };
  for (const Case& c : cases) EXPECT_EQ(AnchorStart(c.text, namesFile), c.hash) << c.text;
}

TEST(AnchorStart, AsksOnlyAboutTheLastPlacesOfMany) {
  std::string text = "seite.htm";
  for (int i = 0; i < 10000; ++i) text += "#";
  int asked = 0;
  const size_t hash = AnchorStart(text, [&](std::string_view name) {
    ++asked;
    return name == "seite.htm";
  });
  EXPECT_EQ(hash, 9u) << "past the probes, the anchor follows the file's own name";
  EXPECT_LE(asked, 40);
}

}  // namespace
}  // namespace hv::test
