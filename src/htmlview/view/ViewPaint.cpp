// Painting: the document on the panel, and the view's frame, which is dark
// while the view has the focus or always, as its border style says.
#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

void THtmlView::DrawDocument(plat::TObject*) {
  if (inLayout_) return;
  plat::TCanvas* canvas = paintPanel_->PaintCanvas();
  if (!canvas) return;
  // From the panel's top row on: pixels that a scroll moves there must be
  // what a paint there draws.
  const plat::TRect clip = plat::Rect(marginWidth_, 0, paintPanel_->Width(), paintPanel_->Height());
  sectionList_->Draw(*canvas, clip, kMaxDocWidth, marginWidth_ - hScrollBar_->Position(), marginHeight_);
}

void THtmlView::PaintFrame() {
  if (!paintBox_ || !Showing()) return;
  const bool dark = (Focused() && borderStyle_ == htFocused) || borderStyle_ == htSingle;
  plat::TCanvas* canvas = paintBox_->Canvas();
  if (!canvas || !canvas->HandleAllocated()) return;
  canvas->Pen().SetColor(dark ? plat::clBtnText : paintPanel_->Color() | plat::clPaletteRelative);
  canvas->Brush().SetStyle(plat::bsClear);
  canvas->Rectangle(0, 0, Width(), Height());
}

void THtmlView::PaintWindow(plat::TCanvas*) {
  paintPanel_->Invalidate();
  vScrollBar_->Invalidate();
  hScrollBar_->Invalidate();
}

void THtmlView::Invalidate() {
  plat::TWinControl::Invalidate();
  // The document shows on the panel, a window of its own.
  if (paintPanel_) paintPanel_->Invalidate();
}

void THtmlView::DoEnter() {
  plat::TWinControl::DoEnter();
  PaintFrame();
}

void THtmlView::DoExit() {
  plat::TWinControl::DoExit();
  PaintFrame();
}

}  // namespace hv
