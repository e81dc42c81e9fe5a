// Scrolling while a selection is dragged past the view's edge. The steps
// come from a timer, so the loop stays free: nothing spins while the mouse
// is held outside, and a release, an emptied view or a freed one ends the
// scrolling before the next step.
#include "htmlview/view/AutoScroll.h"

#include <algorithm>

#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

namespace hv {

int32_t AutoScrollStep(int32_t Y, int32_t ViewHeight, int32_t Line) {
  const int64_t y = Y, h = ViewHeight;
  if (y <= 0) return y < -kFastAutoScrollDistance ? -8 * Line : -Line;
  if (y > h) return y > h + kFastAutoScrollDistance ? 8 * Line : Line;
  return 0;
}

void THtmlView::AutoScroll() {
  if (!autoScrolling_) return;
  AutoScrollTick();
  if (!autoScrolling_) return;
  if (!autoScrollTimer_) {
    autoScrollTimer_ = std::make_unique<plat::TTimer>(nullptr);
    autoScrollTimer_->SetEnabled(false);
    autoScrollTimer_->SetInterval(kAutoScrollInterval);
    autoScrollTimer_->SetOnTimer([this](plat::TObject*) { AutoScrollTick(); });
  }
  autoScrollTimer_->SetEnabled(true);
}

void THtmlView::AutoScrollTick() {
  // A release that went elsewhere (another window took the mouse) ends the
  // drag as well.
  if (!autoScrolling_ || plat::GetCaptureControl() != paintPanel_) {
    StopAutoScroll();
    return;
  }
  // A load or layout under way (a message box it shows runs the loop) is
  // left alone; the next tick tries again.
  if (isBusy_ || inLayout_) return;
  const plat::TPoint p = paintPanel_->ScreenToClient(plat::Mouse->CursorPos());
  const int32_t step = AutoScrollStep(p.y, Height(), vScrollBar_->SmallChange);
  if (step == 0) {
    StopAutoScroll();
    return;
  }
  StepVertically(int64_t(vScrollBar_->Pos32()) + step, TStepPaint::Repaint);
  ExtendSelection(p.x, p.y);
}

void THtmlView::StopAutoScroll() {
  autoScrolling_ = false;
  if (autoScrollTimer_) autoScrollTimer_->SetEnabled(false);
}

}  // namespace hv
