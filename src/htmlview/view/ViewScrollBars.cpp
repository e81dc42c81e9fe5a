// The scroll bars for the document laid out: which of them show, where
// they sit, and their ranges and pages; the panel gets the rest of the view.
#include <algorithm>

#include "htmlview/util/Clamp.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

// Document size against view size decides which bars show. Two pixels are allowed for the frame.
// With ssBoth, when the content is too wide the vertical bar also shows once the document fills
// the height left above a horizontal bar. For example, W 400, margin 10 and docWidth_ 390 give a
// need of 410, so the horizontal bar shows.
void THtmlView::UpdateScrollBars() {
  const int32_t W = Width(), H = Height(), BT = barThickness_, MW = marginWidth_;
  const int64_t DH = docHeight_;
  docWidth_ = std::min(docWidth_, kMaxDocWidth);
  const int32_t inset = borderStyle_ == htNone ? 0 : 1;
  // The panel moves inside the frame at its old size, and is sized at 621 once the bars are known.
  paintPanel_->SetBounds(inset, inset, paintPanel_->Width(), paintPanel_->Height());
  const int64_t need = 2 * int64_t(MW) + docWidth_;
  bool showV = false, showH = false;
  if (scrollBars_ == plat::ssVertical || scrollBars_ == plat::ssBoth) {
    showV = DH >= H - 2 || (scrollBars_ == plat::ssBoth && DH >= H - 2 - BT && need > W - BT);
    showH = scrollBars_ == plat::ssBoth && (need > W || (showV && need > W - BT));
  } else {
    showH = scrollBars_ == plat::ssHorizontal && need > W;
  }
  const int32_t base = showV ? W - BT : W;
  const int32_t panelWidth = std::max(0, base - 2 * inset);
  const int32_t panelHeight = std::max(0, H - 2 * inset - (showH ? BT : 0));
  paintPanel_->SetBounds(inset, inset, panelWidth, panelHeight);
  // Never below the panel width, so Max minus the panel width, the cap used when scrolling
  // sideways, stays at or above zero.
  const int32_t range = Clamp32(std::max<int64_t>(need, base - 2 * inset));

  hScrollBar_->SetVisible(showH);
  hScrollBar_->LargeChange = std::max(1, base - 20);
  hScrollBar_->SetBounds(inset, H - BT - inset, std::max(0, base - inset), BT);
  vScrollBar_->SetBounds(W - BT - inset, inset, BT, panelHeight);
  vScrollBar_->LargeChange = panelHeight - vScrollBar_->SmallChange;
  vScrollBar_->SetVisible(showV);
  hScrollBar_->SetMax(std::max(0, range));
  vScrollBar_->SetScrollParams(vScrollBar_->Pos32(), panelHeight + 1, 0, docHeight_);
  plat::SCROLLINFO page;
  page.fMask = plat::SIF_PAGE;
  // The horizontal page is the width left beside the vertical bar.
  page.nPage = static_cast<unsigned>(std::max(0, base));
  hScrollBar_->SetScrollInfo(page, true);
}

}  // namespace hv
