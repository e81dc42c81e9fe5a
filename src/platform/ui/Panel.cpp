/*
 * Lays out and paints framed panels and bevel lines. A TCustomPanel setter stores a changed value,
 * realigns the child controls and repaints. AdjustClientRect insets the client area by the widths
 * of the frame parts, so children sit inside the frame. Paint draws those parts from the outside
 * in: the single border, the outer bevel, the coloured border and the inner bevel. It then fills
 * what is left and draws the caption there. TBevel paints a box, a frame or a two-pixel line, in
 * shadow and highlight colours chosen by its style.
 */
#include "platform/ui/Panel.h"

#include "platform/gfx/Draw3D.h"
#include "platform/gfx/Text.h"
#include "platform/ui/StdDraw.h"

namespace plat {

// The panel accepts child controls and is opaque, so Paint must cover its whole client rectangle.
TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque |
                 csDoubleClicks | csReplicatable;
  width_ = 185;
  height_ = 41;
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
  if (bevelInner_ != v) {
    bevelInner_ = v;
    // The bevel changes the inset that AdjustClientRect gives, so the children are realigned
    // before the repaint.
    Realign();
    Invalidate();
  }
}
void TCustomPanel::SetBevelOuter(TBevelCut v) {
  if (bevelOuter_ != v) {
    bevelOuter_ = v;
    Realign();
    Invalidate();
  }
}
void TCustomPanel::SetBevelWidth(int v) {
  // Bevel widths below 1 become 1, so an existing bevel always takes at least one pixel.
  if (v < 1) v = 1;
  if (bevelWidth_ != v) {
    bevelWidth_ = v;
    Realign();
    Invalidate();
  }
}
void TCustomPanel::SetBorderWidth(int v) {
  // A negative border width becomes 0.
  if (v < 0) v = 0;
  if (borderWidth_ != v) {
    borderWidth_ = v;
    Realign();
    Invalidate();
  }
}
void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ != v) {
    borderStyle_ = v;
    Realign();
    Invalidate();
  }
}
// Alignment only places the caption, so a repaint is enough and no realign is needed.
void TCustomPanel::SetAlignment(TAlignment v) {
  if (alignment_ != v) {
    alignment_ = v;
    Invalidate();
  }
}

void TCustomPanel::AdjustClientRect(TRect& r) {
  // Example: border width 3, a single border, both bevels on and bevel width 2 give 3 + 2 + 2 + 2
  // = 9, so the default 185 x 41 client area becomes 167 x 23.
  int inset = borderWidth_;
  if (borderStyle_ == bsSingle) inset += 2;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  InflateRect(r, -inset, -inset);
}

void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (borderStyle_ == bsSingle) DrawSunkenFrame(*c, r);
  if (bevelOuter_ != bvNone) {
    bool raised = bevelOuter_ == bvRaised;
    Frame3D(*c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
            bevelWidth_);
  }
  // The border between the bevels takes the panel colour.
  Frame3D(*c, r, Color(), Color(), borderWidth_);
  if (bevelInner_ != bvNone) {
    bool raised = bevelInner_ == bvRaised;
    Frame3D(*c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
            bevelWidth_);
  }
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  c->FillRect(r);
  // With no caption, only the frame and the fill are painted.
  if (!text_.empty()) {
    unsigned f = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS |
                 (alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : 0);
    c->Font().Assign(Font());
    // EnabledInTree tells DrawCaption whether the panel or any parent is disabled, so the caption
    // can be drawn in the disabled style.
    DrawCaption(*c, r, text_, f, EnabledInTree());
  }
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle |= csReplicatable;
  width_ = 50;
  height_ = 50;
}

void TBevel::SetShape(TBevelShape v) {
  if (shape_ != v) {
    shape_ = v;
    Invalidate();
  }
}
void TBevel::SetStyle(TBevelStyle v) {
  if (style_ != v) {
    style_ = v;
    Invalidate();
  }
}

void TBevel::Paint() {
  TCanvas* c = Canvas();
  // A lowered bevel takes the shadow colour at the top and left and the highlight at the bottom
  // and right, and a raised bevel swaps them.
  TColor c1 = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor c2 = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
  int w = width_, h = height_;
  auto line = [&](TColor col, int x1, int y1, int x2, int y2) {
    c->Pen().SetColor(col);
    c->Pen().SetWidth(1);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  switch (shape_) {
    case bsBox: {
      TRect r = ClientRect();
      Frame3D(*c, r, c1, c2, 1);
      break;
    }
    case bsFrame: {
      // The two rectangles are one pixel apart. The second Frame3D draws over the first, which
      // leaves a double etched line.
      TRect r = Rect(0, 0, w - 1, h - 1), r2 = Rect(1, 1, w, h);
      Frame3D(*c, r2, c2, c2, 1);
      Frame3D(*c, r, c1, c1, 1);
      break;
    }
    case bsTopLine:
      line(c1, 0, 0, w, 0);
      line(c2, 0, 1, w, 1);
      break;
    case bsBottomLine:
      // Bottom and right lines sit in the last two pixel rows or columns of the bevel.
      line(c1, 0, h - 2, w, h - 2);
      line(c2, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(c1, 0, 0, 0, h);
      line(c2, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(c1, w - 2, 0, w - 2, h);
      line(c2, w - 1, 0, w - 1, h);
      break;
    // A spacer only takes up room and draws nothing.
    case bsSpacer:
      break;
  }
}

}  // namespace plat
