/*
 * Keeps the bar's position, page and range as four 32-bit fields and writes them together into the
 * system bar, skipping the write when nothing changed. User actions arrive as CN_VSCROLL messages.
 * VerticalScroll turns each into a wanted position and passes it to the view's StepVertically,
 * which clamps it, moves the bar and scrolls the panel. The bar's own fields, not the system's
 * copy, are the base for relative steps.
 */
#include "htmlview/view/ScrollBar32.h"

#include <algorithm>

#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"

namespace hv {

T32ScrollBar::T32ScrollBar(plat::TComponent* AOwner, THtmlView* View) : plat::TScrollBar(AOwner), view_(View) {}

void T32ScrollBar::SetScrollParams(int32_t APosition, int32_t APage, int32_t AMin, int32_t AMax) {
  if (APosition == pos32_ && APage == page32_ && AMin == min32_ && AMax == max32_) return;
  plat::SCROLLINFO info;
  info.fMask = plat::SIF_ALL;
  info.nMin = AMin;
  info.nMax = AMax;
  // A negative page would wrap to a huge unsigned value, so it is sent as 0; the field still keeps
  // the value as given.
  info.nPage = static_cast<unsigned>(APage < 0 ? 0 : APage);
  info.nPos = APosition;
  info.nTrackPos = APosition;
  SetScrollInfo(info, true);
  pos32_ = APosition;
  page32_ = APage;
  min32_ = AMin;
  max32_ = AMax;
}

void T32ScrollBar::WndProc(plat::TMessage& Message) {
  if (Message.Msg == plat::CN_VSCROLL) {
    VerticalScroll(plat::LoWord(Message.WParam));
    return;
  }
  plat::TScrollBar::WndProc(Message);
}

void T32ScrollBar::VerticalScroll(int Code) {
  if (!view_) return;
  if (view_->CanFocus()) view_->SetFocus();
  const plat::SCROLLINFO info = GetScrollInfo();
  // Steps count from the bar's own 32-bit field, not from info.nPos. The system info is read only
  // for the thumb's track position.
  const int64_t old = pos32_;
  int64_t next = old;
  switch (Code) {
    // Out-of-range results, such as old - SmallChange above the top, are left for StepVertically
    // to clamp to 0..MaxScrollY.
    case plat::SB_THUMBTRACK: next = info.nTrackPos; break;
    case plat::SB_LINEUP: next = old - SmallChange; break;
    case plat::SB_LINEDOWN: next = old + SmallChange; break;
    case plat::SB_PAGEUP: next = old - LargeChange; break;
    case plat::SB_PAGEDOWN: next = old + LargeChange; break;
    case plat::SB_TOP: next = 0; break;
    case plat::SB_BOTTOM: next = view_->MaxScrollY(); break;
    default: break;  // thumb released, end of scrolling: the place stays
  }
  view_->StepVertically(next, THtmlView::TStepPaint::MovePixels);
}

}  // namespace hv
