// Paragraph and heading gaps and horizontal rules: heights by the base font
// size, the rule's attributes, and the rule's pixels.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "htmlview/document/HorzLine.h"
#include "htmlview/document/Spacers.h"
#include "htmlview/reader/Attributes.h"
#include "platform/gfx/Bitmap.h"

namespace hv {
namespace {

// One attribute as the reader produces it: its symbol, its numeric value and its source text, each
// read by the constructor under test as it needs.
struct TAttr {
  THtmlSymbol Symbol;
  int32_t Number;
  std::string Text;
};

// The list is meant to be used as a temporary; it lives until the end of the full expression, so
// the constructor that gets its raw pointer reads it only while building.
std::unique_ptr<TAttributeList> Attributes(const std::vector<TAttr>& attrs) {
  auto list = std::make_unique<TAttributeList>();
  for (const TAttr& a : attrs) list->Emplace<TAttribute>(a.Symbol, a.Number, a.Text);
  return list;
}

// AddSection takes ownership and sizes the section from the list's defaults; the raw pointer is
// kept so that Height can be read after the move.
int32_t HeightIn(TSectionList& doc, std::unique_ptr<TSectionBase> s) {
  TSectionBase* raw = s.get();
  doc.AddSection(std::move(s));
  return raw->Height;
}

// Paragraph gaps are 14 and headings 16 to 4 at base size 12, and both scale by size / 12; for
// example, level 1 at 24 is 16 × 24 / 12 = 32.
TEST(Spacers, HeightsFollowTheBaseFontSize) {
  struct {
    int32_t FontSize;
    int HeadingLevel;  // -1: paragraph gap, -2: rule of SIZE 5
    int32_t Height;
  } cases[] = {
      {12, -1, 14}, {10, -1, 12}, {18, -1, 21},           // 14 × 10 / 12 = 11.67 rounds to 12
      {12, 1, 16},  {12, 2, 12},  {12, 3, 10},  {12, 4, 8}, {12, 5, 6}, {12, 6, 4},
      {12, 0, 8},   {12, 7, 8},   {12, -9, 8},  {24, 1, 32},
      {12, -2, 23}, {10, -2, 20},                          // MulDiv(20, 10, 12) = 17, + 5 - 2
      {INT_MAX, -1, 38228}, {INT_MAX, -2, 54615},          // the size is clamped first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.FontSize << " level " << c.HeadingLevel);
    // Each case gets its own hostless list, so defaults from one case never reach the next.
    TSectionList doc(nullptr);
    doc.SetDefaults("Arial", "Courier New", c.FontSize, 0, 0, plat::clWhite);
    std::unique_ptr<TSectionBase> s;
    // Heading levels outside 1 to 6, such as 0, 7 and -9, get the 8 that a level 4 heading has at
    // size 12.
    if (c.HeadingLevel == -1) s = std::make_unique<TParagraphSpace>();
    else if (c.HeadingLevel == -2) s = std::make_unique<THorzLine>(Attributes({{attrSIZE, 5, "5"}}).get());
    else s = std::make_unique<THeadingSpace>(c.HeadingLevel);
    EXPECT_EQ(HeightIn(doc, std::move(s)), c.Height);
  }
}

// SetDefaults also resizes gaps already in the list: at 24 the paragraph gap becomes 14 × 24 / 12
// = 28.
TEST(Spacers, NewDefaultsResizeTheGaps) {
  TSectionList doc(nullptr);
  doc.SetDefaults("Arial", "Courier New", 12, 0, 0, plat::clWhite);
  auto gap = std::make_unique<TParagraphSpace>();
  TParagraphSpace* raw = gap.get();
  doc.AddSection(std::move(gap));
  doc.SetDefaults("Arial", "Courier New", 24, 0, 0, plat::clWhite);
  EXPECT_EQ(raw->Height, 28);
}

// Each spacer writes one CRLF to CopyStream whatever the selection; a rule made with null
// attributes takes its defaults.
TEST(Spacers, CopyWritesAnEmptyLine) {
  TSectionList doc(nullptr);
  std::string copy;
  doc.CopyStream = &copy;
  doc.AddSection(std::make_unique<TParagraphSpace>());
  doc.AddSection(std::make_unique<THeadingSpace>(2));
  doc.AddSection(std::make_unique<THorzLine>(nullptr));
  for (int i = 0; i < doc.Count(); ++i) doc.Items(i)->CopySelection();
  EXPECT_EQ(copy, "\r\n\r\n\r\n");
}

// RuleSize stays 2 unless the attribute's number is accepted; only 20 is accepted among 0, 25, 20
// and INT_MAX. A percent above 100 sets only the flag, and pixel widths clamp to 32767.
TEST(HorzLine, Attributes) {
  struct {
    std::string Name;
    std::vector<TAttr> Attrs;
    int32_t Size, Width;
    bool Percent;
    TTextAlign Align;
    bool NoShade, HasColor;
    plat::TColor Color;
  } cases[] = {
      {"none", {}, 2, -1, false, taCenterAlign, false, false, 0},
      {"size 0 and 25 keep 2", {{attrSIZE, 0, "0"}, {attrSIZE, 25, "25"}}, 2, -1, false, taCenterAlign, false, false, 0},
      {"size 20", {{attrSIZE, 20, "20"}}, 20, -1, false, taCenterAlign, false, false, 0},
      {"size from the document's largest number", {{attrSIZE, INT_MAX, "2147483647"}}, 2, -1, false, taCenterAlign,
       false, false, 0},
      {"width in percent", {{attrWIDTH, 50, "50%"}}, 2, 50, true, taCenterAlign, false, false, 0},
      {"width over 100% only marks percent", {{attrWIDTH, 150, "150%"}}, 2, -1, true, taCenterAlign, false, false, 0},
      {"width 0 is ignored", {{attrWIDTH, 0, "0"}}, 2, -1, false, taCenterAlign, false, false, 0},
      {"width in pixels clamped", {{attrWIDTH, INT_MAX, "2147483647"}}, 2, 32767, false, taCenterAlign, false, false, 0},
      {"align is lower-cased", {{attrALIGN, 0, "LEFT"}}, 2, -1, false, taLeftAlign, false, false, 0},
      {"align right", {{attrALIGN, 0, "Right"}}, 2, -1, false, taRightAlign, false, false, 0},
      {"align justify keeps center", {{attrALIGN, 0, "justify"}}, 2, -1, false, taCenterAlign, false, false, 0},
      {"align cut to ten characters", {{attrALIGN, 0, "leftleftle"}}, 2, -1, false, taCenterAlign, false, false, 0},
      {"noshade", {{attrNOSHADE, 0, ""}}, 2, -1, false, taCenterAlign, true, false, 0},
      {"colour name", {{attrCOLOR, 0, "red"}}, 2, -1, false, taCenterAlign, false, true, 0x0000FF},
      {"hexadecimal colour", {{attrCOLOR, 0, "#102030"}}, 2, -1, false, taCenterAlign, false, true, 0x302010},
      {"bad colour", {{attrCOLOR, 0, "#zz"}}, 2, -1, false, taCenterAlign, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    THorzLine rule(Attributes(c.Attrs).get());
    EXPECT_EQ(rule.RuleSize, c.Size);
    EXPECT_EQ(rule.RuleWidth, c.Width);
    EXPECT_EQ(rule.WidthInPercent, c.Percent);
    EXPECT_EQ(rule.RuleAlign, c.Align);
    EXPECT_EQ(rule.NoShade, c.NoShade);
    EXPECT_EQ(rule.HasColor, c.HasColor);
    // RuleColor is compared only when HasColor is expected, since no value is promised otherwise.
    if (c.HasColor) {
      EXPECT_EQ(rule.RuleColor, c.Color);
    }
  }
}

// The paper colour matches neither the shadow, the light nor black, so any pixel still equal to
// kPaper was not drawn.
constexpr plat::TColor kPaper = 0x123456;
constexpr plat::TColor kShadow = 0x808080, kHighlight = 0xFFFFFF;

// A root holding one rule laid out and drawn on a bitmap of the flow's
// width; the rows of the rule's outline are what the cases look at.
class RulePixels : public ::testing::Test {
 protected:
  // The bitmap is painted with paper, one rule is laid out at the given width, and the list is
  // then scrolled and drawn through the clip.
  void Draw(const std::vector<TAttr>& attrs, int width, plat::TColor background, int scrollTop = 0,
            plat::TRect clip = plat::Rect(0, 0, 10000, 10000), int floatWidth = 0) {
    // Forty rows cover the 20-row and 22-row rules the cases use, with paper showing above and
    // below them.
    bitmap.SetSize(width, 40);
    bitmap.SetPixelFormat(plat::pf24bit);
    bitmap.Canvas().Brush().SetColor(kPaper);
    bitmap.Canvas().FillRect(plat::Rect(0, 0, width, 40));
    doc.SetDefaults("Arial", "Courier New", 12, 0, 0, background);
    auto rule = std::make_unique<THorzLine>(Attributes(attrs).get());
    line = rule.get();
    doc.AddSection(std::move(rule));
    int32_t max = 0, chars = 0;
    doc.Layout(bitmap.Canvas(), 0, width, max, chars);
    // The float goes into the indent manager after layout, so it changes only where the drawn rule
    // starts.
    if (floatWidth) doc.Indents->AddFloat(0, floatWidth, 100, fsFloatLeft);
    doc.SetScrollTop(scrollTop);
    doc.Draw(bitmap.Canvas(), clip, 2000, 0, 0);
  }
  // The first and last X of colour c in row y, or {-1, -1}.
  std::pair<int, int> Span(int y, plat::TColor c) {
    int first = -1, last = -1;
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Canvas().Pixels(x, y) == c) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  bool RowUntouched(int y) {
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Canvas().Pixels(x, y) != kPaper) return false;
    return true;
  }
  bool Untouched() {
    for (int y = 0; y < 40; ++y)
      if (!RowUntouched(y)) return false;
    return true;
  }
  plat::TBitmap bitmap;
  // One hostless list serves all cases of a test, and tests that loop clear it before each Draw.
  TSectionList doc{nullptr};
  THorzLine* line = nullptr;
};

// A plain rule at size 12 is 20 high; its 2-pixel bar starts at row 9 and is
// engraved: shadow on top and left, light below and right.
TEST_F(RulePixels, EngravedOutline) {
  struct {
    std::string Name;
    plat::TColor Background, Light;
  } cases[] = {{"window background: silver", plat::clWhite, plat::clSilver},
               {"grey background: highlight", plat::clBtnFace, kHighlight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The list is cleared first, so that line points at this case's rule, the only one drawn.
    doc.ClearContents();
    Draw({}, 100, c.Background);
    EXPECT_EQ(line->Height, 20);
    EXPECT_TRUE(RowUntouched(8));
    // The bar spans x 10 to 90 of the 100 wide page; the top row is shadow up to 89, and its last
    // pixel, 90, belongs to the light right edge.
    EXPECT_EQ(Span(9, kShadow), std::make_pair(10, 89));
    EXPECT_EQ(Span(9, c.Light), std::make_pair(90, 90));
    EXPECT_EQ(Span(10, kShadow), std::make_pair(10, 10));
    EXPECT_EQ(Span(10, c.Light), std::make_pair(90, 90));
    for (int x = 11; x < 90; ++x) EXPECT_EQ(bitmap.Canvas().Pixels(x, 10), kPaper) << "inside at " << x;
    EXPECT_EQ(Span(11, kShadow), std::make_pair(10, 10));
    // The bottom row is light from 11 to 90, while its first pixel, 10, belongs to the shadowed
    // left edge.
    EXPECT_EQ(Span(11, c.Light), std::make_pair(11, 90));
    EXPECT_TRUE(RowUntouched(12));
  }
}

// NOSHADE draws the whole outline, 10 to 90, in black and leaves the inside row unfilled.
TEST_F(RulePixels, NoShadeIsBlackAllRound) {
  Draw({{attrNOSHADE, 0, ""}}, 100, plat::clWhite);
  EXPECT_EQ(Span(9, plat::clBlack), std::make_pair(10, 90));
  EXPECT_EQ(Span(11, plat::clBlack), std::make_pair(10, 90));
  EXPECT_EQ(Span(10, plat::clBlack), std::make_pair(10, 90));
  EXPECT_EQ(bitmap.Canvas().Pixels(50, 10), kPaper);
}

TEST_F(RulePixels, ColourFillsTheBarWithoutOutline) {
  Draw({{attrCOLOR, 0, "lime"}, {attrSIZE, 4, "4"}}, 100, plat::clWhite);
  // SIZE 4 gives a height of 20 + 4 - 2 = 22.
  EXPECT_EQ(line->Height, 22);
  // (22 - 4) / 2 = 9: rows 9 to 12.
  for (int y : {9, 10, 11, 12}) EXPECT_EQ(Span(y, plat::clLime), std::make_pair(10, 89)) << y;
  EXPECT_TRUE(RowUntouched(8));
  EXPECT_TRUE(RowUntouched(13));
  // A coloured rule is filled solid with no engraved edges, so no shadow pixel appears.
  EXPECT_EQ(Span(9, kShadow), std::make_pair(-1, -1));
}

// On a 600 wide page, 50% gives 300 centred at (600 - 300) / 2 = 150. A percent over 100 falls
// back to the full rule, 10 to 589.
TEST_F(RulePixels, WidthAndAlignment) {
  struct {
    std::string Name;
    std::vector<TAttr> Attrs;
    int First, Last;  // of the top row's shadow
  } cases[] = {
      {"half of 600, centred", {{attrWIDTH, 50, "50%"}}, 150, 449},
      {"150% is the full rule", {{attrWIDTH, 150, "150%"}}, 10, 589},
      {"pixels, left", {{attrWIDTH, 200, "200"}, {attrALIGN, 0, "left"}}, 0, 199},
      {"pixels, right", {{attrWIDTH, 200, "200"}, {attrALIGN, 0, "right"}}, 400, 599},
      {"pixels wider than the page", {{attrWIDTH, INT_MAX, "2147483647"}}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    doc.ClearContents();
    Draw(c.Attrs, 600, plat::clWhite);
    auto span = Span(9, kShadow);
    if (c.First >= 0) {
      EXPECT_EQ(span, std::make_pair(c.First, c.Last));
    } else {
      EXPECT_EQ(span.first, 0) << "covers the page, starting off it";
      EXPECT_EQ(span.second, 599);
    }
  }
}

// The left float 100 wide moves the rule's start to 100 + 10 = 110; the right end stays at 300 -
// 10 - 1 = 289.
TEST_F(RulePixels, FloatShortensTheRule) {
  Draw({}, 300, plat::clWhite, 0, plat::Rect(0, 0, 10000, 10000), 100);
  EXPECT_EQ(Span(9, kShadow), std::make_pair(110, 289));
}

// The rule fills rows 0 to 19. A clip starting at 20 still paints and one starting at 21 does not;
// a clip ending at 1 paints and one ending at 0 does not.
TEST_F(RulePixels, OutsideTheClipNothingIsPaintedButTheTopIsKept) {
  struct {
    std::string Name;
    int ScrollTop;
    plat::TRect Clip;
    bool Painted;
  } cases[] = {
      {"clip below", 0, plat::Rect(0, 21, 100, 40), false},
      {"clip just reaching the bottom", 0, plat::Rect(0, 20, 100, 40), true},
      {"clip ending in the first row", 0, plat::Rect(0, -30, 100, 1), true},
      {"scrolled away", 30, plat::Rect(0, 0, 100, 40), false},
      {"clip ending at the top", 0, plat::Rect(0, -30, 100, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    doc.ClearContents();
    Draw({}, 100, plat::clWhite, c.ScrollTop, c.Clip);
    // TopY stays 0 in every case, whether the rule was painted, clipped or scrolled away.
    EXPECT_EQ(line->TopY, 0);
    EXPECT_EQ(Untouched(), !c.Painted);
  }
}

}  // namespace
}  // namespace hv
