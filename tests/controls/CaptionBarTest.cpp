/*
 * Tests TCaptionBar's gradient, its glyph and caption drawing, and window dragging, all on the
 * fixture's form, reading the form's surface back through At. MakeBar places a 200 x 41 bar at the
 * form's origin with a 255-step gradient from top to bottom. Each gradient setter repaints the bar
 * at once, so pixels can be read right after a setter call.
 */
#include "controls/CaptionBar.h"

#include <gtest/gtest.h>

#include "FormFixture.h"

namespace ctl {
namespace {

class CaptionBarTest : public test::FormTest {
 protected:
  TCaptionBar* MakeBar() {
    // The bar is created as Bar so that the cast in DraggingMovesTheWindow is valid; Bar only
    // makes the mouse handlers public.
    auto* bar = new Bar(form);
    bar->SetParent(form);
    bar->SetBounds(0, 0, 200, 41);
    TCaptionGradient* g = bar->Gradient();
    g->SetSteps(255);
    g->SetStyle(gsBottom);
    g->SetStartColor(10907648);
    g->SetEndColor(15375872);
    return bar;
  }
  // The mouse handlers, as the mouse would call them.
  struct Bar : TCaptionBar {
    using TCaptionBar::TCaptionBar;
    using TCaptionBar::MouseDown;
    using TCaptionBar::MouseMove;
    using TCaptionBar::MouseUp;
  };
};

TEST_F(CaptionBarTest, GradientRunsFromStartAtTheTopToEndAtTheBottom) {
  TCaptionBar* bar = MakeBar();
  EXPECT_EQ(At(150, 0), 10907648);
  EXPECT_EQ(At(150, 40), 15375872);
  // In between each row moves towards the end colour: green rises from 112 to 158.
  int lastGreen = -1;
  for (int y = 0; y < 41; ++y) {
    int green = (At(199, y) >> 8) & 0xFF;
    EXPECT_GE(green, lastGreen) << y;
    lastGreen = green;
  }
  EXPECT_EQ(At(150, 20), plat::TColor(0 | (135 << 8) | (200 << 16)));
  (void)bar;
}

TEST_F(CaptionBarTest, FewStepsGiveEvenBands) {
  TCaptionBar* bar = MakeBar();
  // Two steps split the 41 rows into two bands: rows up to 19 keep the start colour and rows from
  // 21 hold the end colour. Row 20, at the boundary, is left unchecked.
  bar->Gradient()->SetSteps(2);
  EXPECT_EQ(At(150, 0), 10907648);
  EXPECT_EQ(At(150, 19), 10907648);
  EXPECT_EQ(At(150, 21), 15375872);
  bar->Gradient()->SetSteps(0);  // counts as one step: the start colour alone
  EXPECT_EQ(At(150, 40), 10907648);
  // gsRight turns the gradient sideways, so column 0 holds the start colour and column 199 the end
  // colour.
  bar->Gradient()->SetStyle(gsRight);
  bar->Gradient()->SetSteps(255);
  EXPECT_EQ(At(0, 10), 10907648);
  EXPECT_EQ(At(199, 10), 15375872);
}

TEST_F(CaptionBarTest, RecolouringRepaintsAtOnce) {
  TCaptionBar* bar = MakeBar();
  EXPECT_EQ(At(150, 40), 15375872);
  bar->Gradient()->SetEndColor(7237230);  // the inactive grey
  // The pixel is read straight from the form's surface with no explicit repaint: the setter alone
  // redrew the bar.
  EXPECT_EQ(form->Surface()->Canvas().Pixels(150, 40), 7237230);
  bar->Gradient()->SetEndColor(10907648);
  EXPECT_EQ(form->Surface()->Canvas().Pixels(150, 40), 10907648);
}

TEST_F(CaptionBarTest, GlyphAndCaptionAreDrawnOverTheGradient) {
  TCaptionBar* bar = MakeBar();
  plat::TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(plat::clFuchsia);  // the bottom-left pixel: transparent
  glyph.Canvas().FillRect(plat::Rect(0, 0, 16, 16));
  glyph.Canvas().Brush().SetColor(plat::clRed);
  glyph.Canvas().FillRect(plat::Rect(4, 4, 12, 12));
  bar->SetGlyph(&glyph);
  bar->SetCaption("Install Kelvaro_4762");
  // Fuchsia, the colour of the glyph's bottom-left pixel, is see-through. The glyph sits at x 4
  // and y (41 - 16) / 2 = 12, so its centre (12, 20) is red and its fuchsia corner shows the
  // gradient instead.
  EXPECT_EQ(At(4 + 8, 12 + 8), plat::clRed);  // glyph at x 4, centred in 41 rows
  EXPECT_NE(At(4 + 1, 12 + 1), plat::clFuchsia);
  int text = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 24; x < 200; ++x) text += (At(x, y) & 0xFF) > 0x80;  // white-ish over blue
  EXPECT_GT(text, 20);
}

TEST_F(CaptionBarTest, DraggingMovesTheWindow) {
  auto* bar = static_cast<Bar*>(MakeBar());
  ASSERT_EQ(form->Left(), 100);
  // The press records the screen point, and each move shifts the form by the screen distance since
  // the last point. Here 130 - 110 = 20 and 125 - 110 = 15, which give Left 120 and Top 115.
  bar->MouseDown(plat::mbLeft, 0, 10, 10);  // screen 110, 110
  EXPECT_TRUE(bar->Dragging());
  bar->MouseMove(plat::ssLeft, 30, 25);  // screen 130, 125
  EXPECT_EQ(form->Left(), 120);
  EXPECT_EQ(form->Top(), 115);
  bar->MouseMove(plat::ssLeft, 11, 10);  // the window moved: screen 131, 125
  // The form has already moved, so client x 11 is screen 131, one pixel on from 130.
  EXPECT_EQ(form->Left(), 121);
  EXPECT_EQ(form->Top(), 115);
  bar->MouseUp(plat::mbLeft, 0, 11, 10);
  EXPECT_FALSE(bar->Dragging());
  // After MouseUp, a move with no button held leaves the form in place.
  bar->MouseMove(0, 50, 50);
  EXPECT_EQ(form->Left(), 121);
  // With FormMove off, even a left-button drag leaves the form where it is.
  bar->FormMove = false;
  bar->MouseDown(plat::mbLeft, 0, 10, 10);
  bar->MouseMove(plat::ssLeft, 60, 60);
  EXPECT_EQ(form->Left(), 121);
}

}  // namespace
}  // namespace ctl
