/*
 * Implements a borderless form that shows hint text. CalcHintRect measures word-wrapped text in
 * the form's font on a scratch bitmap and adds padding. ActivateHint places the window at that
 * rectangle and then either shows it or repaints it. Showing and hiding call the window routines
 * directly, skipping OnShow, OnHide and DoCreate.
 */
#include "platform/ui/HintWindow.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Text.h"
#include "platform/ui/StdDraw.h"
#include "platform/ui/Application.h"

namespace plat {

THintWindow::THintWindow(TComponent* AOwner) : TCustomForm(AOwner) {
  SetColor(static_cast<TColor>(0x00E1FFFF));
  SetBorderStyle(bsNone);
  Font()->SetColor(clInfoText);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& Hint) {
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas& c = scratch.Canvas();
  c.Font().Assign(Font());
  TRect r = Rect(0, 0, MaxWidth, 0);
  DrawText(ReadyDC(c), Hint.c_str(), static_cast<int>(Hint.size()), &r,
           DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Six pixels of width and two of height hold the 3-pixel and 1-pixel insets that Paint uses, so
  // a text of 100 by 14 gives a rectangle of 106 by 16.
  r.right += 6;
  r.bottom += 2;
  return r;
}

void THintWindow::ActivateHint(const TRect& r, const std::string& Hint) {
  text_ = Hint;
  SetBounds(r.left, r.top, r.Width(), r.Height());
  if (!visible_) {
    visible_ = true;
    ShowWindowNow();
  } else {
    Invalidate();
  }
}

void THintWindow::ReleaseHandle() {
  if (!visible_) return;
  visible_ = false;
  HideWindowNow();
}

void THintWindow::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush().SetColor(Color());
  c->FillRect(r);
  c->Brush().SetColor(clBlack);
  c->FrameRect(r);
  c->Brush().SetStyle(bsClear);
  TRect t = Rect(3, 1, r.right - 3, r.bottom - 1);
  DrawText(ReadyDC(*c), text_.c_str(), static_cast<int>(text_.size()), &t,
           DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace plat
