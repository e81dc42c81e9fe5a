// Hit tests of laid-out text sections: points and indexes both ways, links,
// characters, searching and copying, with indexes outside the text clamped.
#include <gtest/gtest.h>

#include "TextFixture.h"
#include "htmlview/document/ImageMap.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/reader/Attributes.h"
#include "htmlview/document/text/ListItems.h"

namespace hv::texttest {
namespace {

class SectionHitTest : public TextFixture {
 protected:
  // "Hello World again and more words" in three fonts, the middle run a link.
  std::unique_ptr<TSection> MultiRun(int32_t FirstIndex = 0) {
    auto s = Make("Hello Wor");
    TMyFont big;
    big.Assign(&Font);
    big.SetName("Arial");
    big.SetSize(16);
    TUrlTarget link;
    link.LinkUrl = "ziel.htm";
    // The link run uses a 16-point Arial font, so the lines mix character widths and heights.
    s->StartLinkRun(attrHREF, Doc, &link, big);
    s->AppendText("ld again and");
    TMyFont bold;
    bold.Assign(&Font);
    bold.SetStyle(plat::fsBold);
    // symEndA ends the link; the rest is bold and carries no URL.
    s->StartLinkRun(symEndA, Doc, nullptr, bold);
    s->AppendText(" more words to fill lines");
    // A flow of 120 pixels with no floats forces the text onto several lines.
    Indents.Reset();
    Indents.SetEdges(0, 120);
    Indents.FlowWidth = 120;
    // FirstIndex becomes the index of the first character, so every index the hit tests use is
    // shifted by it.
    int32_t maxWidth = 0, index = FirstIndex;
    s->Layout(Canvas(), 0, Indents, maxWidth, index);
    DrawAt(*s);
    return s;
  }
};

// Each character's point, moved one pixel right and one below the top of its text, maps back to
// its own index, with the caret at the character's left side and as tall as the line's text.
TEST_F(SectionHitTest, PointAndIndexRoundTrip) {
  auto s = MultiRun(50);
  ASSERT_GT(s->Lines.Count(), 2);
  for (int32_t i = 0; i < s->TextLength; ++i) {
    int32_t x = -1, y = -1;
    ASSERT_TRUE(s->IndexToPoint(Canvas(), 50 + i, x, y)) << i;
    // LineHolding takes the index within the section, without the offset of 50.
    const int li = s->Lines.LineHolding(i);
    const LineRec& line = *s->Lines.Items(li);
    EXPECT_EQ(y, line.LineTop);
    int32_t caretX = -1, caretY = -1, caretH = -1;
    TCell* cell = nullptr;
    bool inText = false;
    EXPECT_EQ(s->PointToIndex(Canvas(), x + 1, y + line.SpaceAbove + 1, caretX, caretY, caretH, cell, inText),
              50 + i)
        << "character " << i << " '" << s->Text()[i] << "'";
    EXPECT_EQ(caretX, x);
    EXPECT_EQ(caretY, line.LineTop + line.SpaceAbove);
    EXPECT_EQ(caretH, line.TextHeight);
    EXPECT_TRUE(inText);
    EXPECT_EQ(cell, nullptr);
  }
}

// The bullet item's text starts at DrawnX 35. A point in the left half of a character gives its
// index and one in the right half the next; left of the text gives 0 and past the end 3, neither
// in text, and points above or below the section give -1.
TEST_F(SectionHitTest, PointToIndexEdges) {
  TUListItem item(1, Font, nullptr);
  item.Document = &Doc;
  item.AppendText("abc");
  Lay(item, 600);
  DrawAt(item);
  const LineRec& line = *item.Lines.Items(0);
  ASSERT_EQ(line.DrawnX, 35);
  struct {
    int32_t X, Y;
    int32_t Index;
    bool InText;
  } cases[] = {
      {10, 2, 0, false},                       // left of the first character
      {35 + CharW / 2 - 1, 2, 0, true},        // left half of a
      {35 + CharW / 2 + 1, 2, 1, true},        // right half of a: the index behind it
      {35 + 2 * CharW + CharW - 1, 2, 3, false},  // right half of the last one
      {2000, 2, 3, false},                     // past the end of the line
      {40, -1, -1, false},                     // above the section
      {40, 10000, -1, false},                  // below it
  };
  for (const auto& c : cases) {
    int32_t cx = 0, cy = 0, ch = 0;
    TCell* cell = nullptr;
    // inText starts opposite to the expected value, so the check shows that PointToIndex set it.
    bool inText = !c.InText;
    EXPECT_EQ(item.PointToIndex(Canvas(), c.X, c.Y, cx, cy, ch, cell, inText), c.Index) << c.X;
    if (c.Index >= 0) {
      EXPECT_EQ(inText, c.InText) << c.X;
    }
  }
}

// The text holds indexes 10 to end - 1. Indexes before it map to the first character's point at
// IndentX but name no character; end and beyond map to nothing.
TEST_F(SectionHitTest, IndexesOutsideTheText) {
  auto s = MultiRun(10);
  const int32_t end = 10 + s->TextLength;
  struct {
    int32_t Index;
    bool Point, Char;
    char Ch;
  } cases[] = {{10, true, true, 'H'},        {end - 1, true, true, 's'}, {end, false, false, 0},
               {end + 1, false, false, 0},   {INT32_MAX, false, false, 0},
               {9, true, false, 0},          // before the section: its first character's point
               {-5, true, false, 0},         {INT32_MIN, true, false, 0}};
  for (const auto& c : cases) {
    int32_t x = -1, y = -1;
    EXPECT_EQ(s->IndexToPoint(Canvas(), c.Index, x, y), c.Point) << c.Index;
    if (c.Point && c.Index <= 10) {
      EXPECT_EQ(x, s->Lines.Items(0)->IndentX);
    }
    char ch = 0;
    TSectionBase* section = nullptr;
    EXPECT_EQ(s->GetCharAt(c.Index, ch, section), c.Char) << c.Index;
    if (c.Char) {
      EXPECT_EQ(ch, c.Ch);
      EXPECT_EQ(section, s.get());
    }
  }
}

// Indexes start at 100, so "World" begins at 106 with its "Wor" and "ld" in different runs. A
// start before the text searches from its beginning, a start past a match misses it, and an empty
// text is never found.
TEST_F(SectionHitTest, FindText) {
  auto s = MultiRun(100);
  struct {
    int32_t From;
    const char* Text;
    bool MatchCase;
    int32_t Found;
  } cases[] = {
      {0, "World", true, 106},        // across the run boundary
      {0, "world", false, 106},       {0, "WORLD", false, 106},
      {0, "world", true, -1},         {107, "World", true, -1},
      {0, "again", true, 112},        {113, "a", false, 114},
      {-50, "Hello", true, 100},      {INT32_MIN, "hello", false, 100},
      {0, "xyz", false, -1},          {0, "linesx", false, -1},  // too close to the end
      {0, "lines", false, 141},       {144, "s", true, 145},
      {146, "s", true, -1},
      {INT32_MAX, "a", false, -1},    {0, "", false, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s->FindText(c.From, c.Text, c.MatchCase), c.Found) << c.Text << " from " << c.From;
}

// Index 10 lies in the link run; IndexToPoint gives its top left, and one pixel in and two down
// still hits that character.
TEST_F(SectionHitTest, LinksUnderThePoint) {
  auto s = MultiRun();
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  // "Hello " stands before the link on the first line.
  EXPECT_FALSE(s->GetLinkAt(Canvas(), 2, 3, url, control));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(s->IndexToPoint(Canvas(), 10, x, y));  // the 'd' of "World"
  ASSERT_TRUE(s->GetLinkAt(Canvas(), x + 1, y + 2, url, control));
  EXPECT_EQ(url->LinkUrl, "ziel.htm");

}

// The map NAV holds one area from 0,0 to 15,15 pointing to bereich.htm; an image input control is
// added to a form for the input case.
TEST_F(SectionHitTest, LinksOfImages) {
  auto map = std::make_unique<TMapItem>();
  map->MapKey = "NAV";
  TAttributeList area;
  area.Emplace<TAttribute>(attrHREF, 0, "bereich.htm");
  area.Emplace<TAttribute>(attrCOORDS, 0, "0,0,15,15");
  map->AppendMapArea(area);
  Doc.Maps.Add(std::move(map));
  ThtmlForm& form = ThtmlForm::AddForm(Doc, nullptr);
  auto& input = static_cast<TImageFormControlObj&>(
      *form.AddControl(std::make_unique<TImageFormControlObj>(form, nullptr)));
  // A server-side map appends the click point to the link's URL; an image with a map reference
  // looks only at the map's areas, even inside a link; an image input gives its control and no
  // URL; at y 45, below the 40-pixel image, nothing is found.
  struct {
    const char* Name;
    bool InLink, ServerMap, HasMapRef, Input;
    int32_t X, Y;
    bool Found;
    const char* Url;
  } cases[] = {
      {"server-side map in a link", true, true, false, false, 10, 20, true, "map.htm?10,20"},
      {"plain image in a link", true, false, false, false, 10, 20, true, "map.htm"},
      {"image outside links", false, true, false, false, 10, 20, false, ""},
      {"area of its map", true, false, true, false, 10, 10, true, "bereich.htm"},
      {"outside the map's areas", true, false, true, false, 30, 30, false, ""},
      {"image input", false, false, false, true, 7, 8, true, ""},
      {"below the image: the text", true, true, false, false, 10, 45, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto s = Make("");
    TUrlTarget link;
    link.LinkUrl = "map.htm";
    if (c.InLink) s->StartLinkRun(attrHREF, Doc, &link, Font);
    TImageObj* image = s->InsertImage(std::make_unique<TBoxImage>(60, 40, iaTop));
    image->ServerMap = c.ServerMap;
    image->HasMapRef = c.HasMapRef;
    image->MapRef = "NAV";
    if (c.Input) image->InputControl = &input;
    Lay(*s, 600, 0);
    DrawAt(*s);
    std::unique_ptr<TUrlTarget> url;
    TFormControlObj* control = nullptr;
    EXPECT_EQ(s->GetLinkAt(Canvas(), c.X, c.Y, url, control), c.Found);
    EXPECT_EQ(url ? url->LinkUrl : "", c.Url);
    EXPECT_EQ(control, c.Input ? &input : nullptr);
    if (c.Input) {
      // The control keeps the click point given, here the same as the section's because the image
      // stands at its top left.
      EXPECT_EQ(std::make_pair(input.ClickX, input.ClickY), std::make_pair(c.X, c.Y));
    }
  }
}

// A line copied from its start begins with three blanks and one copied to its end ends with \r\n;
// a selection starting or ending inside a line drops these, bounds are clamped, and a reversed
// selection copies nothing.
TEST_F(SectionHitTest, CopySelection) {
  TUListItem item(1, Font, nullptr);
  item.Document = &Doc;
  item.AppendText("aaa bbb ccc");
  // The bullet indent plus four characters of width breaks the text into three lines.
  Lay(item, 35 + 4 * CharW);
  ASSERT_EQ(LineTexts(item), (std::vector<std::string>{"aaa ", "bbb ", "ccc"}));
  std::string copied;
  Doc.CopyStream = &copied;
  struct {
    int32_t SelStart, SelEnd;
    const char* Text;
  } cases[] = {
      {0, 11, "   aaa \r\n   bbb \r\n   ccc\r\n"},
      {1, 6, "aa \r\n   bb"},
      {-1000, 2, "   aa"},
      {9, INT32_MAX, "cc\r\n"},
      {INT32_MIN, INT32_MAX, "   aaa \r\n   bbb \r\n   ccc\r\n"},
      {6, 2, ""},
  };
  for (const auto& c : cases) {
    copied.clear();
    Doc.SelStart = c.SelStart;
    Doc.SelEnd = c.SelEnd;
    item.CopySelection();
    EXPECT_EQ(copied, c.Text) << c.SelStart << ".." << c.SelEnd;
  }
  Doc.CopyStream = nullptr;
  Doc.SelStart = Doc.SelEnd = 0;
}

}  // namespace
}  // namespace hv::texttest
