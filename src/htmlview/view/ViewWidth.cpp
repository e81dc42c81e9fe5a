// Laying the document out for the view's width: the text gets what the
// margins, the frame and the vertical bar's room leave of it, and a view
// that changes width lays out again and keeps the place on show.
#include <algorithm>

#include "htmlview/document/SectionList.h"
#include "htmlview/util/Clamp.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

plat::TCanvas& THtmlView::LayoutCanvas() {
  // Measuring needs a context of the screen's kind, also while the view is
  // not on a form; a one-pixel bitmap is enough.
  if (!layoutSurface_) {
    layoutSurface_ = std::make_unique<plat::TBitmap>();
    layoutSurface_->SetSize(1, 1);
  }
  return layoutSurface_->Canvas();
}

void THtmlView::LayoutDocument() {
  docWidth_ = 0;
  int32_t chars = 0;
  {
    TLayoutFlag flag(inLayout_);
    const int32_t slack = borderStyle_ == htNone ? 1 : 3;
    const bool vertical = scrollBars_ == plat::ssVertical || scrollBars_ == plat::ssBoth;
    // Room for the vertical bar is kept whenever it may show, so showing or
    // hiding it never changes the text width.
    const int32_t width =
        Clamp32(int64_t(Width()) - (vertical ? barThickness_ : 0) - slack - 2 * int64_t(marginWidth_));
    const int32_t height = sectionList_->Layout(LayoutCanvas(), marginHeight_, width, docWidth_, chars);
    docHeight_ = Clamp32(int64_t(height) + (vertical ? 2 : 1) * int64_t(marginHeight_));
  }
  UpdateScrollBars();
}

void THtmlView::RelayoutDocument() {
  if (isBusy_) return;
  TBusyScope busy(*this);
  LayoutKeepingPlace();
}

void THtmlView::LayoutKeepingPlace() {
  const PositionMark mark = GetPositionMark();
  LayoutDocument();
  SetPositionMark(mark);
}

void THtmlView::HandleSize() {
  if (!sectionList_) return;  // still being made
  if (Width() != laidOutWidth_ && !isBusy_) {
    paintPanel_->EraseOnce = true;
    RelayoutDocument();
    laidOutWidth_ = Width();
  } else {
    UpdateScrollBars();
  }
  if (paintPanel_->Height() > docHeight_)
    SetPositionMark(0);
  else
    ScrollToY(vScrollBar_->Pos32());
  hScrollBar_->SetPosition(std::min(hScrollBar_->Position(), hScrollBar_->Max() - paintPanel_->Width()));
}

}  // namespace hv
