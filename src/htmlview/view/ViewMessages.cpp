// The window messages the view answers itself: those it posts to itself,
// the wheel, and a change of size.
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/ScrollBar32.h"
#include "htmlview/view/ViewMessages.h"

namespace hv {

bool THtmlView::HandlePostedMessage(plat::TMessage& Message) {
  switch (Message.Msg) {
    case WM_DELIVER_SUBMISSION: DeliverFormSubmit(); return true;
    case WM_START_AUTOSCROLL: AutoScroll(); return true;
    default: return false;
  }
}

void THtmlView::WndProc(plat::TMessage& Message) {
  if (HandlePostedMessage(Message)) return;
  if (Message.Msg == plat::WM_MOUSEWHEEL) {
    StepVertically(int64_t(vScrollBar_->Pos32()) + int64_t(plat::WheelLines(Message.WParam)) * vScrollBar_->SmallChange,
                   TStepPaint::MovePixels);
    Message.Result = 0;
    return;
  }
  if (Message.Msg == plat::WM_SIZE) {
    plat::TWinControl::WndProc(Message);
    HandleSize();
    return;
  }
  plat::TWinControl::WndProc(Message);
}

}  // namespace hv
