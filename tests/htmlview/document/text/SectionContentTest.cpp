// Text, runs and objects of a text section, and its measuring.
#include <gtest/gtest.h>

#include <algorithm>

#include "htmlview/document/text/ListItems.h"
#include "htmlview/document/text/PreFormated.h"
#include "htmlview/reader/Attributes.h"
#include "TextFixture.h"

namespace hv::texttest {
namespace {

using SectionContent = TextFixture;

// Each case appends its pieces in turn to an empty section. A blank is dropped only where it would
// start the section or follow a blank already stored, so " a" then " b" gives "a b", while "a"
// then "  b" keeps both blanks because the stored text ends in a letter.
TEST_F(SectionContent, BlankCollapsing) {
  struct {
    std::vector<std::string> Pieces;
    const char* Text;
  } cases[] = {
      {{" a", " b"}, "a b"},
      {{"a ", " b"}, "a b"},
      {{"a", "  b"}, "a  b"},  // only one character is dropped
      {{" ", " "}, ""},
      {{"a", ""}, "a"},
      {{" x"}, "x"},
  };
  for (const auto& c : cases) {
    auto s = Make("");
    for (const auto& p : c.Pieces) s->AppendText(p);
    EXPECT_EQ(s->TextView(), c.Text);
  }
}

// An image is stored as one \4 character at its place in the text. A blank right after a floating
// image is dropped as at the start of the section, but after an inline image it stays.
TEST_F(SectionContent, BlankAfterImages) {
  struct {
    TImageAlign Align;
    const char* Text;
  } cases[] = {{iaFloatLeft, "\4x"}, {iaFloatRight, "\4x"}, {iaBottom, "\4 x"}, {iaTop, "\4 x"}};
  for (const auto& c : cases) {
    auto s = Make("");
    s->InsertImage(std::make_unique<TBoxImage>(10, 10, c.Align));
    s->AppendText(" x");
    EXPECT_EQ(s->TextView(), c.Text) << int(c.Align);
    EXPECT_EQ(s->Images.Items(0)->CharIndex, 0);
  }
}

// Preformatted text keeps blanks at the start, at the end and between pieces, so "  a  " followed
// by " b" gives seven characters; FinishForCell leaves an empty one holding a single blank.
TEST_F(SectionContent, PreformattedKeepsEveryBlank) {
  auto s = Make<TPreFormated>("");
  s->AppendText("  a  ");
  s->AppendText(" b");
  EXPECT_EQ(s->TextView(), "  a   b");
  auto empty = Make<TPreFormated>("");
  empty->FinishForCell();  // as when a cell takes it
  EXPECT_EQ(empty->TextView(), " ");
}

TEST_F(SectionContent, BufferGrowth) {
  auto s = Make("");
  s->AppendText("0123456789");
  // A first piece of 10 characters leaves a capacity of 110, that is 100 bytes to spare.
  EXPECT_EQ(s->BufferCapacity, 110);
  // The spare bytes may hold anything (a new buffer happens to be zeroed):
  // the 0 behind the text is the one termination writes.
  auto dirtySpare = [&] { std::fill(s->TextBuffer.get() + s->TextLength, s->TextBuffer.get() + s->BufferCapacity, 'x'); };
  dirtySpare();
  s->Terminate();
  EXPECT_EQ(s->Text()[10], 0) << "the text is always terminated";
  EXPECT_EQ(s->TextLength, 10);
  // Long texts are kept whole, past the old limit of 20000 characters, and
  // the buffer grows by more than the piece each time.
  const std::string word = "abcdefghi ";
  int grows = 0, capacity = s->BufferCapacity;
  // 50000 pieces of 10 characters make 500010 characters; fewer than 40 capacity changes show the
  // buffer does not grow one piece at a time.
  for (int i = 0; i < 50000; ++i) {
    s->AppendText(word);
    if (s->BufferCapacity != capacity) ++grows, capacity = s->BufferCapacity;
  }
  EXPECT_EQ(s->TextLength, 10 + 50000 * 10);
  EXPECT_LT(grows, 40);
  EXPECT_EQ(s->TextView().substr(s->TextLength - 10), word);
  dirtySpare();
  s->FinishForCell();
  EXPECT_EQ(s->Text()[s->TextLength], 0) << "a cell's text is terminated too";
}

// EnsureNotEmpty returns the section's alignment and puts one blank into an empty section; a
// second call finds that blank and adds none.
TEST_F(SectionContent, EnsureNotEmptyAndClear) {
  auto s = Make("");
  s->Alignment = taRightAlign;
  EXPECT_EQ(s->EnsureNotEmpty(), taRightAlign);
  EXPECT_EQ(s->TextView(), " ");
  EXPECT_EQ(s->EnsureNotEmpty(), taRightAlign);
  EXPECT_EQ(s->TextView(), " ");

  // CLEAR values match without regard to case; an empty or unknown value, "leftwards" included,
  // means all, and no CLEAR attribute at all means none.
  struct {
    const char* Value;
    bool Given;
    TClearMode Mode;
  } cases[] = {{"left", true, cmLeft},   {"LEFT", true, cmLeft},  {"Right", true, cmRight},
               {"all", true, cmAll},     {"", true, cmAll},       {"leftwards", true, cmAll},
               {"", false, cmNone}};
  for (const auto& c : cases) {
    TAttributeList attrs;
    if (c.Given) attrs.Emplace<TAttribute>(attrCLEAR, 0, c.Value);
    auto t = Make("x");
    t->ReadClear(attrs);
    EXPECT_EQ(t->ClearMode, c.Mode) << c.Value;
  }
}

// The section made from "a" already holds one run, so the run begun at index 1 is the second;
// beginning again with no text in between replaces that run's font instead of adding a run.
TEST_F(SectionContent, FontRunsAndLinks) {
  auto s = Make("a");
  TMyFont bold;
  bold.Assign(&Font);
  bold.SetStyle(plat::fsBold);
  s->StartFontRun(Doc, Font);
  s->StartFontRun(Doc, bold);  // no text between: the run is reused, the last font wins
  ASSERT_EQ(s->FontRuns.Count(), 2);
  EXPECT_EQ(s->FontRuns.Items(1)->StartIndex, 1);
  EXPECT_TRUE(s->FontRuns.Items(1)->RunFont().Style() & plat::fsBold);

  TUrlTarget target;
  target.LinkUrl = "hilfe.htm";
  target.LinkTarget = "_top";
  s->AppendText("b");
  s->StartLinkRun(attrHREF, Doc, &target, Font);
  s->AppendText("c");
  s->StartFontRun(Doc, bold);  // a font change inside the link keeps it
  s->AppendText("d");
  s->StartLinkRun(symEndA, Doc, &target, Font);  // the end of the link
  s->AppendText("e");
  // "b" extends run 1, the link begins run 2 at "c", the bold change begins run 3 still carrying
  // the link, and symEndA begins run 4 without it.
  ASSERT_EQ(s->FontRuns.Count(), 5);
  const char* urls[] = {"", "", "hilfe.htm", "hilfe.htm", ""};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s->FontRuns.Items(i)->Link.LinkUrl, urls[i]) << i;
  EXPECT_EQ(s->FontRuns.Items(3)->Link.LinkTarget, "_top");

