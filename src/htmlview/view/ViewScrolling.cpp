// Moving the document under the panel: to a Y the program asks for, by the
// keys, and sideways with the horizontal bar; a vertical step moves the
// bar, the document's top and the pixels on show together.
#include <algorithm>
#include <cstdlib>

#include "htmlview/document/SectionList.h"
#include "htmlview/util/Clamp.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

int32_t THtmlView::MaxScrollY() const {
  return Clamp32(std::max<int64_t>(0, int64_t(docHeight_) - paintPanel_->Height()));
}

void THtmlView::ScrollToY(int32_t Y) {
  const int32_t v = std::clamp(Y, 0, MaxScrollY());
  vScrollBar_->SetPosition32(v);
  sectionList_->SetScrollTop(v);
  Invalidate();
}

int32_t THtmlView::VScrollPosition() const { return vScrollBar_->Pos32(); }

void THtmlView::SetVScrollPosition(int32_t Y) {
  const int32_t v = std::clamp(Y, 0, MaxScrollY());
  if (v != vScrollBar_->Pos32()) ScrollToY(v);
}

void THtmlView::HScrollChanged(plat::TObject*, plat::TScrollCode, int& ScrollPos) {
  if (CanFocus()) SetFocus();
  ScrollPos = std::min(ScrollPos, hScrollBar_->Max() - paintPanel_->Width());
  paintPanel_->Invalidate();
}

void THtmlView::KeyDown(uint16_t& Key, plat::TShiftState Shift) {
  plat::TWinControl::KeyDown(Key, Shift);
  const int64_t old = vScrollBar_->Pos32();
  int64_t next = old;
  switch (Key) {
    case plat::VK_PRIOR: next = old - vScrollBar_->LargeChange; break;
    case plat::VK_NEXT: next = old + vScrollBar_->LargeChange; break;
    case plat::VK_END: next = docHeight_; break;
    case plat::VK_HOME: next = 0; break;
    case plat::VK_UP: next = old - vScrollBar_->SmallChange; break;
    case plat::VK_DOWN: next = old + vScrollBar_->SmallChange; break;
    case plat::VK_LEFT:
    case plat::VK_RIGHT: {
      const int step = Key == plat::VK_LEFT ? -hScrollBar_->SmallChange : hScrollBar_->SmallChange;
      const int p = std::max(0, hScrollBar_->Position() + step);
      hScrollBar_->SetPosition(std::min(p, hScrollBar_->Max() - paintPanel_->Width()));
      paintPanel_->Invalidate();
      return;
    }
    default: return;
  }
  StepVertically(next, TStepPaint::MoveOneLine);
}

void THtmlView::StepVertically(int64_t Next, TStepPaint Paint) {
  const int64_t old = vScrollBar_->Pos32();
  const int32_t pos = static_cast<int32_t>(std::clamp<int64_t>(Next, 0, MaxScrollY()));
  vScrollBar_->SetPosition32(pos);
  sectionList_->SetScrollTop(pos);
  // Moving the pixels already drawn leaves only the new strip to paint.
  if (Paint == TStepPaint::MovePixels ||
      (Paint == TStepPaint::MoveOneLine && std::llabs(old - pos) == vScrollBar_->SmallChange)) {
    paintPanel_->ScrollBy(0, static_cast<int>(old - pos));
    paintPanel_->Update();
  } else {
    paintPanel_->Invalidate();
  }
}

}  // namespace hv
