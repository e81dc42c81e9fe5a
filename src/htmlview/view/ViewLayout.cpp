// Laying the document out for the view's width, the scroll bars, scrolling
// by program and keys, places that survive a new layout, drawing, and the
// messages the view posts to itself.
#include <algorithm>
#include <cstdlib>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/util/Clamp.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "htmlview/view/ViewMessages.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

namespace {
// Wider documents scroll as if they were this wide.
constexpr int32_t kMaxDocWidth = 2000;
}  // namespace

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
    // Example: Width 500, vertical bar allowed with thickness 17, a border style other than htNone
    // and margin 10 give a text width of 500 - 17 - 3 - 20 = 460.
    const int32_t slack = borderStyle_ == htNone ? 1 : 3;
    const bool vertical = scrollBars_ == plat::ssVertical || scrollBars_ == plat::ssBoth;
    // Room for the vertical bar is kept whenever it may show, so showing or
    // hiding it never changes the text width.
    const int32_t width =
        Clamp32(int64_t(Width()) - (vertical ? barThickness_ : 0) - slack - 2 * int64_t(marginWidth_));
    const int32_t height = sectionList_->Layout(LayoutCanvas(), marginHeight_, width, docWidth_, chars);
    // The top margin is already passed to Layout. The total adds the margin once more when a
    // vertical bar may show, so the bottom margin is reached by scrolling.
    docHeight_ = Clamp32(int64_t(height) + (vertical ? 2 : 1) * int64_t(marginHeight_));
  }
  UpdateScrollBars();
}

void THtmlView::UpdateScrollBars() {
  const int32_t W = Width(), H = Height(), BT = barThickness_, MW = marginWidth_;
  const int64_t DH = docHeight_;
  // The horizontal range never exceeds kMaxDocWidth plus both margins, whatever width the layout
  // reported.
  docWidth_ = std::min(docWidth_, kMaxDocWidth);
  const int32_t inset = borderStyle_ == htNone ? 0 : 1;
  paintPanel_->SetBounds(inset, inset, paintPanel_->Width(), paintPanel_->Height());
  const int64_t need = 2 * int64_t(MW) + docWidth_;
  bool showV = false, showH = false;
  if (scrollBars_ == plat::ssVertical || scrollBars_ == plat::ssBoth) {
    // Example: H 400 and BT 17. A document of 390 shows the bar only when both bars are allowed
    // and the width is too big, because then the horizontal bar takes 17 of the height and 390 ≥
    // 381.
    showV = DH >= H - 2 || (scrollBars_ == plat::ssBoth && DH >= H - 2 - BT && need > W - BT);
    // Showing the vertical bar takes BT of width, which can in turn force the horizontal bar.
    showH = scrollBars_ == plat::ssBoth && (need > W || (showV && need > W - BT));
  } else {
    showH = scrollBars_ == plat::ssHorizontal && need > W;
  }
  const int32_t base = showV ? W - BT : W;
  const int32_t panelWidth = std::max(0, base - 2 * inset);
  const int32_t panelHeight = std::max(0, H - 2 * inset - (showH ? BT : 0));
  paintPanel_->SetBounds(inset, inset, panelWidth, panelHeight);
  // The range is never below the panel's width, so a narrow document has a zero-length scroll.
  const int32_t range = Clamp32(std::max<int64_t>(need, base - 2 * inset));

  hScrollBar_->SetVisible(showH);
  hScrollBar_->LargeChange = std::max(1, base - 20);
  hScrollBar_->SetBounds(inset, H - BT - inset, std::max(0, base - inset), BT);
  vScrollBar_->SetBounds(W - BT - inset, inset, BT, panelHeight);
  // A page step is one line less than the panel, so one line of the old view stays in sight. For
  // example, 400 - 16 = 384.
  vScrollBar_->LargeChange = panelHeight - vScrollBar_->SmallChange;
  vScrollBar_->SetVisible(showV);
  hScrollBar_->SetMax(std::max(0, range));
  // The position is kept, but the range follows the new document height. The page is the panel
  // height plus one.
  vScrollBar_->SetScrollParams(vScrollBar_->Pos32(), panelHeight + 1, 0, docHeight_);
  plat::SCROLLINFO page;
  page.fMask = plat::SIF_PAGE;
  page.nPage = static_cast<unsigned>(std::max(0, base));
  hScrollBar_->SetScrollInfo(page, true);
}

void THtmlView::RelayoutDocument() {
  if (isBusy_) return;
  TBusyScope busy(*this);
  LayoutKeepingPlace();
}

void THtmlView::LayoutKeepingPlace() {
  // The mark is a section and an offset into it, so the same text stays at the top after the
  // sections move.
  const PositionMark mark = GetPositionMark();
  LayoutDocument();
  SetPositionMark(mark);
}

int32_t THtmlView::MaxScrollY() const {
  // Zero when the document is no taller than the panel, so the position then always clamps to 0.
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
  // An unchanged position costs no invalidate.
  if (v != vScrollBar_->Pos32()) ScrollToY(v);
}

PositionMark THtmlView::GetPositionMark() const {
  const int32_t y = vScrollBar_->Pos32();
  int32_t top = 0;
  int index = -1;
  // With no section at the position, the mark is 0.
  if (!sectionList_->SectionAtY(y, top, index)) return 0;
  return MakePositionMark(index, Clamp32(int64_t(y) - top));
}

void THtmlView::SetPositionMark(PositionMark Mark) {
  // A mark naming a section past the end of the current list is ignored, leaving the position as
  // it is.
  if (Mark < 0 || MarkSection(Mark) >= sectionList_->Count()) return;
  const int index = static_cast<int>(MarkSection(Mark));
  ScrollToY(AddY(sectionList_->GetSectionTop(index), MarkOffset(Mark)));
}

