#include "platform/ui/SpeedButton.h"

#include <algorithm>

#include "platform/gfx/Draw3D.h"
#include "platform/gfx/Text.h"
#include "platform/ui/StdDraw.h"

namespace plat {

namespace {

// Where the glyph and the caption start.
struct GlyphAndText {
  TPoint glyph, text;
};

// Glyph and caption in a row inside r, the first of them a margin in from the left
// (centred as a pair when the margin is negative) and the other after it and the
// space; each is centred from top to bottom.
GlyphAndText SideBySide(const TRect& r, int margin, TPoint glyphSize, TPoint textSize, int space, bool glyphFirst) {
  int start = r.left + (margin >= 0 ? margin : (r.Width() - (glyphSize.x + space + textSize.x)) / 2);
  GlyphAndText at;
  at.glyph.x = glyphFirst ? start : start + textSize.x + space;
  at.text.x = glyphFirst ? start + glyphSize.x + space : start;
  at.glyph.y = r.top + (r.Height() - glyphSize.y) / 2;
  at.text.y = r.top + (r.Height() - textSize.y) / 2;
  return at;
}

TPoint Swapped(TPoint p) { return Point(p.y, p.x); }
TRect Swapped(const TRect& r) { return Rect(r.top, r.left, r.bottom, r.right); }
GlyphAndText Swapped(const GlyphAndText& at) { return {Swapped(at.glyph), Swapped(at.text)}; }

}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>()) {
  // Clicks on release by itself, the second press of a double click included.
  ControlStyle = csCaptureMouse | csSetCaption | csDoubleClicks;
  width_ = 23;
  height_ = 22;
  parentFont_ = true;
  glyph_->OnChange = [this](TObject*) { Invalidate(); };
}

void TSpeedButton::SetFlat(bool v) {
  if (flat_ != v) {
    flat_ = v;
    Invalidate();
  }
}
void TSpeedButton::SetGlyph(const TBitmap* b) {
  if (b)
    glyph_->Assign(b);
  else
    glyph_->SetSize(0, 0);
  if (glyph_->Width() > 0 && glyph_->Height() > 0 && glyph_->Width() % glyph_->Height() == 0) {
    int n = glyph_->Width() / glyph_->Height();
    if (n >= 1 && n <= 4) numGlyphs_ = n;
  }
  Invalidate();
}
void TSpeedButton::SetNumGlyphs(int v) {
  v = std::clamp(v, 1, 4);
  if (numGlyphs_ != v) {
    numGlyphs_ = v;
    Invalidate();
  }
}
void TSpeedButton::SetLayout(TButtonLayout v) {
  if (layout_ != v) {
    layout_ = v;
    Invalidate();
  }
}
void TSpeedButton::SetSpacing(int v) {
  if (spacing_ != v) {
    spacing_ = v;
    Invalidate();
  }
}
void TSpeedButton::SetMargin(int v) {
  if (margin_ != v) {
    margin_ = v;
    Invalidate();
  }
}

void TSpeedButton::SetDown(bool v) {
  if (groupIndex_ == 0) v = false;
  if (down_ == v) return;
  if (down_ && !AllowAllUp) {
    // The last button of a group cannot go up by itself.
    bool other = false;
    if (parent_)
      for (int i = 0; i < parent_->ControlCount(); ++i) {
        auto* s = dynamic_cast<TSpeedButton*>(parent_->Controls(i));
        if (s && s != this && s->groupIndex_ == groupIndex_ && s->down_) other = true;
      }
    if (!other && !v) return;
  }
  down_ = v;
  if (v && parent_)
    for (int i = 0; i < parent_->ControlCount(); ++i) {
      auto* s = dynamic_cast<TSpeedButton*>(parent_->Controls(i));
      if (s && s != this && s->groupIndex_ == groupIndex_ && s->down_) {
        s->down_ = false;
        s->Invalidate();
      }
    }
  Invalidate();
}

void TSpeedButton::Click() {
  if (groupIndex_ != 0) SetDown(AllowAllUp ? !down_ : true);
  TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && EnabledInTree()) {
    pressed_ = true;
    dragging_ = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (dragging_) {
    bool inside = ClientRect().Contains(Point(X, Y));
    if (inside != pressed_) {
      pressed_ = inside;
      Invalidate();
    }
  }
  TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  bool click = Button == mbLeft && dragging_ && ClientRect().Contains(Point(X, Y));
  if (Button == mbLeft && dragging_) {
    dragging_ = false;
    pressed_ = false;
    Invalidate();
  }
  TWeakRef<TControl> self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (click && self) Click();
}

void TSpeedButton::MouseEnter() {
  if (flat_) Invalidate();
  TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
  if (flat_) Invalidate();
  TGraphicControl::MouseLeave();
}

void TSpeedButton::WndProc(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR) {
    if (EnabledInTree() && Showing() && IsAccel(static_cast<char>(m.WParam), text_)) {
      Click();
      m.Result = 1;
    }
    return;
  }
  TGraphicControl::WndProc(m);
}

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  bool enabled = EnabledInTree();
  bool sunk = pressed_ || down_;
  if (flat_) {
    // A flat button shows its parent through everything but its frame.
    if (sunk)
      Frame3D(*c, r, clBtnShadow, clBtnHighlight, 1);
    else if (mouseInside_ && enabled)
      Frame3D(*c, r, clBtnHighlight, clBtnShadow, 1);
    else
      InflateRect(r, -1, -1);
  } else {
    DrawButtonFace(*c, r, sunk, false);
  }
  // Glyph and caption laid out together, centred unless a margin is set.
  int gw = glyph_->Empty() ? 0 : glyph_->Width() / numGlyphs_;
  int gh = glyph_->Empty() ? 0 : glyph_->Height();
  c->Font().Assign(Font());
  TRect tr = Rect(0, 0, 0, 0);
  if (!text_.empty())
    DrawText(ReadyDC(*c), text_.c_str(), static_cast<int>(text_.size()), &tr, DT_CALCRECT | DT_SINGLELINE);
  int tw = tr.Width(), th = tr.Height();
  int space = (gw > 0 && tw > 0) ? spacing_ : 0;
  bool glyphFirst = layout_ == blGlyphLeft || layout_ == blGlyphTop;
  // A layout from top to bottom is the one from left to right with x and y swapped.
  GlyphAndText at = layout_ == blGlyphLeft || layout_ == blGlyphRight
                        ? SideBySide(r, margin_, Point(gw, gh), Point(tw, th), space, glyphFirst)
                        : Swapped(SideBySide(Swapped(r), margin_, Point(gh, gw), Point(th, tw), space, glyphFirst));
  int gx = at.glyph.x, gy = at.glyph.y, tx = at.text.x, ty = at.text.y;
  int off = sunk ? 1 : 0;
  int index = !enabled ? 1 : (sunk && numGlyphs_ > 2) ? 2 : (down_ && numGlyphs_ > 3) ? 3 : 0;
  if (index >= numGlyphs_) index = 0;
  DrawGlyph(*c, gx + off, gy + off, glyph_.get(), index, numGlyphs_, enabled || numGlyphs_ > 1);
  if (!text_.empty()) {
    TRect t = Rect(tx + off, ty + off, tx + off + tw, ty + off + th);
    DrawCaption(*c, t, text_, DT_SINGLELINE, enabled);
  }
}

}  // namespace plat
