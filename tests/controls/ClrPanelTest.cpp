/*
 * Tests TClrBevel and TColorPanel by painting them on the fixture's form and reading pixels back
 * with At. Their light and dark lines are shades of their own colour, made with LightenColor and
 * DarkenColor after a system colour is resolved to RGB. A bevel or panel placed on a parent starts
 * with the parent's colour.
 */
#include "controls/ClrPanel.h"

#include <gtest/gtest.h>

#include "FormFixture.h"
#include "controls/ColorMan.h"

namespace ctl {
namespace {

class ClrPanelTest : public test::FormTest {};

TEST_F(ClrPanelTest, RaisedBottomLineSeparator) {
  auto* bevel = new TClrBevel(form);
  bevel->SetParent(form);
  bevel->SetBounds(10, 20, 100, 2);
  bevel->SetColor(12615680);
  bevel->SetShape(plat::bsBottomLine);
  bevel->SetStyle(plat::bsRaised);
  // A raised bottom line over two rows: the light shade on row 20 and the dark shade on row 21,
  // from x 10 to x 109, the last column of the 100-wide bevel.
  for (int x : {10, 60, 109}) {
    EXPECT_EQ(At(x, 20), 15773744) << x;
    EXPECT_EQ(At(x, 21), 9457664) << x;
  }
  // x 110 lies just outside the bevel and keeps the form's own fill.
  EXPECT_EQ(At(110, 20), 0x202020);
}

TEST_F(ClrPanelTest, BevelShapes) {
  auto* bevel = new TClrBevel(form);
  bevel->SetParent(form);
  bevel->SetBounds(0, 0, 10, 8);
  bevel->SetColor(0x808080);
  // 0x50 and 0xB0 are 0x80 minus and plus 48, the same shade distance that the clBtnFace test
  // below checks.
  const plat::TColor dark = 0x505050, light = 0xB0B0B0;  // lowered: dark first
  bevel->SetShape(plat::bsBox);
  EXPECT_EQ(At(0, 3), dark);  // left
  EXPECT_EQ(At(4, 0), dark);  // top
  EXPECT_EQ(At(9, 3), light);  // right
  EXPECT_EQ(At(4, 7), light);  // bottom
  // A frame draws two rings, dark then light at each edge. On the left, column 0 is dark and
  // column 1 light; on the right, column 8 is dark and column 9 light.
  bevel->SetShape(plat::bsFrame);
  EXPECT_EQ(At(0, 3), dark);
  EXPECT_EQ(At(1, 3), light);
  EXPECT_EQ(At(8, 3), dark);
  EXPECT_EQ(At(9, 3), light);
  // Each line shape draws a dark line with a light one beside it.
  bevel->SetShape(plat::bsLeftLine);
  EXPECT_EQ(At(0, 5), dark);
  EXPECT_EQ(At(1, 5), light);
  bevel->SetShape(plat::bsRightLine);
  EXPECT_EQ(At(8, 5), dark);
  EXPECT_EQ(At(9, 5), light);
  bevel->SetShape(plat::bsTopLine);
  EXPECT_EQ(At(5, 0), dark);
  EXPECT_EQ(At(5, 1), light);
}

TEST_F(ClrPanelTest, BevelTakesTheFormsSystemColourAndResolvesIt) {
  // The colour is set on the form before the bevel exists, and the bevel keeps it as the
  // unresolved clBtnFace; only the drawn shades use its RGB value.
  form->SetColor(plat::clBtnFace);
  auto* bevel = new TClrBevel(form);
  bevel->SetParent(form);
  EXPECT_EQ(bevel->Color(), plat::clBtnFace);
  bevel->SetBounds(0, 0, 50, 2);
  bevel->SetShape(plat::bsTopLine);
  bevel->SetStyle(plat::bsRaised);
  EXPECT_EQ(At(5, 0), LightenColor(plat::ColorToRGB(plat::clBtnFace), 48));
  EXPECT_EQ(At(5, 1), DarkenColor(plat::ColorToRGB(plat::clBtnFace), 48));
}

TEST_F(ClrPanelTest, PanelRingsAreShadesOfItsColour) {
  auto* panel = new TColorPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 20, 20);
  panel->SetColor(10907648);
  panel->SetBevelInner(plat::bvLowered);
  panel->SetBorderWidth(2);
  const plat::TColor own = 10907648, lighter = 15118400, darker = 6696960;
  EXPECT_EQ(At(5, 0), lighter);  // outer ring, raised
  EXPECT_EQ(At(0, 5), lighter);
  EXPECT_EQ(At(5, 19), darker);
  EXPECT_EQ(At(19, 5), darker);
  EXPECT_EQ(At(5, 1), own);  // two border rings
  EXPECT_EQ(At(5, 2), own);
  EXPECT_EQ(At(5, 3), darker);  // inner ring, lowered
  EXPECT_EQ(At(3, 5), darker);
  EXPECT_EQ(At(5, 16), lighter);
  EXPECT_EQ(At(16, 5), lighter);
  EXPECT_EQ(At(10, 10), own);
  // The inner rect is inset by 4 on each side of the 20 x 20 panel: 1 outer bevel ring, 2 border
  // rings and 1 inner ring.
  EXPECT_EQ(panel->InnerRect(), plat::Rect(4, 4, 16, 16));
}

TEST_F(ClrPanelTest, WhiteRaisedPanelClampsItsLightShade) {
  auto* panel = new TColorPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 20, 20);
  panel->SetColor(16777215);
  // White cannot get lighter, so the raised top stays 0xFFFFFF, while the dark bottom is 0xFF -
  // 0x40 = 0xBF in each channel.
  EXPECT_EQ(At(5, 0), 0xFFFFFF);
  EXPECT_EQ(At(5, 19), 0xBFBFBF);
}

TEST_F(ClrPanelTest, PanelOnAPanelTakesItsColourAndDrawsItsCaption) {
  auto* outer = new TColorPanel(form);
  outer->SetParent(form);
  outer->SetBounds(0, 0, 200, 100);
  outer->SetColor(0x00A000);
  auto* inner = new TColorPanel(outer);
  inner->SetParent(outer);
  // A panel created on a colour panel takes that panel's colour and starts with an empty caption.
  EXPECT_EQ(inner->Color(), 0x00A000);
  EXPECT_EQ(inner->Caption(), "");
  inner->SetBounds(10, 10, 120, 40);
  inner->SetBevelOuter(plat::bvNone);
  // Without a caption only the fill shows.
  for (int y = 10; y < 50; y += 3)
    for (int x = 10; x < 130; x += 3) ASSERT_EQ(At(x, y), 0x00A000);
  // Setting the caption is followed by an explicit Invalidate before the pixels are read.
  inner->Font()->SetColor(plat::clWhite);
  inner->SetCaption("WWW");
  inner->Invalidate();
  // The text is centred: its pixels lie in the middle of the panel, none near its edges.
  int inside = 0, edge = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 130; ++x) {
      if (At(x, y) == 0x00A000) continue;
      // The centre box spans x 40..99 and y 20..39 of the panel at (10, 10)-(130, 50).
      bool centre = x >= 40 && x < 100 && y >= 20 && y < 40;
      (centre ? inside : edge) += 1;
    }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(edge, 0);
}

}  // namespace
}  // namespace ctl