void THtmlView::HandleSize() {
  if (!sectionList_) return;  // still being made
  // Only a new width changes line breaks. A height change only needs the bars and panel resized.
  if (Width() != laidOutWidth_ && !isBusy_) {
    paintPanel_->EraseOnce = true;
    RelayoutDocument();
    laidOutWidth_ = Width();
  } else {
    UpdateScrollBars();
  }
  // The new panel height can lower MaxScrollY. ScrollToY then clamps the old position into the new
  // range.
  if (paintPanel_->Height() > docHeight_)
    SetPositionMark(0);
  else
    ScrollToY(vScrollBar_->Pos32());
  // Keeps the horizontal position at or below the range minus the panel width after a resize.
  hScrollBar_->SetPosition(std::min(hScrollBar_->Position(), hScrollBar_->Max() - paintPanel_->Width()));
}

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
    // Each wheel line counts as one SmallChange. The int64 sum lets StepVertically clamp instead
    // of wrapping.
    StepVertically(int64_t(vScrollBar_->Pos32()) + int64_t(plat::WheelLines(Message.WParam)) * vScrollBar_->SmallChange,
                   TStepPaint::MovePixels);
    Message.Result = 0;
    return;
  }
  if (Message.Msg == plat::WM_SIZE) {
    // The base handler runs first, so HandleSize reads the new Width and Height.
    plat::TWinControl::WndProc(Message);
    HandleSize();
    return;
  }
  plat::TWinControl::WndProc(Message);
}

void THtmlView::HScrollChanged(plat::TObject*, plat::TScrollCode, int& ScrollPos) {
  if (CanFocus()) SetFocus();
  // The thumb cannot go past where the range's end meets the panel's right edge.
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
    // docHeight_ is beyond the maximum, and StepVertically clamps it to MaxScrollY.
    case plat::VK_END: next = docHeight_; break;
    case plat::VK_HOME: next = 0; break;
    case plat::VK_UP: next = old - vScrollBar_->SmallChange; break;
    case plat::VK_DOWN: next = old + vScrollBar_->SmallChange; break;
    case plat::VK_LEFT:
    case plat::VK_RIGHT: {
      // Horizontal steps are clamped here to 0 and to Max minus the panel width, then repainted
      // whole.
      const int step = Key == plat::VK_LEFT ? -hScrollBar_->SmallChange : hScrollBar_->SmallChange;
      const int p = std::max(0, hScrollBar_->Position() + step);
      hScrollBar_->SetPosition(std::min(p, hScrollBar_->Max() - paintPanel_->Width()));
      paintPanel_->Invalidate();
      return;
    }
    default: return;
  }
  // Example: at 100 with SmallChange 16, the Down key gives 116, a difference of exactly one line,
  // so pixels move. At the bottom the clamp shortens the step, and the panel is repainted whole
  // instead.
  StepVertically(next, TStepPaint::MoveOneLine);
}

void THtmlView::StepVertically(int64_t Next, TStepPaint Paint) {
  const int64_t old = vScrollBar_->Pos32();
  // Clamping in 64 bits keeps old ± LargeChange from wrapping before the limits apply.
  const int32_t pos = static_cast<int32_t>(std::clamp<int64_t>(Next, 0, MaxScrollY()));
  vScrollBar_->SetPosition32(pos);
  sectionList_->SetScrollTop(pos);
  // Moving the pixels already drawn leaves only the new strip to paint.
  if (Paint == TStepPaint::MovePixels ||
      (Paint == TStepPaint::MoveOneLine && std::llabs(old - pos) == vScrollBar_->SmallChange)) {
    // Moving down by 16 shifts the drawn pixels up by 16; Update paints the uncovered strip at
    // once.
    paintPanel_->ScrollBy(0, static_cast<int>(old - pos));
    paintPanel_->Update();
  } else {
    paintPanel_->Invalidate();
  }
}

void THtmlView::DrawDocument(plat::TObject*) {
  if (inLayout_) return;
  plat::TCanvas* canvas = paintPanel_->PaintCanvas();
  if (!canvas) return;
  // From the panel's top row on: pixels that a scroll moves there must be
  // what a paint there draws.
  const plat::TRect clip = plat::Rect(marginWidth_, 0, paintPanel_->Width(), paintPanel_->Height());
  // The x offset shifts the document left by the horizontal scroll, after the margin.
  sectionList_->Draw(*canvas, clip, kMaxDocWidth, marginWidth_ - hScrollBar_->Position(), marginHeight_);
}

void THtmlView::PaintFrame() {
  if (!paintBox_ || !Showing()) return;
  // A dark frame shows always for htSingle and only with focus for htFocused. Otherwise it is
  // drawn in the panel colour.
  const bool dark = (Focused() && borderStyle_ == htFocused) || borderStyle_ == htSingle;
  plat::TCanvas* canvas = paintBox_->Canvas();
  if (!canvas || !canvas->HandleAllocated()) return;
  canvas->Pen().SetColor(dark ? plat::clBtnText : paintPanel_->Color() | plat::clPaletteRelative);
  canvas->Brush().SetStyle(plat::bsClear);
  canvas->Rectangle(0, 0, Width(), Height());
}

void THtmlView::PaintWindow(plat::TCanvas*) {
  // The panel and bars are windows of their own, so each is invalidated to repaint.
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
  // Under htFocused the frame's colour depends on focus, so entering and leaving redraw it.
  PaintFrame();
}

void THtmlView::DoExit() {
  plat::TWinControl::DoExit();
  PaintFrame();
}

}  // namespace hv
