// Line layout: breaks, floats, clearing, heights, alignment, unwrapped
// preformatted lines and list indents.
#include <gtest/gtest.h>

#include <functional>

#include "TextFixture.h"
#include "htmlview/document/text/ListItems.h"
#include "htmlview/document/text/PreFormated.h"

namespace hv::texttest {
namespace {

using SectionLayout = TextFixture;
using Lines = std::vector<std::string>;

TEST_F(SectionLayout, LineBreaks) {
  struct {
    const char* Name;
    std::string Text;
    int32_t WidthInChars;
    Lines Expected;
  } cases[] = {
      {"words", "aaa bbb ccc", 6, {"aaa ", "bbb ", "ccc"}},
      {"two words a line", "aa bb cc dd", 6, {"aa bb ", "cc dd"}},
      // The last fitting character is not a blank: the break goes back to one.
      {"word that ends at the width", "aa bb cc", 5, {"aa ", "bb cc"}},
      {"break after the blank that fits", "aaa bbb", 5, {"aaa ", "bbb"}},
      {"word wider than the width", "a bbbbbbbbbb c", 4, {"a ", "bbbbbbbbbb ", "c"}},
      {"wide word first, its blanks kept", "bbbbbbbbbb   c", 4, {"bbbbbbbbbb   ", "c"}},
      {"runs of blanks stay behind their line", "aaa     bbb", 5, {"aaa     ", "bbb"}},
      {"all fits", "aaa bbb", 40, {"aaa bbb"}},
      {"blanks only", "x   ", 2, {"x   "}},
      {"single characters", "abcdef", 1, {"abcdef"}},
      {"width zero", "a b", 0, {"a ", "b"}},
  };
  for (const auto& c : cases) {
    auto s = Make(c.Text);
    Lay(*s, c.WidthInChars * CharW);
    EXPECT_EQ(LineTexts(*s), c.Expected) << c.Name;
  }
}

TEST_F(SectionLayout, ObjectsBreakLines) {
  // Word "aaaa" fits, the image after it does not: the image starts the next line.
  auto s = Make("aaaa");
  s->InsertImage(std::make_unique<TBoxImage>(3 * CharW, 10));
  s->AppendText("b");
  Lay(*s, 5 * CharW);
  EXPECT_EQ(LineTexts(*s), (Lines{"aaaa", "\4b"}));

  // An image wider than the width followed by a blank stands alone with it;
  // a word glued to it stays on its line.
  auto alone = Make("");
  alone->InsertImage(std::make_unique<TBoxImage>(50 * CharW, 10));
  alone->AppendText(" xx");
  Lay(*alone, 5 * CharW);
  EXPECT_EQ(LineTexts(*alone), (Lines{"\4 ", "xx"}));
  auto glued = Make("");
  glued->InsertImage(std::make_unique<TBoxImage>(50 * CharW, 10));
  glued->AppendText("xx yy");
  Lay(*glued, 5 * CharW);
  EXPECT_EQ(LineTexts(*glued), (Lines{"\4xx ", "yy"}));
}

TEST_F(SectionLayout, LineHeightsWithImages) {
  auto plain = Make("x");
  Lay(*plain, 500);
  const LineRec& text = *plain->Lines.Items(0);
  const int32_t th = text.TextHeight, d = text.MaxDescent;
  ASSERT_GT(th, 0);
  struct {
    TImageAlign Align;
    int32_t Above, Below;
  } cases[] = {{iaBottom, 50 - (th - d), 0},
               {iaTop, 0, 50 - th},
               {iaMiddle, 50 - th - (50 - th) / 2, (50 - th) / 2}};
  for (const auto& c : cases) {
    auto s = Make("x");
    s->InsertImage(std::make_unique<TBoxImage>(20, 50, c.Align));
    const int32_t h = Lay(*s, 500);
    const LineRec& l = *s->Lines.Items(0);
    EXPECT_EQ(l.SpaceAbove, c.Above) << int(c.Align);
    EXPECT_EQ(l.SpaceBelow, c.Below) << int(c.Align);
    EXPECT_EQ(h, c.Above + th + c.Below);
  }
  // A line of objects only has no text height.
  auto objects = Make("");
  objects->InsertImage(std::make_unique<TBoxImage>(20, 30, iaBottom));
  Lay(*objects, 500);
  EXPECT_EQ(objects->Lines.Items(0)->TextHeight, 0);
  EXPECT_EQ(objects->Height, 30);
}

TEST_F(SectionLayout, Alignment) {
  const int32_t width = 30 * CharW;
  struct {
    TTextAlign Align;
    int32_t Left, Right;  // a float of this width on the side
    int32_t IndentX;
  } cases[] = {
      {taLeftAlign, 0, 0, 0},
      {taCenterAlign, 0, 0, (width - 4 * CharW) / 2},
      {taRightAlign, 0, 0, width - 4 * CharW - 1},
      {taLeftAlign, 100, 0, 100},
      {taCenterAlign, 100, 0, (100 + width - 4 * CharW) / 2},
      {taRightAlign, 0, 50, width - 50 - 4 * CharW - 1},
  };
  for (const auto& c : cases) {
    auto s = Make("abcd   ");  // trailing blanks are not aligned
    s->Alignment = c.Align;
    Indents.Reset();
    Indents.SetEdges(0, width);
    if (c.Left) Indents.AddFloat(0, c.Left, 100, fsFloatLeft);
    if (c.Right) Indents.AddFloat(0, c.Right, 100, fsFloatRight);
    Lay(*s, width, 0, false);
    EXPECT_EQ(s->Lines.Items(0)->IndentX, c.IndentX) << int(c.Align) << " " << c.Left;
  }
  // Centring cannot push an over-wide line left of the margin.
  auto wide = Make(std::string(40, 'w'));
  wide->Alignment = taCenterAlign;
  Lay(*wide, width);
  EXPECT_EQ(wide->Lines.Items(0)->IndentX, 0);
}

TEST_F(SectionLayout, AnOverWideLineStartsAtTheLeftLimitWhateverItsAlignment) {
  const int32_t width = 30 * CharW;
  struct {
    TTextAlign Align;
    int32_t LeftFloat;
  } cases[] = {{taCenterAlign, 0}, {taRightAlign, 0}, {taCenterAlign, 100}, {taRightAlign, 100}};
  for (const auto& c : cases) {
    auto s = Make(std::string(40, 'w'));
    s->Alignment = c.Align;
    Indents.Reset();
    Indents.SetEdges(0, width);
    if (c.LeftFloat) Indents.AddFloat(0, c.LeftFloat, 100, fsFloatLeft);
    Lay(*s, width, 0, false);
    // Beside a float the word does not fit, so it goes below the float.
    const LineRec& line = *s->Lines.Items(s->Lines.Count() - 1);
    EXPECT_EQ(line.IndentX, 0) << int(c.Align) << " " << c.LeftFloat;
    EXPECT_EQ(line.LineTop, c.LeftFloat ? 100 : 0) << int(c.Align) << " " << c.LeftFloat;
  }
}

TEST_F(SectionLayout, ReportsTheWidthItsWidestLineTakes) {
  const int32_t flow = 30 * CharW;
  const std::string nbsp = "\xA0";
  std::string joined;
  for (int i = 0; i < 12; ++i) joined += (i ? nbsp : "") + "wort";
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TSection>()> Build;
    int32_t Expected;
  };
  const Case cases[] = {
      {"text that fits asks for the flow", [&] { return Make("kurz und gut"); }, flow},
      {"an unbreakable word", [&] { return Make("a " + std::string(50, 'w') + " b"); }, 50 * CharW},
      {"words joined by no-break blanks", [&] { return Make("x " + joined); }, 59 * CharW},
      {"a right-aligned over-wide line",
       [&] {
         auto s = Make(std::string(45, 'r'));
         s->Alignment = taRightAlign;
         return s;
       },
       45 * CharW},
      {"a list nested past the flow",
       [&] {
         auto item = std::make_unique<TUListItem>(12, Font, nullptr);
         item->Document = &Doc;
         item->AppendText("tief");
         return std::unique_ptr<TSection>(std::move(item));
       },
       12 * kListIndent + 4 * CharW},
      {"a float wider than the flow, the text below it",
       [&] {
         auto s = Make("");
         s->InsertImage(std::make_unique<TBoxImage>(flow + 50, 30, iaFloatLeft, 5));
         s->AppendText("darunter");
         return s;
       },
       flow + 50},
  };
  for (const Case& c : cases) {
    auto s = c.Build();
    Indents.Reset();
    Indents.SetEdges(0, flow);
    Indents.FlowWidth = flow;
    int32_t maxWidth = 0, index = 0;
    s->Layout(Canvas(), 0, Indents, maxWidth, index);
    EXPECT_EQ(maxWidth, c.Expected) << c.Name;
  }
}

TEST_F(SectionLayout, ClearingBelowFloats) {
  // Floats of several heights on both sides, begun above the section at Y 40.
  struct {
    TClearMode Mode;
    int32_t FirstLineTop;
  } cases[] = {{cmNone, 0}, {cmLeft, 100 - 40}, {cmRight, 160 - 40}, {cmAll, 160 - 40}};
  for (const auto& c : cases) {
    Indents.Reset();
    Indents.SetEdges(0, 600);
    Indents.AddFloat(0, 100, 100, fsFloatLeft);
    Indents.AddFloat(0, 50, 60, fsFloatLeft);
    Indents.AddFloat(20, 80, 140, fsFloatRight);
    auto s = Make("text");
    s->ClearMode = c.Mode;
    const int32_t h = Lay(*s, 600, 40, false);
    const LineRec& last = *s->Lines.Items(s->Lines.Count() - 1);
    EXPECT_EQ(last.LineTop, c.FirstLineTop) << int(c.Mode);
    EXPECT_EQ(h, c.FirstLineTop + last.TextHeight) << int(c.Mode);
    if (c.Mode != cmNone) {
      EXPECT_EQ(s->Lines.Items(0)->CharCount, 0);
    }
    // Below the left floats the line starts at the flow's left side.
    EXPECT_EQ(last.IndentX, c.Mode == cmNone ? 150 : 0) << int(c.Mode);
  }
}

TEST_F(SectionLayout, TextFlowsAroundFloatingImages) {
  // A left image at the start: the text wraps to its right until below it.
  auto s = Make("");
  s->InsertImage(std::make_unique<TBoxImage>(100, 40, iaFloatLeft, 5));
  s->AppendText("aaaa bbbb cccc dddd eeee ffff");
  const int32_t width = 105 + 10 * CharW;
  Lay(*s, width);
  const LineRec& first = *s->Lines.Items(0);
  EXPECT_EQ(first.IndentX, 105);
  EXPECT_EQ(LineTexts(*s)[0], "\4aaaa bbbb ");
  int32_t y = 0;
  for (int i = 0; i < s->Lines.Count(); ++i) {
    const LineRec& l = *s->Lines.Items(i);
    EXPECT_EQ(l.IndentX, y < 40 ? 105 : 0) << "line " << i;
    y += l.BandHeight();
  }
  EXPECT_EQ(s->Images.Items(0)->FloatTop, 0);
  EXPECT_GE(s->DrawnHeight, 40);

  // One in the middle of a line goes below that line.
  auto mid = Make("aaaa");
  mid->InsertImage(std::make_unique<TBoxImage>(100, 40, iaFloatRight, 5));
  mid->AppendText(" bbbb");
  Lay(*mid, 600);
  ASSERT_EQ(mid->Lines.Count(), 1);
  EXPECT_EQ(mid->Images.Items(0)->FloatTop, mid->Height);
  EXPECT_EQ(Indents.RightAt(mid->Height), 600 - 105);
  EXPECT_EQ(mid->DrawnHeight, mid->Height + 40);
}

TEST_F(SectionLayout, AFloatThatDoesNotFitBesideTheFirstGoesBelowItOnce) {
  // Two floats of 240 and 300 in a 470-pixel flow, then text: the second
  // cannot stand beside the first, so it stands below it, recorded once.
  constexpr int32_t kFlow = 470, kFirstHeight = 60, kSecondHeight = 50;
  for (TImageAlign side : {iaFloatLeft, iaFloatRight}) {
    SCOPED_TRACE(side == iaFloatLeft ? "left" : "right");
    auto s = Make("");
    auto* first = s->InsertImage(std::make_unique<TBoxImage>(240, kFirstHeight, side, 0));
    auto* second = s->InsertImage(std::make_unique<TBoxImage>(300, kSecondHeight, side, 0));
    std::string words;
    for (int i = 0; i < 60; ++i) words += "wort ";
    s->AppendText(words);
    Lay(*s, kFlow);

    const TIndentList& records = side == iaFloatLeft ? Indents.LeftRecords : Indents.RightRecords;
    ASSERT_EQ(records.Count(), 2);
    EXPECT_EQ(first->FloatTop, 0);
    EXPECT_EQ(second->FloatTop, kFirstHeight);
    if (side == iaFloatLeft) {
      EXPECT_EQ(first->FloatLeft, 0);
      EXPECT_EQ(second->FloatLeft, 0);
      EXPECT_EQ(records.Items(1)->IndentOffset, 300);
    } else {
      EXPECT_EQ(first->FloatLeft, kFlow - 240);
      EXPECT_EQ(second->FloatLeft, kFlow - 300);
      EXPECT_EQ(records.Items(1)->IndentOffset, -300);
    }
    EXPECT_EQ(records.Items(1)->IndentTop, kFirstHeight);

    // Every line stands inside the flow, beside the floats along its band,
    // and holds several words.
    for (int i = 0; i < s->Lines.Count(); ++i) {
      const LineRec& l = *s->Lines.Items(i);
      const int32_t top = l.LineTop, bottom = top + l.BandHeight();
      const int32_t beside = top < kFirstHeight + kSecondHeight && bottom > kFirstHeight ? 300
                             : top < kFirstHeight                                      ? 240
                                                                                       : 0;
      const int32_t left = side == iaFloatLeft ? beside : 0;
      const int32_t right = side == iaFloatLeft ? kFlow : kFlow - beside;
      const int32_t width = s->GetRunWidth(Canvas(), l.FirstChar, l.CharCount, true);
      EXPECT_EQ(l.IndentX, left) << "line " << i;
      EXPECT_LE(l.IndentX + width, right) << "line " << i;
      if (i + 1 < s->Lines.Count()) {
        EXPECT_GE(width, 9 * CharW) << "line " << i;
      }
    }
    EXPECT_EQ(s->DrawnHeight, std::max(s->Height, kFirstHeight + kSecondHeight));
  }
}

TEST_F(SectionLayout, AFloatThatDoesNotFitBesideAnEarlierSectionsFloatGoesBelowIt) {
  // The float of an earlier paragraph leaves 230 pixels; the next paragraph
  // starts with a float of 300: its text flows beside the first float and
  // the new float stands below it.
  Indents.Reset();
  Indents.SetEdges(0, 470);
  Indents.AddFloat(0, 240, 80, fsFloatLeft);
  auto s = Make("");
  auto* image = s->InsertImage(std::make_unique<TBoxImage>(300, 40, iaFloatLeft, 0));
  s->AppendText("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx");
  Lay(*s, 470, 10, false);
  EXPECT_EQ(Indents.LeftRecords.Count(), 2);
  EXPECT_EQ(image->FloatTop, 80);
  EXPECT_EQ(image->FloatLeft, 0);
  EXPECT_EQ(s->Lines.Items(0)->IndentX, 240);
  EXPECT_EQ(Indents.LeftAt(80), 300);
}

TEST_F(SectionLayout, PreformattedNeverWraps) {
  const std::string text = "  aaaa bbbb cccc dddd  ";
  auto pre = Make<TPreFormated>("");
  pre->AppendText(text);
  Indents.Reset();
  Indents.SetEdges(0, 5 * CharW);
  Indents.FlowWidth = 5 * CharW;
  int32_t maxWidth = 0, index = 7;
  pre->Layout(Canvas(), 0, Indents, maxWidth, index);
  EXPECT_EQ(LineTexts(*pre), (Lines{text}));
  EXPECT_EQ(maxWidth, int32_t(text.size()) * CharW);
  EXPECT_EQ(Indents.FlowWidth, 5 * CharW) << "the flow width is given back";
  EXPECT_EQ(index, 7 + int32_t(text.size()));
  EXPECT_EQ(pre->FirstIndex, 7);
}

TEST_F(SectionLayout, ListItemsOpenTheirIndent) {
  auto item = std::make_unique<TUListItem>(2, Font, nullptr);
  item->AppendText("item");
  Lay(*item, 600);
  EXPECT_EQ(item->LineLeft, 70);
  EXPECT_EQ(item->Lines.Items(0)->IndentX, 70);
  EXPECT_EQ(item->ListKind, lkUnordered);
  TOListItem numbered(1, 5, 'a', Font, nullptr);
  EXPECT_EQ(numbered.ListKind, lkOrdered);
  EXPECT_EQ(numbered.ListNumber, 5);
  TDListItem term(1, Font, nullptr);
  EXPECT_EQ(term.ListKind, lkDefinition);

  // An item beside a tall left float reaches below it.
  Indents.Reset();
  Indents.SetEdges(0, 600);
  Indents.SetListLevel(0, 1);
  Indents.AddFloat(0, 200, 300, fsFloatLeft);
  auto beside = std::make_unique<TUListItem>(1, Font, nullptr);
  beside->AppendText("x");
  EXPECT_EQ(Lay(*beside, 600, 0, false), 301);
}

TEST_F(SectionLayout, EmptySectionAndIndexes) {
  auto s = Make("");
  s->ClearMode = cmLeft;
  Indents.Reset();
  Indents.SetEdges(0, 600);
  Indents.AddFloat(0, 100, 50, fsFloatLeft);
  int32_t maxWidth = -1, index = 12;
  EXPECT_EQ(s->Layout(Canvas(), 10, Indents, maxWidth, index), 40);
  EXPECT_EQ(maxWidth, 0);
  EXPECT_EQ(index, 12);
}

TEST_F(SectionLayout, MegabyteWordWithoutBlanks) {
  // One word of a megabyte: one line that overflows, measured once.
  auto s = Make("");
  s->AppendText(std::string(1 << 20, 'm'));
  s->AppendText(" tail");
  Lay(*s, 600);
  ASSERT_EQ(s->Lines.Count(), 2);
  EXPECT_EQ(s->Lines.Items(0)->CharCount, (1 << 20) + 1);
  EXPECT_EQ(LineTexts(*s)[1], "tail");
}

}  // namespace
}  // namespace hv::texttest
