// Image maps: how AREA attributes become regions, the co-ordinate list, and
// which link a point of the picture has.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/ImageLink.h"
#include "htmlview/document/ImageMap.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/reader/Attributes.h"

namespace hv {
namespace {

// One attribute as a symbol and its text, so a test can write an AREA tag's attributes in order.
struct TAttr {
  THtmlSymbol Symbol;
  std::string Text;
};

// The attributes go into the list in the order given. This order matters for the cases where a
// later NOHREF or COORDS overrides an earlier one.
void AddArea(TMapItem& map, const std::vector<TAttr>& attrs) {
  TAttributeList list;
  for (const TAttr& a : attrs) list.Emplace<TAttribute>(a.Symbol, 0, a.Text);
  map.AppendMapArea(list);
}

// Gives "" when there is no link, and otherwise the URL with " -> target" when a target is set. If
// AreaLinkAt reports no hit but still fills the link, a marker string makes that show in the
// failure.
std::string LinkAt(const TMapItem& map, int x, int y) {
  std::unique_ptr<TUrlTarget> link;
  if (!map.AreaLinkAt(x, y, link)) return link ? "<link without a hit>" : "";
  return link->LinkUrl + (link->LinkTarget.empty() ? "" : " -> " + link->LinkTarget);
}

// The cases show how the list is read. 2147483648 does not fit an int and reads 0, while
// -2147483648 fits. A 24-digit entry, cut to 20 characters, still does not fit and reads 0.
TEST(ImageMap, CoordinateLists) {
  struct {
    std::string Text;
    std::vector<int> Numbers;
  } cases[] = {
      {"0,0,10,10", {0, 0, 10, 10}},
      {"1, 2 ,3 , 4", {1, 2, 3, 4}},          // blanks after commas and before them
      {"5,x,7", {5, 0, 7}},                   // no number counts 0
      {"1,2,,4", {1, 2}},                     // an empty entry ends the list
      {"1,2,", {1, 2}},
      {"", {}},
      {"2147483648,-2147483648", {0, -2147483648}},
      {"123456789012345678901234,7", {0, 7}},  // cut to 20 characters
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAreaCoords(c.Text), c.Numbers) << c.Text;

  // This gives 600 characters of "1,". The first entry is read, then 255 characters after its
  // comma: 127 pairs of "1," plus one "1" make 128 more entries, so 129 in all.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "1,";
  EXPECT_EQ(ReadAreaCoords(many).size(), 129u) << "the first entry and 255 characters after its comma";
  // An entry of 400 digits is cut short, but it still counts as one entry, giving 2 in all.
  std::string longer = "7,";
  for (int i = 0; i < 400; ++i) longer += "1";
  EXPECT_EQ(ReadAreaCoords(longer).size(), 2u);
}

// Rectangles include their edges: 10,10 is inside and 11,5 is not. 41,41 lies inside the circle's
// bounding box but 12.7 from its centre, so a true distance test must miss it. 15,15 lies beyond
// the triangle's side x + y = 20. Three points on one line enclose nothing. Values near the int
// limits must not wrap around.
TEST(ImageMap, AreaHitTests) {
  struct {
    std::string Name;
    std::vector<TAttr> Area;
    int X, Y;
    std::string Link;  // empty: no link there
  } cases[] = {
      {"rectangle top-left inside", {{attrHREF, "r.htm"}, {attrCOORDS, "0,0,10,10"}}, 0, 0, "r.htm"},
      {"rectangle bottom-right inside", {{attrHREF, "r.htm"}, {attrCOORDS, "0,0,10,10"}}, 10, 10, "r.htm"},
      {"rectangle right of it", {{attrHREF, "r.htm"}, {attrCOORDS, "0,0,10,10"}}, 11, 5, ""},
      {"SHAPE=rectangle", {{attrSHAPE, "rectangle"}, {attrHREF, "r"}, {attrCOORDS, "0,0,4,4"}}, 4, 0, "r"},
      {"unknown shape is a rectangle", {{attrSHAPE, "star"}, {attrHREF, "r"}, {attrCOORDS, "0,0,4,4"}}, 2, 2, "r"},
      {"circle centre", {{attrSHAPE, "CIRCLE"}, {attrHREF, "c"}, {attrCOORDS, "50,50,10"}}, 50, 55, "c"},
      {"circle outside", {{attrSHAPE, "circle"}, {attrHREF, "c"}, {attrCOORDS, "50,50,10"}}, 50, 65, ""},
      {"circle box corner", {{attrSHAPE, "circle"}, {attrHREF, "c"}, {attrCOORDS, "50,50,10"}}, 41, 41, ""},
      {"polygon inside", {{attrSHAPE, "polygon"}, {attrHREF, "p"}, {attrCOORDS, "0,0,20,0,0,20"}}, 3, 3, "p"},
      {"polygon outside", {{attrSHAPE, "poly"}, {attrHREF, "p"}, {attrCOORDS, "0,0,20,0,0,20"}}, 15, 15, ""},
      {"polygon of 7 numbers uses 3 points", {{attrSHAPE, "poly"}, {attrHREF, "p"}, {attrCOORDS, "0,0,20,0,0,20,99"}},
       3, 3, "p"},
      {"degenerate polygon on a line", {{attrSHAPE, "poly"}, {attrHREF, "p"}, {attrCOORDS, "0,0,10,10,20,20"}}, 10,
       10, ""},
      {"target", {{attrHREF, "t.htm"}, {attrTARGET, "main"}, {attrCOORDS, "0,0,5,5"}}, 1, 1, "t.htm -> main"},
      {"area without link", {{attrCOORDS, "0,0,5,5"}}, 1, 1, ""},
      {"NOHREF after HREF", {{attrHREF, "x"}, {attrNOHREF, ""}, {attrCOORDS, "0,0,5,5"}}, 1, 1, ""},
      {"later COORDS win", {{attrHREF, "x"}, {attrCOORDS, "0,0,5,5"}, {attrCOORDS, "10,10,20,20"}}, 1, 1, ""},
      {"huge rectangle", {{attrHREF, "h"}, {attrCOORDS, "-2147483647,0,2147483647,2147483647"}}, 32767, 5, "h"},
      {"huge circle", {{attrSHAPE, "circ"}, {attrHREF, "h"}, {attrCOORDS, "2147483647,2147483647,2147483647"}},
       32767, 100, "h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMapItem map;
    AddArea(map, c.Area);
    EXPECT_EQ(LinkAt(map, c.X, c.Y), c.Link);
  }
}

// A rectangle needs 4 numbers, a circle 3 and a polygon 6. With fewer, the area is not added at
// all.
TEST(ImageMap, TooFewCoordinatesAddNoArea) {
  struct {
    std::string Shape, Coords;
    int Areas;
  } cases[] = {{"rect", "1,2,3", 0},      {"rect", "1,2,3,4", 1}, {"circle", "1,2", 0},
               {"circle", "1,2,3", 1},    {"poly", "1,2,3,4,5", 0}, {"poly", "1,2,3,4,5,6", 1},
               {"rect", "", 0}};
  for (const auto& c : cases) {
    TMapItem map;
    AddArea(map, {{attrSHAPE, c.Shape}, {attrHREF, "a"}, {attrCOORDS, c.Coords}});
    EXPECT_EQ(map.AreaCount(), c.Areas) << c.Shape << " " << c.Coords;
  }
}

// Areas are tried in the order they were added, and the first one holding the point decides. A
// NOHREF area placed first hides the larger area's link at 5,5. Placed last, it is never reached
// for points inside the larger area.
TEST(ImageMap, FirstAreaHoldingThePointDecides) {
  TMapItem nohrefFirst, nohrefLast;
  AddArea(nohrefFirst, {{attrNOHREF, ""}, {attrCOORDS, "0,0,10,10"}});
  AddArea(nohrefFirst, {{attrHREF, "big.htm"}, {attrCOORDS, "0,0,50,50"}});
  AddArea(nohrefLast, {{attrHREF, "big.htm"}, {attrCOORDS, "0,0,50,50"}});
  AddArea(nohrefLast, {{attrNOHREF, ""}, {attrCOORDS, "0,0,10,10"}});
  EXPECT_EQ(LinkAt(nohrefFirst, 5, 5), "");
  EXPECT_EQ(LinkAt(nohrefFirst, 30, 30), "big.htm");
  EXPECT_EQ(LinkAt(nohrefLast, 5, 5), "big.htm");
  EXPECT_EQ(LinkAt(nohrefLast, 60, 60), "");
}

// Two maps share the key "NAV", and the first one added must be used. The lookup of "nav" finds no
// map, so the run's own link is used instead. A server-side map adds "?x,y" to the run's URL. A
// run that is no link gives nothing, even for a server-side map.
TEST(ImageMap, LinkOfAnImageHit) {
  TSectionList doc(nullptr);
  auto map = std::make_unique<TMapItem>();
  map->MapKey = "NAV";
  AddArea(*map, {{attrHREF, "area.htm"}, {attrTARGET, "right"}, {attrCOORDS, "0,0,9,9"}});
  auto later = std::make_unique<TMapItem>();
  later->MapKey = "NAV";
  AddArea(*later, {{attrHREF, "second.htm"}, {attrCOORDS, "0,0,99,99"}});
  doc.Maps.Add(std::move(map));
  doc.Maps.Add(std::move(later));
  TUrlTarget inLink, noLink;
  inLink.SetLink("map.htm", "main");
  struct {
    std::string Name;
    bool HasMapRef;
    std::string MapRef;
    bool ServerMap;
    const TUrlTarget* Run;
    int IX, IY;
    std::string Link;  // url and target; empty: no link
  } cases[] = {
      {"area of the first map of that name", true, "NAV", false, &inLink, 5, 5, "area.htm -> right"},
      {"outside every area of the map", true, "NAV", false, &inLink, 50, 50, ""},
      {"no such map: the text's link", true, "nav", false, &inLink, 5, 5, "map.htm -> main"},
      {"server-side map", false, "", true, &inLink, 5, 7, "map.htm?5,7 -> main"},
      {"plain image in a link", false, "NAV", false, &inLink, 5, 5, "map.htm -> main"},
      {"image outside any link", false, "", true, &noLink, 5, 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TUrlTarget> link;
    bool found = ImageHitLink(doc, c.HasMapRef, c.MapRef, c.ServerMap, *c.Run, c.IX, c.IY, link);
    EXPECT_EQ(found, !c.Link.empty());
    EXPECT_EQ(found ? link->LinkUrl + " -> " + link->LinkTarget : "", c.Link);
  }
  // The server-side case builds its result in a new target, so the run's URL keeps no "?5,7".
  EXPECT_EQ(inLink.LinkUrl, "map.htm") << "the text's own link is not changed";
}

// SetLink leaves a part unchanged when it is given nullopt, but an empty string does replace it.
// WriteLine writes at most the given count of characters and then CRLF. A count above the text's
// size writes all of it, and a negative count writes only CRLF.
TEST(UrlTarget, SetLinkKeepsAnAbsentPart) {
  TUrlTarget t;
  t.SetLink("a.htm", "main");
  t.SetLink("b.htm", std::nullopt);
  EXPECT_EQ(t.LinkUrl, "b.htm");
  EXPECT_EQ(t.LinkTarget, "main");
  t.SetLink(std::nullopt, "");
  EXPECT_EQ(t.LinkTarget, "");
  EXPECT_TRUE(t.IsLink());
  t.ClearLink();
  EXPECT_FALSE(t.IsLink());
  std::string copy;
  WriteLine(copy, "abcdef", 3);
  WriteLine(copy, "x", 10);
  WriteLine(copy, "y", -2);
  EXPECT_EQ(copy, "abc\r\nx\r\n\r\n");
}

}  // namespace
}  // namespace hv
