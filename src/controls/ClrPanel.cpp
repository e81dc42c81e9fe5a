/*
 * Supplies a bevel and a panel whose frame shades come from their own Color through LightenColor
 * and DarkenColor, and which copy the colour of a form or TColorPanel owner when they are created.
 * TClrBevel::Paint chooses a light and a dark shade by Style and draws them according to Shape.
 * TCustomColorPanel::Paint has PaintBevels draw the outer bevel, the border and the inner bevel
 * while shrinking the rectangle, keeps the remainder in innerRect_, fills it and draws the caption
 * in a centred band one line high.
 */
#include "controls/ClrPanel.h"

#include "controls/ColorMan.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Draw3D.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdDraw.h"

namespace ctl {

namespace {

// The colour a new control takes from its owner: that of a form or a colour panel.
bool OwnerColor(plat::TComponent* owner, plat::TColor& color) {
  // A form is checked before a colour panel; any other owner leaves the default colour.
  if (auto* form = dynamic_cast<plat::TCustomForm*>(owner)) {
    color = form->Color();
    return true;
  }
  if (auto* panel = dynamic_cast<TColorPanel*>(owner)) {
    color = panel->Color();
    return true;
  }
  return false;
}

void Line(plat::TCanvas& c, plat::TColor color, int x1, int y1, int x2, int y2) {
  c.Pen().SetColor(color);
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// Upper and left edges in a, lower and right edges in b.
void Outline(plat::TCanvas& c, int l, int t, int r, int b, plat::TColor a, plat::TColor bc) {
  c.Pen().SetColor(a);
  // Each half is an L of three points sharing corners with the other: bottom-left up to top-left
  // and on to top-right, then top-right down to bottom-right and back to bottom-left.
  const plat::TPoint first[3] = {plat::Point(l, b), plat::Point(l, t), plat::Point(r, t)};
  c.Polyline(first, 3);
  c.Pen().SetColor(bc);
  const plat::TPoint second[3] = {plat::Point(r, t), plat::Point(r, b), plat::Point(l, b)};
  c.Polyline(second, 3);
}

}  // namespace

TClrBevel::TClrBevel(plat::TComponent* AOwner) : plat::TBevel(AOwner) {
  plat::TColor color;
  if (OwnerColor(AOwner, color)) SetColor(color);
}

void TClrBevel::Paint() {
  plat::TCanvas* canvas = Canvas();
  if (!canvas) return;
  plat::TCanvas& c = *canvas;
  const int W = Width(), H = Height();
  plat::TColor first, second;
  // Lowered puts the darker shade on the upper and left edges, raised puts the lighter one there;
  // each is 48 away on every channel, saturating at 0 and 255.
  if (Style() == plat::bsLowered) {
    first = DarkenColor(Color(), 48);
    second = LightenColor(Color(), 48);
  } else {
    first = LightenColor(Color(), 48);
    second = DarkenColor(Color(), 48);
  }
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(plat::psSolid);
  switch (Shape()) {
    case plat::bsBox:
      Outline(c, 0, 0, W - 1, H - 1, first, second);
      break;
    // Frame draws the second shade one pixel down and right, then the first shade over it from the
    // origin, which gives a two-line etched outline.
    case plat::bsFrame:
      Outline(c, 1, 1, W - 1, H - 1, second, second);
      Outline(c, 0, 0, W - 2, H - 2, first, first);
      break;
    // Line shapes draw two adjacent one-pixel lines along the named edge, first shade then second.
    case plat::bsTopLine:
      Line(c, first, 0, 0, W, 0);
      Line(c, second, 0, 1, W, 1);
      break;
    case plat::bsBottomLine:
      Line(c, first, 0, H - 2, W, H - 2);
      Line(c, second, 0, H - 1, W, H - 1);
      break;
    case plat::bsLeftLine:
      Line(c, first, 0, 0, 0, H);
      Line(c, second, 1, 0, 1, H);
      break;
    case plat::bsRightLine:
      Line(c, first, W - 2, 0, W - 2, H);
      Line(c, second, W - 1, 0, W - 1, H);
      break;
    // Spacer paints nothing.
    case plat::bsSpacer:
      break;
  }
}

TCustomColorPanel::TCustomColorPanel(plat::TComponent* AOwner) : plat::TCustomPanel(AOwner) {
  plat::TColor color;
  if (OwnerColor(AOwner, color)) SetColor(color);
  SetCaption("");
}

void TCustomColorPanel::PaintBevels(plat::TRect& Rect) {
  plat::TCanvas* canvas = Canvas();
  if (!canvas) return;
  // Raised passes +64, lightening the top-left and darkening the bottom-right by 64; lowered
  // passes -64, which swaps them. A channel of 128 gives 192 and 64 when raised, 64 and 192 when
  // lowered.
  auto shades = [this](plat::TBevelCut cut, plat::TColor& topLeft, plat::TColor& bottomRight) {
    int d = cut == plat::bvLowered ? -64 : 64;
    topLeft = LightenColor(Color(), d);
    bottomRight = DarkenColor(Color(), d);
  };
  plat::TColor topLeft, bottomRight;
  if (BevelOuter() != plat::bvNone) {
    shades(BevelOuter(), topLeft, bottomRight);
    plat::Frame3D(*canvas, Rect, topLeft, bottomRight, BevelWidth());
  }
  // The border ring between the two bevels is painted in the panel's own colour, so it reads as
  // padding.
  plat::TColor own = plat::ColorToRGB(Color());
  plat::Frame3D(*canvas, Rect, own, own, BorderWidth());
  if (BevelInner() != plat::bvNone) {
    shades(BevelInner(), topLeft, bottomRight);
    plat::Frame3D(*canvas, Rect, topLeft, bottomRight, BevelWidth());
  }
}

void TCustomColorPanel::Paint() {
  plat::TCanvas* canvas = Canvas();
  if (!canvas) return;
  plat::TCanvas& c = *canvas;
  // innerRect_ starts as the whole client area and is narrowed by PaintBevels before it is filled
  // and kept for InnerRect.
  innerRect_ = plat::Rect(0, 0, Width(), Height());
  PaintBevels(innerRect_);
  c.Brush().SetColor(Color());
  c.FillRect(innerRect_);
  c.Brush().SetStyle(plat::bsClear);
  c.Font().Assign(Font());
  const int h = c.TextHeight("W");
  plat::TRect r = innerRect_;
  // Centres a band one text line high in the free area. Example: free area from 2 to 38 and a text
  // height of 16 give a band from 12 to 28.
  r.top = (r.top + r.bottom - h) / 2;
  r.bottom = r.top + h;
  plat::UINT flags = plat::DT_EXPANDTABS | plat::DT_VCENTER;
  switch (Alignment()) {
    case plat::taLeftJustify:
      flags |= plat::DT_LEFT;
      break;
    case plat::taRightJustify:
      flags |= plat::DT_RIGHT;
      break;
    case plat::taCenter:
      flags |= plat::DT_CENTER;
      break;
  }
  // An empty caption leaves only the frames and the fill painted.
  if (Caption().empty()) return;
  const std::string& text = Caption();
  plat::DrawText(plat::ReadyDC(c), text.c_str(), int(text.size()), &r, flags);
}

}  // namespace ctl
