// Drawing of text sections: the selection, list markers by kind, level and
// background, floats, and only the lines inside the clip rectangle.
#include <gtest/gtest.h>

#include <set>

#include "TextFixture.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/document/text/ListItems.h"
#include "htmlview/document/text/ListMarkers.h"
#include "htmlview/document/text/PreFormated.h"
#include "platform/ui/WinControl.h"

namespace hv::texttest {
namespace {

// Helpers that read the canvas back after drawing, to check what a draw put where.
class SectionDraw : public TextFixture {
 protected:
  // Pixels of colour C in the band of line L, between X1 and X2.
  int CountIn(const TSection& S, int L, int32_t X1, int32_t X2, plat::TColor C) {
    // Scans the whole band of the line, BandHeight rows down from LineTop, comparing only the low
    // 24 bits of each pixel with C.
    const LineRec& line = *S.Lines.Items(L);
    int n = 0;
    for (int32_t y = line.LineTop; y < line.LineTop + line.BandHeight(); ++y)
      for (int32_t x = X1; x < X2; ++x) n += (Canvas().Pixels(x, y) & 0xFFFFFF) == C;
    return n;
  }
  // The lowest row with a dark pixel between X1 and X2, -1 when none.
  int LowestInk(int32_t X1, int32_t X2) {
    // Scans upward from row 767, the canvas bottom, taking a pixel as dark when its low byte is
    // below 0x80, so the first dark pixel met is the lowest.
    for (int y = 767; y >= 0; --y)
      for (int32_t x = X1; x < X2; ++x)
        if ((Canvas().Pixels(x, y) & 0xFF) < 0x80) return y;
    return -1;
  }
  // Pixel count of the band between X1 and X2, the base for the thresholds of inverted and plain
  // characters.
  int Area(const TSection& S, int L, int32_t X1, int32_t X2) {
    return (X2 - X1) * S.Lines.Items(L)->BandHeight();
  }
};

// On white, an inverted character cell is more than half black and a plain one less than a
// quarter. A reversed or empty selection inverts nothing, and bounds past either end are clamped
// to the six characters.
TEST_F(SectionDraw, SelectionIsInverted) {
  Doc.BackgroundColor = plat::clWhite;
  struct {
    int32_t SelStart, SelEnd;
    int32_t InvertedFrom, InvertedTo;  // characters drawn inverted
  } cases[] = {
      {2, 4, 2, 4},      {0, 3, 0, 3},  // half of the word
      {4, 2, 0, 0},      {3, 3, 0, 0},  // no selection
      {-100, 1000000, 0, 6}, {INT32_MIN, INT32_MAX, 0, 6}, {5, INT32_MAX, 5, 6},
      {-7, 1, 0, 1},
  };
  for (const auto& c : cases) {
    Clear(plat::clWhite);
    auto s = Make("abcdef");
    Lay(*s, 600);
    Doc.SelStart = c.SelStart;
    Doc.SelEnd = c.SelEnd;
    DrawAt(*s);
    for (int32_t ch = 0; ch < 6; ++ch) {
      const int black = CountIn(*s, 0, ch * CharW, (ch + 1) * CharW, 0x000000);
      const bool inverted = ch >= c.InvertedFrom && ch < c.InvertedTo;
      if (inverted)
        EXPECT_GT(black * 2, Area(*s, 0, ch * CharW, (ch + 1) * CharW)) << c.SelStart << " ch " << ch;
      else
        EXPECT_LT(black * 4, Area(*s, 0, ch * CharW, (ch + 1) * CharW)) << c.SelStart << " ch " << ch;
    }
  }
  Doc.SelStart = Doc.SelEnd = 0;
}

// The bullet colour cycles with the level in steps of three, so levels 1, 4 and 7 share one colour
// and 24 takes that of 3. On the two dark backgrounds the bullet is hollow, its centre in the
// background and its ring in the text colour; a plain list draws no bullet.
TEST_F(SectionDraw, BulletsByLevelAndBackground) {
  struct {
    int32_t Level;
    plat::TColor Background, Text;
    bool Plain;
    plat::TColor Centre, Ring;
  } cases[] = {
      {1, plat::clWhite, plat::clBlack, false, 0x800000, 0x800000},
      {2, plat::clWhite, plat::clBlack, false, 0x000080, 0x000080},
      {3, plat::clBtnFace, plat::clBlack, false, 0x0000FF, 0x0000FF},
      {4, plat::clSilver, plat::clBlack, false, 0x800000, 0x800000},
      {7, plat::clWhite, plat::clBlack, false, 0x800000, 0x800000},  // past the table: the cycle goes on
      {24, plat::clWhite, plat::clBlack, false, 0x0000FF, 0x0000FF},
      {1, plat::clBlack, plat::clWhite, false, 0x000000, 0xFFFFFF},  // hollow in the text colour
      {1, 0x004000, plat::clYellow, false, 0x004000, 0x00FFFF},
      {1, plat::clWhite, plat::clBlack, true, 0xFFFFFF, 0xFFFFFF},   // plain list: no bullet
  };
  for (const auto& c : cases) {
    Doc.BackgroundColor = c.Background;
    Doc.FontColor = c.Text;
    // ColorToRGB turns the background, which may be a colour such as clBtnFace, into the RGB value
    // the pixels are compared with.
    const plat::TColor fill = plat::ColorToRGB(c.Background);
    Clear(c.Background);
    TUListItem item(c.Level, Font, nullptr);
    item.Document = &Doc;
    item.Plain = c.Plain;
    item.AppendText("x");
    Lay(item, 900);
    DrawAt(item);
    const LineRec& line = *item.Lines.Items(0);
    // The bullet's centre lies 8 pixels left of the text and halfway down the text height below
    // the space above; the ring is 2 pixels further left, and 4 pixels left of the centre is
    // background.
    const int32_t cx = item.LineLeft - 8;
    const int32_t cy = line.SpaceAbove + line.TextHeight - line.TextHeight / 2;
    EXPECT_EQ(Canvas().Pixels(cx, cy) & 0xFFFFFF, c.Centre) << c.Level << " on " << std::hex << fill;
    EXPECT_EQ(Canvas().Pixels(cx - 2, cy) & 0xFFFFFF, c.Ring) << c.Level << " on " << std::hex << fill;
    EXPECT_EQ(Canvas().Pixels(cx - 4, cy) & 0xFFFFFF, fill & 0xFFFFFF);
  }
  Doc.BackgroundColor = plat::clWindow;
  Doc.FontColor = plat::clBlack;
}

// Level 1 numbered from 3 in style 'I' gives the label "III.", which ends 5 pixels left of the
// text: ink lies only within the label's width, none left of it or in the gap. A definition item
// draws no marker at all.
TEST_F(SectionDraw, MarkersOfOrderedAndDefinitionItems) {
  Doc.BackgroundColor = plat::clWhite;
  Clear(plat::clWhite);
  TOListItem numbered(1, 3, 'I', Font, nullptr);
  numbered.Document = &Doc;
  numbered.AppendText("x");
  Lay(numbered, 900);
  DrawAt(numbered);
  Canvas().Font().Assign(&numbered.ListFont);
  const int32_t labelWidth = Canvas().TextWidth("III.");
  const int32_t right = numbered.LineLeft - 5;
  EXPECT_GT(CountIn(numbered, 0, right - labelWidth, right, 0x000000), 10) << "the label";
  EXPECT_EQ(CountIn(numbered, 0, 0, right - labelWidth, 0x000000), 0);
  EXPECT_EQ(CountIn(numbered, 0, right, numbered.LineLeft, 0x000000), 0);

  Clear(plat::clWhite);
  TDListItem term(1, Font, nullptr);
  term.Document = &Doc;
  term.AppendText("x");
  Lay(term, 900);
  DrawAt(term);
  EXPECT_EQ(CountIn(term, 0, 0, term.LineLeft, 0xFFFFFF), Area(term, 0, 0, term.LineLeft));
}

TEST_F(SectionDraw, LongLabelsAreNeverCut) {
  // The label lies whole right of the cell's left side, and the text right
  // of the label; the list's indent grows as far as that needs.
  Doc.BackgroundColor = plat::clWhite;
  // The item is drawn with the cell's left side at x 100, and no ink may fall left of it.
  constexpr int32_t kCellX = 100;
  struct {
    int32_t Level, Number;
    char Style;
    int Points;
  } cases[] = {
      {1, 3, '1', 12},       {1, 12345678, '1', 12}, {1, 123456, '1', 12},  {1, 18, 'i', 12},
      {1, 12345678, '1', 24}, {2, 12345678, '1', 24}, {3, 12345678, '1', 36}, {1, -214748, '1', 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.Level << " number " << c.Number << " " << c.Points << " pt");
    Clear(plat::clWhite);
    TMyFont font;
    font.Assign(&Font);
    font.NominalPoints = c.Points;
    font.SetSize(c.Points);
    TOListItem item(c.Level, c.Number, c.Style, font, nullptr);
    item.Document = &Doc;
    item.AppendText("x");
    Lay(item, 600);
    DrawAt(item, kCellX);
    Canvas().Font().Assign(&item.ListFont);
    // The label is measured in the marker font with the text OrderedMarkerText makes, so the check
    // holds for every style and number, negative ones included.
    const int32_t labelWidth = Canvas().TextWidth(OrderedMarkerText(c.Style, c.Number));
    const LineRec& line = *item.Lines.Items(0);
    EXPECT_EQ(CountIn(item, 0, 0, kCellX, 0x000000), 0) << "ink left of the cell";
    // IndentX has to leave room for the whole label and the 5-pixel gap before the text.
    EXPECT_GE(line.IndentX - 5 - labelWidth, 0) << "the label's left side";
    EXPECT_GT(CountIn(item, 0, kCellX, kCellX + line.IndentX, 0x000000), 2) << "the label";
  }
}

TEST_F(SectionDraw, OnlyLinesInsideTheClipAreDrawn) {
  // One image on every line: the images drawn tell which lines were.
  auto s = Make("");
  std::vector<TBoxImage*> images;
  // Each group of "aaaa", an image one character wide and a blank fills a six-character line, so
  // the 200 groups make 200 lines of one image each.
  for (int i = 0; i < 200; ++i) {
    s->AppendText("aaaa");
    images.push_back(static_cast<TBoxImage*>(s->InsertImage(std::make_unique<TBoxImage>(CharW, 4))));
    s->AppendText(" ");
  }
  Lay(*s, 6 * CharW);
  ASSERT_EQ(s->Lines.Count(), 200);
  struct {
    int32_t ScrollTop, ClipTop, ClipBottom;
  } cases[] = {{0, 100, 200}, {1000, 0, 768}, {500, 37, 38}, {0, 5000, 6000}, {-50, 0, 60}};
  for (const auto& c : cases) {
    for (TBoxImage* image : images) image->Draws.clear();
    Doc.ScrollTop = c.ScrollTop;
    // Only the clip's top and bottom vary; its width covers the whole canvas.
    DrawAt(*s, 0, 0, plat::Rect(0, c.ClipTop, 1024, c.ClipBottom));
    for (int i = 0; i < 200; ++i) {
      const LineRec& line = *s->Lines.Items(i);
      const int32_t top = line.LineTop - c.ScrollTop;
      // A line counts as visible when its band, moved up by ScrollTop, overlaps the clip; a band
      // that only touches the clip's edge does not.
      const bool visible = top < c.ClipBottom && top + line.BandHeight() > c.ClipTop;
      EXPECT_EQ(images[size_t(i)]->Draws.size(), visible ? 1u : 0u) << "line " << i << " clip " << c.ClipTop;
    }
  }
  Doc.ScrollTop = 0;
}

// The left float stands at the section's x of 10 at the top. The right float comes after text on
// the first line, so it is drawn below that line at the right edge, 10 + 400 - 40.
TEST_F(SectionDraw, FloatsAtTheirPlace) {
  auto s = Make("");
  auto* left = static_cast<TBoxImage*>(s->InsertImage(std::make_unique<TBoxImage>(50, 30, iaFloatLeft)));
  s->AppendText("aaa bbb ccc");
  auto* right = static_cast<TBoxImage*>(s->InsertImage(std::make_unique<TBoxImage>(40, 20, iaFloatRight)));
  s->AppendText(" ddd");
  Lay(*s, 400);
  DrawAt(*s, 10, 0);
  ASSERT_EQ(left->Draws.size(), 1u);
  EXPECT_EQ(left->Draws[0].X, 10);
  EXPECT_EQ(left->Draws[0].TopY, 0);
  ASSERT_EQ(right->Draws.size(), 1u);
  EXPECT_EQ(right->Draws[0].X, 10 + 400 - 40);
  EXPECT_EQ(right->Draws[0].TopY, s->Lines.Items(0)->BandHeight());
}

// The three x's are normal, subscript and superscript, in that order.
TEST_F(SectionDraw, ScriptShifts) {
  auto s = Make("x");
  s->StartFontRun(Doc, Font, 0, ssSubscript);
  s->AppendText("x");
  s->StartFontRun(Doc, Font, 0, ssSuperscript);
  s->AppendText("x");
  Lay(*s, 600, 0);
  DrawAt(*s);
  // The widths of the first two characters give the columns in which to look for each character's
  // ink.
  const int32_t w0 = s->GetRunWidth(Canvas(), 0, 1, false), w1 = s->GetRunWidth(Canvas(), 1, 1, false);
  const int normal = LowestInk(0, w0), sub = LowestInk(w0, w0 + w1), sup = LowestInk(w0 + w1, 600);
  const TFontObj& subRun = *s->FontRuns.Items(1);
  const TFontObj& supRun = *s->FontRuns.Items(2);
  ASSERT_GT(normal, 0);
  // Lower by half the descent and one, higher by a third of the line height.
  EXPECT_EQ(sub - sup, subRun.DescentPixels / 2 + 1 + supRun.LineHeight / 3);
  EXPECT_NEAR(sub - normal, subRun.DescentPixels / 2 + 1, 1);
}

// A 40-pixel image at the bottom makes the line taller, yet the text on both sides of it ends on
// one baseline: the space above plus the text height, less the descent.
TEST_F(SectionDraw, TextAfterAnImageKeepsTheBaseline) {
  auto s = Make("x");
  s->InsertImage(std::make_unique<TBoxImage>(20, 40));
  s->AppendText("x");
  Lay(*s, 600);
  DrawAt(*s);
  const LineRec& line = *s->Lines.Items(0);
  const int baseline = line.SpaceAbove + line.TextHeight - line.MaxDescent;
  EXPECT_NEAR(LowestInk(0, CharW), baseline - 1, 1);
  EXPECT_NEAR(LowestInk(CharW + 20, 2 * CharW + 20), baseline - 1, 1);
}

// A hundred characters in a 50-pixel cell stay on one line; drawn at x 20, no ink falls right of
// the cell's right side at 70.
TEST_F(SectionDraw, PreformattedLineClippedToTheCell) {
  auto pre = Make<TPreFormated>("");
  pre->AppendText(std::string(100, 'x'));
  Lay(*pre, 50);
  EXPECT_EQ(pre->Lines.Count(), 1);
  DrawAt(*pre, 20, 0);
  EXPECT_EQ(LowestInk(70, 1024), -1);
  EXPECT_GT(LowestInk(20, 70), 0);
}

// A form control with a window of a fixed size.
class TBoxControl : public TFormControlObj {
 public:
  // Builds a control whose window has the given width and height, and records whether it stands on
  // the baseline.
  TBoxControl(ThtmlForm& Form, int32_t W, int32_t H, bool Baseline) : TFormControlObj(Form, nullptr) {
    auto* window = new plat::TWinControl(nullptr);
    AdoptWindow(window);
    window->SetBounds(0, 0, W, H);
    BaselineAligned = Baseline;
  }
};

// A baseline-aligned control puts its bottom on the text baseline, so the space above is its
// height less the text's ascent; otherwise its bottom meets the text's bottom. For measuring, the
// control counts as one character as wide as its window.
TEST_F(SectionDraw, FormControlsStandOnTheirLine) {
  struct {
    bool Baseline;
    int32_t ScrollTop;
  } cases[] = {{false, 0}, {true, 0}, {false, 7}, {true, -3}};
  for (const auto& c : cases) {
    auto s = Make("ab");
    ThtmlForm& form = ThtmlForm::AddForm(Doc, nullptr);
    TFormControlObj& control = *form.AddControl(std::make_unique<TBoxControl>(form, 40, 30, c.Baseline));
    s->InsertFormControl(&control);
    s->AppendText("cd");
    Lay(*s, 600, 100);
    const LineRec& line = *s->Lines.Items(0);
    const int32_t th = line.TextHeight, d = line.MaxDescent;
    EXPECT_EQ(line.SpaceAbove, c.Baseline ? 30 - (th - d) : 30 - th);
    // The control takes the top of the line, 100.
    EXPECT_EQ(control.LineTop, 100);
    EXPECT_EQ(s->GetRunWidth(Canvas(), 0, 5, false), 4 * CharW + 40);
    EXPECT_EQ(s->CharsThatFit(Canvas(), 2 * CharW + 39, 0, 5), 2);
    EXPECT_EQ(s->CharsThatFit(Canvas(), 2 * CharW + 40, 0, 5), 3);

    Doc.ScrollTop = c.ScrollTop;
    // Cleared first, so the check below shows that this draw placed it.
    control.Placed = false;
    DrawAt(*s, 5, 100);
    const plat::TWinControl& window = *control.WindowControl();
    EXPECT_TRUE(control.Placed);
    EXPECT_TRUE(window.Visible());
    // Drawing moves the window to the section's x of 5 plus the two characters before it, and
    // vertically to the line, less the scroll offset.
    EXPECT_EQ(window.Left(), 5 + 2 * CharW);
    const int32_t textBottom = 100 + line.SpaceAbove + th - c.ScrollTop;
    EXPECT_EQ(window.Top() + window.Height(), c.Baseline ? textBottom - d : textBottom);
  }
  Doc.ScrollTop = 0;
}

}  // namespace
}  // namespace hv::texttest
