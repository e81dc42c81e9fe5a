/*
 * Draws a caption on its parent's canvas and, with AutoSize, resizes itself to the text as
 * measured by DrawText with DT_CALCRECT. Setters that affect wrapping or accelerators, and text or
 * font changes, call AdjustBounds. DrawFlags turns the properties into DrawText flags for both
 * measuring and painting. A matching dialog character moves the focus to FocusControl.
 */
#include "platform/ui/Label.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Text.h"
#include "platform/ui/StdDraw.h"

namespace plat {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csReplicatable;
  width_ = 65;
  height_ = 17;
  parentColor_ = true;
}

void TLabel::SetAlignment(TAlignment v) {
  if (alignment_ != v) {
    alignment_ = v;
    Invalidate();
  }
}
void TLabel::SetLayout(TTextLayout v) {
  if (layout_ != v) {
    layout_ = v;
    Invalidate();
  }
}
void TLabel::SetAutoSize(bool v) {
  if (autoSize_ != v) {
    autoSize_ = v;
    AdjustBounds();
  }
}
void TLabel::SetWordWrap(bool v) {
  if (wordWrap_ != v) {
    wordWrap_ = v;
    AdjustBounds();
    Invalidate();
  }
}
void TLabel::SetTransparent(bool v) {
  if (transparent_ != v) {
    transparent_ = v;
    if (v)
      ControlStyle &= ~csOpaque;
    else
      ControlStyle |= csOpaque;
    Invalidate();
  }
}
void TLabel::SetShowAccelChar(bool v) {
  if (showAccel_ != v) {
    showAccel_ = v;
    AdjustBounds();
    Invalidate();
  }
}

unsigned TLabel::DrawFlags() const {
  unsigned f = DT_EXPANDTABS;
  if (wordWrap_) f |= DT_WORDBREAK;
  // With accelerators hidden, "&" is drawn literally instead of underlining the next letter.
  if (!showAccel_) f |= DT_NOPREFIX;
  if (alignment_ == taCenter) f |= DT_CENTER;
  if (alignment_ == taRightJustify) f |= DT_RIGHT;
  return f;
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas& c = scratch.Canvas();
  c.Font().Assign(Font());
  // An empty caption is measured as one space, so the label keeps one line's height instead of
  // shrinking to zero.
  std::string text = ShownText().empty() ? std::string(" ") : ShownText();
  // With WordWrap the current width limits each line and the text grows downward; otherwise a zero
  // width lets DT_CALCRECT widen the rectangle to the longest line.
  TRect r = Rect(0, 0, wordWrap_ ? width_ : 0, 0);
  DrawText(ReadyDC(c), text.c_str(), static_cast<int>(text.size()), &r, DrawFlags() | DT_CALCRECT);
  int x = left_;
  // Right-justified labels keep their right edge: left 10, width 65 and a measured width 40 give x
  // = 35, so the right edge stays at 75.
  if (alignment_ == taRightJustify) x = left_ + width_ - r.right;
  SetBounds(x, top_, r.right, r.bottom);
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (!transparent_) {
    c->Brush().SetColor(Color());
    c->Brush().SetStyle(bsSolid);
    c->FillRect(r);
  }
  std::string text = ShownText();
  unsigned flags = DrawFlags();
  if (layout_ != tlTop) {
    TRect calc = r;
    DrawText(ReadyDC(*c), text.c_str(), static_cast<int>(text.size()), &calc, flags | DT_CALCRECT);
    // For tlCenter a 17-pixel client and 13-pixel text give dy = 2; tlBottom gives 4.
    int dy = layout_ == tlCenter ? (r.Height() - calc.Height()) / 2 : r.Height() - calc.Height();
    r.top += dy;
  }
  c->Font().Assign(Font());
  DrawCaption(*c, r, text, flags, EnabledInTree());
}

void TLabel::WndProc(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR) {
    TWinControl* target = focusControl_.get();
    if (showAccel_ && target && EnabledInTree() && IsAccel(static_cast<char>(m.WParam), ShownText()) &&
        target->CanFocus()) {
      target->SetFocus();
      m.Result = 1;
    }
    // Every CM_DIALOGCHAR stops here; Result becomes 1 only when the accelerator matched and the
    // focus moved.
    return;
  }
  TGraphicControl::WndProc(m);
}

}  // namespace plat