  // Sub- and superscripts take three quarters of the nominal size.
  s->StartFontRun(Doc, Font, plat::fsItalic, ssSubscript);
  const TFontObj& sub = *s->FontRuns.Items(5);
  EXPECT_EQ(sub.RunFont().NominalPoints, 9);
  EXPECT_EQ(sub.ScriptShift, ssSubscript);
  EXPECT_TRUE(sub.RunFont().Style() & plat::fsItalic);
}

// After the document defaults change, RefreshFonts gives plain runs the font colour and link runs
// the link colour, both palette-relative, and takes the document's name and size while keeping
// each run's style; a list item does the same for its marker font.
TEST_F(SectionContent, RefreshFontsTakesTheDocumentDefaults) {
  auto s = Make("text ");
  TOListItem item(1, 1, '1', Font, nullptr);
  item.Document = &Doc;
  TMyFont red;
  red.Assign(&Font);
  red.SetColor(plat::clRed);
  red.SetStyle(plat::fsBold);
  TUrlTarget link;
  link.LinkUrl = "a.htm";
  s->StartLinkRun(attrHREF, Doc, &link, red);
  s->AppendText("link");
  Doc.FontColor = plat::clMaroon;
  Doc.LinkColor = plat::clGreen;
  Doc.FontName = "Arial";
  Doc.FontSize = 18;
  s->RefreshFonts();
  item.RefreshFonts();
  const TMyFont& plain = s->FontRuns.Items(0)->RunFont();
  const TMyFont& linked = s->FontRuns.Items(1)->RunFont();
  EXPECT_EQ(plain.Color(), plat::clMaroon | plat::clPaletteRelative);
  EXPECT_EQ(linked.Color(), plat::clGreen | plat::clPaletteRelative);
  EXPECT_TRUE(linked.Style() & plat::fsBold) << "the style stays";
  EXPECT_EQ(linked.Name(), "Arial");
  EXPECT_EQ(plain.Size(), 18);
  EXPECT_EQ(item.ListFont.Color(), plat::clMaroon | plat::clPaletteRelative) << "the marker's font";
  EXPECT_EQ(item.ListFont.Size(), 18);
  Doc.FontSize = 12;
}

// Start and count are clamped to the five characters of "ab   ": -5,2 measures the first two, 3,99
// the last two, and 9,3 or a negative count nothing. Dropping trailing blanks leaves "ab" of the
// whole text but one blank of a run made only of blanks.
TEST_F(SectionContent, RunWidths) {
  auto s = Make("ab   ");
  struct {
    int32_t Start, Count;
    bool Drop;
    int32_t Chars;
  } cases[] = {{0, 5, false, 5}, {0, 5, true, 2},   {2, 3, true, 1},  {2, 3, false, 3},
               {0, 0, true, 0},  {-5, 2, false, 2}, {3, 99, false, 2}, {9, 3, false, 0},
               {0, -4, false, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(s->GetRunWidth(Canvas(), c.Start, c.Count, c.Drop), c.Chars * CharW)
        << c.Start << "," << c.Count;
}

// The text is "abcdef", an image 30 pixels wide and "gh": nine characters. Only whole characters
// count, and the image counts as one character that fits only when all 30 of its pixels do. A
// negative width fits nothing, and start -3 with count 100 is clamped to all nine.
TEST_F(SectionContent, CharsThatFit) {
  auto s = Make("abcdef");
  s->InsertImage(std::make_unique<TBoxImage>(30, 10));
  s->AppendText("gh");
  struct {
    int32_t Width, Start, Count, Fit;
  } cases[] = {{0, 0, 9, 0},
               {CharW * 3, 0, 9, 3},
               {CharW * 3 + 1, 0, 9, 3},
               {CharW * 6, 0, 9, 6},
               {CharW * 6 + 29, 0, 9, 6},  // the image does not fit
               {CharW * 6 + 30, 0, 9, 7},
               {CharW * 8 + 30, 0, 9, 9},
               {10000, 0, 9, 9},
               {10000, 2, 4, 4},
               {-5, 0, 9, 0},
               {10000, -3, 100, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(s->CharsThatFit(Canvas(), c.Width, c.Start, c.Count), c.Fit) << c.Width;
}

// The minimum is the widest word, "ccc", and the maximum the whole text of eight characters; a
// section at level 2 adds 70 pixels of indent to both.
TEST_F(SectionContent, MinMaxWidth) {
  auto s = Make("a bb ccc");
  int32_t min = -1, max = -1;
  s->GetMinMaxWidth(Canvas(), min, max);
  EXPECT_EQ(min, 3 * CharW);
  EXPECT_EQ(max, 8 * CharW);

  auto item = std::make_unique<TSection>(2, Font, nullptr, taLeftAlign);
  item->AppendText("a bb ccc");
  item->GetMinMaxWidth(Canvas(), min, max);
  EXPECT_EQ(min, 3 * CharW + 70);
  EXPECT_EQ(max, 8 * CharW + 70);

  // The left float adds its 100 pixels and 5 more to both values; the minimum then needs the
  // 40-pixel image, and the maximum "ab" beside it.
  auto floats = Make("");
  floats->InsertImage(std::make_unique<TBoxImage>(100, 20, iaFloatLeft, 5));
  floats->AppendText("ab");
  floats->InsertImage(std::make_unique<TBoxImage>(40, 20, iaBottom));
  floats->GetMinMaxWidth(Canvas(), min, max);
  EXPECT_EQ(min, 105 + 40);
  EXPECT_EQ(max, 105 + 2 * CharW + 40);

  auto empty = Make("");
  empty->GetMinMaxWidth(Canvas(), min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);

  // Preformatted text cannot wrap, so its maximum is all 200 characters, while its minimum is
  // capped at 500 pixels.
  auto pre = Make<TPreFormated>("");
  pre->AppendText(std::string(200, 'x'));
  pre->GetMinMaxWidth(Canvas(), min, max);
  EXPECT_EQ(max, 200 * CharW);
  EXPECT_EQ(min, std::min(500, 200 * CharW));
}

}  // namespace
}  // namespace hv::texttest
