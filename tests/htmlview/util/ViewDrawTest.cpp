// The text-measuring, wrapping and frame helpers, on real bitmaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "htmlview/util/ViewDraw.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Text.h"

namespace hv {
namespace {

using plat::TBitmap;
using plat::TColor;

constexpr TColor kShadow = 0x808080;     // the classic button shadow
constexpr TColor kHighlight = 0xFFFFFF;  // the classic button highlight
// A background colour different from every border colour the cases expect, so any pixel still
// showing it was left untouched by the drawing.
constexpr TColor kPaper = 0x123456;

// Resizes B to W x H at 24 bits per pixel and floods it with C through the canvas brush; every
// bitmap the tests compare starts out this way.
void Fill(TBitmap& b, int w, int h, TColor c) {
  b.SetSize(w, h);
  b.SetPixelFormat(plat::pf24bit);
  b.Canvas().Brush().SetColor(c);
  b.Canvas().FillRect(plat::Rect(0, 0, w, h));
}

// Reads every pixel row by row, top to bottom and left to right, so two bitmaps of the same size
// give equal vectors only if they match pixel for pixel.
std::vector<TColor> Pixels(TBitmap& b) {
  std::vector<TColor> px;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) px.push_back(b.Canvas().Pixels(x, y));
  return px;
}

TEST(ViewDraw, LightBackground) {
  EXPECT_TRUE(IsLightBackground(plat::clWhite));
  EXPECT_TRUE(IsLightBackground(0x02FFFFFF));  // palette-relative white
  EXPECT_TRUE(IsLightBackground(plat::clWindow));  // the classic window colour is white
  EXPECT_FALSE(IsLightBackground(plat::clBtnFace));
  EXPECT_FALSE(IsLightBackground(plat::clSilver));
  // One below white already fails, as does silver: every case accepted here is a form of white.
  EXPECT_FALSE(IsLightBackground(0xFFFFFE));
}

TEST(ViewDraw, Border3DColoursAndCorners) {
  // On a white background a raised border pairs silver with shadow and a sunken one swaps them; on
  // the other backgrounds highlight and shadow are used, swapped when sunken.
  struct {
    TColor Background;
    bool Raised;
    TColor First, Second;
  } cases[] = {
      {plat::clWhite, true, plat::clSilver, kShadow},
      {0x02FFFFFF, false, kShadow, plat::clSilver},
      {plat::clBtnFace, true, kHighlight, kShadow},
      {plat::clBtnFace, false, kShadow, kHighlight},
      {plat::clBlack, true, kHighlight, kShadow},
  };
  for (const auto& c : cases) {
    TBitmap b;
    Fill(b, 12, 12, kPaper);
    // The corners (2,2) and (9,9) are both painted, so the right and bottom edges lie on x 9 and y
    // 9 themselves, not one pixel before them.
    DrawBorder3D(c.Background, b.Canvas(), 2, 2, 9, 9, c.Raised);
    auto& cv = b.Canvas();
    SCOPED_TRACE(testing::Message() << std::hex << c.Background << " raised " << c.Raised);
    // Left and top edges in the first colour, the corners they share too.
    EXPECT_EQ(cv.Pixels(2, 5), c.First);
    EXPECT_EQ(cv.Pixels(5, 2), c.First);
    EXPECT_EQ(cv.Pixels(2, 2), c.First);
    // The bottom-left corner takes the first colour: the left edge owns its full height.
    EXPECT_EQ(cv.Pixels(2, 9), c.First);
    // Right and bottom edges in the second colour.
    EXPECT_EQ(cv.Pixels(9, 5), c.Second);
    EXPECT_EQ(cv.Pixels(5, 9), c.Second);
    // The top-right corner belongs to the right edge, in the second colour.
    EXPECT_EQ(cv.Pixels(9, 2), c.Second);
    EXPECT_EQ(cv.Pixels(9, 9), c.Second);
    // Inside and outside untouched.
    EXPECT_EQ(cv.Pixels(5, 5), kPaper);
    EXPECT_EQ(cv.Pixels(10, 10), kPaper);
    EXPECT_EQ(cv.Pixels(1, 1), kPaper);
    // The pen colour goes through ColorToRGB before the comparison, so it may be stored as a
    // system or palette colour as long as it resolves to the second colour.
    EXPECT_EQ(plat::ColorToRGB(cv.Pen().Color()), c.Second) << "pen left at the second colour";
  }
}

// DrawWrappedText draws into got_, and want_ is built by hand with TextRect, one line every
// lineHeight_. Both start as the same white bitmap with a clear brush and a black font, so their
// pixels match exactly only when the wrapping agrees.
class WrappedText : public ::testing::Test {
 protected:
  void SetUp() override {
    for (TBitmap* b : {&got_, &want_}) {
      Fill(*b, 160, 80, plat::clWhite);
      b->Canvas().Brush().SetStyle(plat::bsClear);
      b->Canvas().Font().SetColor(plat::clBlack);
    }
    // The height of one line; the expected lines are spaced by it, so the drawing must advance by
    // the same amount.
    lineHeight_ = got_.Canvas().TextHeight("A");
    ASSERT_GT(lineHeight_, 0);
  }
  // The expected picture: the given lines, each at its own line position.
  void Expect(const plat::TRect& r, const std::vector<std::string>& lines) {
    int y = r.top;
    for (const auto& l : lines) {
      // The text is clipped to R, so a word wider than the rectangle is cut at its right edge, as
      // the drawn one must be.
      want_.Canvas().TextRect(r, r.left, y, l);
      y += lineHeight_;
    }
  }
  TBitmap got_, want_;
  int lineHeight_ = 0;
};

TEST_F(WrappedText, BreaksAtBlanksWhereTheNextWordWouldExceed) {
  const int width = got_.Canvas().TextWidth("aaa bbb");  // exactly fits two words
  const plat::TRect r = plat::Rect(4, 4, 4 + width, 4 + 3 * lineHeight_);
  DrawWrappedText(got_.Canvas(), r.left, r.top, r.right, r.bottom, "  aaa bbb   ccc ddd eee");
  // Leading blanks are dropped and runs of blanks collapse: each drawn line is its words, every
  // one followed by a single blank, the last included.
  Expect(r, {"aaa bbb ", "ccc ddd ", "eee "});
  EXPECT_EQ(Pixels(got_), Pixels(want_));
}

TEST_F(WrappedText, LinesBelowBottomAreNotDrawn) {
  const int width = got_.Canvas().TextWidth("aaa bbb");
  // Two and a half lines high: the third line would start inside R, but no part of it may be
  // drawn.
  const plat::TRect r = plat::Rect(4, 4, 4 + width, 4 + 2 * lineHeight_ + lineHeight_ / 2);
  DrawWrappedText(got_.Canvas(), r.left, r.top, r.right, r.bottom, "aaa bbb ccc ddd eee fff");
  Expect(r, {"aaa bbb ", "ccc ddd "});
  EXPECT_EQ(Pixels(got_), Pixels(want_));
}

TEST_F(WrappedText, WideWordDrawnOnceAndClipped) {
  const plat::TRect r = plat::Rect(10, 10, 40, 10 + 2 * lineHeight_);
  DrawWrappedText(got_.Canvas(), r.left, r.top, r.right, r.bottom, "Donaudampfschifffahrt");
  Expect(r, {"Donaudampfschifffahrt "});
  EXPECT_EQ(Pixels(got_), Pixels(want_));
  // Beyond matching the clipped reference, no ink may fall outside R, and some must fall inside
  // it.
  bool inked = false;
  for (int y = 0; y < got_.Height(); ++y)
    for (int x = 0; x < got_.Width(); ++x) {
      bool ink = got_.Canvas().Pixels(x, y) != plat::clWhite;
      inked |= ink;
      if (ink) {
        EXPECT_TRUE(r.Contains(plat::Point(x, y))) << x << "," << y;
      }
    }
  EXPECT_TRUE(inked);
}

TEST_F(WrappedText, NothingForEmptyTextOrLowRectangle) {
  const std::vector<TColor> blank = Pixels(got_);
  DrawWrappedText(got_.Canvas(), 0, 0, 100, 50, "");
  // One pixel too low for a line: nothing is drawn, not even a clipped line.
  DrawWrappedText(got_.Canvas(), 0, 0, 100, lineHeight_ - 1, "Hilfe");
  // Bottom above top.
  DrawWrappedText(got_.Canvas(), 0, 10, 100, 5, "Hilfe");
  EXPECT_EQ(Pixels(got_), blank);
}

TEST_F(WrappedText, ExtremeCoordinatesDoNotWrapAround) {
  const std::vector<TColor> blank = Pixels(got_);
  // Top just below INT32_MAX: stepping down by a line height must not overflow into a y that lands
  // on the bitmap.
  DrawWrappedText(got_.Canvas(), 0, INT32_MAX - 2, 100, INT32_MAX, "Hilfe Text");
  // Right minus left exceeds the int range.
  DrawWrappedText(got_.Canvas(), INT32_MIN, 0, INT32_MAX, 20, "");
  EXPECT_EQ(Pixels(got_), blank);
}

TEST_F(WrappedText, ControlCharactersAndBlankOnlyTextsWrapAsBefore) {
  struct Case {
    const char* what;
    std::string text;
    int widthInAs;  // the rectangle's width, in widths of "a"
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // Only blanks separate words; other control characters are trimmed at a word's start.
      {"tab inside a word", "aa\tbb cc", 40, {"aa\tbb cc "}},
      {"line ends around words", "\n\r x  y\n", 40, {"x y "}},
      {"blank-only text leaves one blank line", " \t \n", 40, {" "}},
      {"word exactly the width", "aaaa aaaa", 4, {"aaaa ", "aaaa "}},
      {"word one wider than the line", "aaaaa b", 4, {"aaaaa ", "b "}},
      {"zero width", "a b", 0, {"a ", "b "}},
  };
  // Widths are multiples of one "a", so "aaaa" exactly fills a width of 4 and stays on its line,
  // while "aaaaa" exceeds it. A line always takes at least one word, even at zero width.
  const int a = got_.Canvas().TextWidth("a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both bitmaps are refilled for each case, so every case starts from a blank picture.
    for (TBitmap* b : {&got_, &want_}) {
      Fill(*b, 160, 80, plat::clWhite);
      b->Canvas().Brush().SetColor(plat::clYellow);  // opaque: a drawn blank line shows
    }
    const plat::TRect r = plat::Rect(2, 2, 2 + c.widthInAs * a, 2 + 3 * lineHeight_);
    DrawWrappedText(got_.Canvas(), r.left, r.top, r.right, r.bottom, c.text);
    Expect(r, c.lines);
    EXPECT_EQ(Pixels(got_), Pixels(want_));
  }
}

TEST_F(WrappedText, LongParagraphBreaksWhereTheWholeLineWouldExceed) {
  // Words of many lengths; each line is checked against the width of the whole
  // line as drawn, not against a sum of its parts.
  std::string text;
  // Words of 1 + (i*7)%9 letters, with three blanks after every fifth: i 0 gives "a" and three
  // blanks, i 1 gives eight b's and one blank.
  for (int i = 0; i < 400; ++i) text += std::string(1 + (i * 7) % 9, char('a' + i % 26)) + (i % 5 ? " " : "   ");
  const plat::TRect r = plat::Rect(0, 0, 157, 80);
  DrawWrappedText(got_.Canvas(), r.left, r.top, r.right, r.bottom, text);
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos == text.size()) break;
    size_t end = text.find(' ', pos);
    std::string word = text.substr(pos, end - pos);
    pos = end;
    // The candidate is the line so far, trailing blank included, plus the word without its own
    // blank, measured as one string; R starts at x 0, so its right edge is the width. A word never
    // breaks onto a new line when the current line is empty, so an over-wide word stands alone.
    if (!line.empty() && want_.Canvas().TextWidth(line + word) > r.right) {
      lines.push_back(line);
      line.clear();
    }
    line += word + ' ';
  }
  lines.push_back(line);
  // Only the lines that fit wholly are expected, 80 / lineHeight_ rounded down: with 16-pixel
  // lines, five.
  lines.resize(size_t(r.bottom / lineHeight_));
  Expect(r, lines);
  EXPECT_EQ(Pixels(got_), Pixels(want_));
}

TEST(ViewDraw, GetTextWidthIsTheExtentOfCountCharacters) {
  TBitmap b;
  Fill(b, 10, 10, plat::clWhite);
  auto& cv = b.Canvas();
  const std::string text = "Spielanleitung";
  plat::HDC dc = cv.Handle();
  cv.TextWidth("x");  // selects the canvas font into the context
  // GetTextWidth measures on the bare device context with whatever font is selected there, and
  // must agree with the canvas measure of the same characters.
  EXPECT_EQ(GetTextWidth(dc, text.data(), int(text.size())), cv.TextWidth(text));
  // Only the first Count characters are measured: 5 of "Spielanleitung" is "Spiel".
  EXPECT_EQ(GetTextWidth(dc, text.data(), 5), cv.TextWidth("Spiel"));
  EXPECT_EQ(GetTextWidth(dc, text.data(), 0), 0);
  // A negative count gives 0, like a zero count.
  EXPECT_EQ(GetTextWidth(dc, text.data(), -3), 0);
}

}  // namespace
}  // namespace hv
