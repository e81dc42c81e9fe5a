/*
 * A scroll bar control that keeps two sets of values. The user values (min_, max_, position_)
 * change through SetParams, which fires OnChange. The system values (sys*) are set by SetParams,
 * SetPageSize and SetScrollInfo, and they drive painting and thumb geometry. Mouse presses, drags,
 * keys, the wheel and the repeat timer all go through Notify. Notify packs a scroll code into a
 * CN_HSCROLL or CN_VSCROLL message, and WndProc passes that to DoScroll. DoScroll computes the new
 * position, lets OnScroll change it, then stores it with SetPosition. ThumbSpan maps a system
 * position to thumb pixels, and PosFromThumb maps pixels back.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/Draw3D.h"
#include "platform/ui/StdDraw.h"

namespace plat {

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = csCaptureMouse | csOpaque | csDoubleClicks;
  width_ = 121;
  height_ = kThickness;
  tabStop_ = true;
  // The timer has no owner and belongs to the unique_ptr. It runs only while an arrow or a page
  // area is held down.
  repeat_ = std::make_unique<TTimer>(nullptr);
  repeat_->SetEnabled(false);
  repeat_->SetOnTimer([this](TObject*) { RepeatTick(); });
}

TScrollBar::~TScrollBar() { BeginDestroy(); }

void TScrollBar::SetKind(TScrollBarKind v) {
  if (kind_ == v) return;
  kind_ = v;
  // Swapping width and height turns the bar: a 121 x 16 horizontal bar becomes a 16 x 121 vertical
  // one.
  SetBounds(left_, top_, height_, width_);
  Invalidate();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // The exception is thrown before anything changes.
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  // Example: SetParams(150, 0, 100) stores position 100.
  APosition = std::clamp(APosition, AMin, AMax);
  bool moved = APosition != position_;
  if (AMin != min_ || AMax != max_) {
    min_ = AMin;
    max_ = AMax;
    // A range change is copied into the system range but leaves the system page alone.
    sysMin_ = AMin;
    sysMax_ = AMax;
    Invalidate();
  }
  if (moved) {
    position_ = APosition;
    sysPos_ = APosition;
    sysTrack_ = APosition;
    Invalidate();
    // OnChange fires only when the position moved, not for a range change alone.
    Change();
  }
}

void TScrollBar::SetPageSize(int v) {
  if (v < 0) v = 0;
  pageSize_ = v;
  sysPage_ = static_cast<unsigned>(v);
  Invalidate();
}

void TScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw) {
  if (info.fMask & SIF_RANGE) {
    sysMin_ = info.nMin;
    // An nMax below nMin is raised to nMin.
    sysMax_ = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) sysPage_ = info.nPage;
  if (info.fMask & SIF_POS) sysPos_ = info.nPos;
  // The position stays within min .. max - page + 1, as the system keeps it.
  int hi = sysMax_;
  // Example: min 0, max 99 and page 10 give hi = 90. The 64-bit subtraction keeps a large page
  // from overflowing, and a page larger than the range gives hi = sysMin_.
  if (sysPage_ > 0) hi = std::max(sysMin_, static_cast<int>(static_cast<int64_t>(sysMax_) - sysPage_ + 1));
  sysPos_ = std::clamp(sysPos_, sysMin_, hi);
  // During a drag the track position keeps the dragged value.
  if (!tracking_) sysTrack_ = sysPos_;
  if (redraw) Invalidate();
}

SCROLLINFO TScrollBar::GetScrollInfo() const {
  SCROLLINFO i;
  i.fMask = SIF_ALL;
  i.nMin = sysMin_;
  i.nMax = sysMax_;
  i.nPage = sysPage_;
  i.nPos = sysPos_;
  i.nTrackPos = sysTrack_;
  return i;
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(int code, int pos) {
  int p = position_;
  switch (code) {
    case SB_LINEUP: p -= SmallChange; break;
    case SB_LINEDOWN: p += SmallChange; break;
    case SB_PAGEUP: p -= LargeChange; break;
    case SB_PAGEDOWN: p += LargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = pos; break;
    case SB_TOP: p = min_; break;
    case SB_BOTTOM: p = max_; break;
    default: break;
  }
  // The clamp happens before OnScroll, which may still change p. Codes such as SB_ENDSCROLL keep p
  // at the current position.
  p = std::clamp(p, min_, max_);
  Scroll(static_cast<TScrollCode>(code), p);
  SetPosition(p);
}

void TScrollBar::WndProc(TMessage& m) {
  if (m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) {
    // The 16-bit position of the message is for small ranges; 32-bit readers use
    // the track position of the scroll information.
    DoScroll(LoWord(m.WParam), sysTrack_);
    return;
  }
  if (m.Msg == WM_MOUSEWHEEL && kind_ == sbVertical) {
    // The wheel moves the bar a line at a time, as its arrows do.
    const int lines = WheelLines(m.WParam);
    // Each line is its own notification, with negative counts going up, and one SB_ENDSCROLL
    // closes the group.
    for (int i = 0; i < std::abs(lines); ++i) Notify(lines < 0 ? SB_LINEUP : SB_LINEDOWN);
    if (lines) Notify(SB_ENDSCROLL);
    m.Result = 0;
    return;
  }
  TCustomControl::WndProc(m);
}

void TScrollBar::Notify(int code) {
  // The low word holds the code and the high word the track position, cut to 16 bits. This is why
  // WndProc reads sysTrack_ instead.
  TMessage m{kind_ == sbHorizontal ? CN_HSCROLL : CN_VSCROLL,
             static_cast<WPARAM>(static_cast<uint16_t>(code)) |
                 (static_cast<WPARAM>(static_cast<uint16_t>(sysTrack_)) << 16),
             0, 0};
  WndProc(m);
}

int TScrollBar::Length() const { return kind_ == sbHorizontal ? width_ : height_; }
int TScrollBar::Breadth() const { return kind_ == sbHorizontal ? height_ : width_; }

void TScrollBar::ThumbSpan(int pos, int& start, int& size) const {
  // Arrows are square, but on a short bar each takes at most half the length: 16 wide and 20 long
  // gives arrows of 10.
  int arrow = std::min(Breadth(), Length() / 2);
  int track = Length() - 2 * arrow;
  int64_t range = static_cast<int64_t>(sysMax_) - sysMin_ + 1;
  if (sysPage_ > 0 && range > 0)
    size = static_cast<int>(std::min<int64_t>(track, track * static_cast<int64_t>(sysPage_) / range));
  else
    size = arrow;
  // The thumb is at least 8 pixels, unless the track itself is shorter.
  size = std::max(size, std::min(8, track));
  int64_t span = range - (sysPage_ > 0 ? static_cast<int64_t>(sysPage_) : 1);
  int free = track - size;
  int64_t rel = static_cast<int64_t>(pos) - sysMin_;
  // Example: range 0..100 with no page gives span 100 and free 73 (thumb 16). Position 50 then
  // starts at 16 + 50 * 73 / 100 = 52.
  start = arrow + (span > 0 && free > 0 ? static_cast<int>(rel * free / span) : 0);
  start = std::clamp(start, arrow, arrow + std::max(0, free));
}

int TScrollBar::PosFromThumb(int thumbStart) const {
  int arrow = std::min(Breadth(), Length() / 2);
  int s, size;
  // Only the size is used here, and it does not depend on the position.
  ThumbSpan(sysMin_, s, size);
  int free = Length() - 2 * arrow - size;
  int64_t span = static_cast<int64_t>(sysMax_) - sysMin_ + 1 - (sysPage_ > 0 ? static_cast<int64_t>(sysPage_) : 1);
  if (free <= 0 || span <= 0) return sysMin_;
  int64_t rel = std::clamp(thumbStart - arrow, 0, free);
  // Rounds to the nearest position. With the numbers above, a thumb start of 52 gives (36 * 100 +
  // 36) / 73 = 49.
  return sysMin_ + static_cast<int>((rel * span + free / 2) / free);
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !EnabledInTree()) return;
  if (tabStop_ && CanFocus()) SetFocus();
  int at = kind_ == sbHorizontal ? X : Y;
  int arrow = std::min(Breadth(), Length() / 2);
  int ts, tsize;
  ThumbSpan(sysPos_, ts, tsize);
  // Arrows are checked first, then the track before, on or after the thumb.
  if (at < arrow) pressPart_ = 1;
  else if (at >= Length() - arrow) pressPart_ = 5;
  else if (at < ts) pressPart_ = 2;
  else if (at >= ts + tsize) pressPart_ = 4;
  else pressPart_ = 3;
  if (pressPart_ == 3) {
    tracking_ = true;
    // The grab offset keeps the thumb from jumping to the pointer when a drag starts.
    dragOffset_ = at - ts;
    sysTrack_ = sysPos_;
  } else {
    // The first step comes at once, then one after 400 ms. RepeatTick then lowers the interval to
    // 50 ms.
    RepeatTick();
    repeat_->SetInterval(400);
    repeat_->SetEnabled(true);
  }
  Invalidate();
}

void TScrollBar::RepeatTick() {
  switch (pressPart_) {
    case 1: Notify(SB_LINEUP); break;
    case 2: Notify(SB_PAGEUP); break;
    case 4: Notify(SB_PAGEDOWN); break;
    case 5: Notify(SB_LINEDOWN); break;
    // On the thumb or with no press, nothing is sent and the interval is left alone.
    default: return;
  }
  if (repeat_->Interval() != 50) repeat_->SetInterval(50);
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!tracking_) return;
  int at = kind_ == sbHorizontal ? X : Y;
  int p = PosFromThumb(at - dragOffset_);
  // SB_THUMBTRACK is sent only when the pointer reaches a new position.
  if (p != sysTrack_) {
    sysTrack_ = p;
    Invalidate();
    Notify(SB_THUMBTRACK);
  }
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || pressPart_ == 0) return;
  repeat_->SetEnabled(false);
  // Handlers run inside Notify and may destroy the bar, so the weak reference is checked before
  // members are touched again.
  TWeakRef<TControl> self(this);
  if (tracking_) {
    tracking_ = false;
    // Notify carries sysTrack_, so DoScroll moves Position to the dragged value.
    Notify(SB_THUMBPOSITION);
    if (!self) return;
  }
  // The pressed part is cleared before SB_ENDSCROLL, so the repaint shows nothing pressed.
  pressPart_ = 0;
  Notify(SB_ENDSCROLL);
  if (self) Invalidate();
}

void TScrollBar::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  bool h = kind_ == sbHorizontal;
  int code = -1;
  if (Key == (h ? VK_LEFT : VK_UP)) code = SB_LINEUP;
  if (Key == (h ? VK_RIGHT : VK_DOWN)) code = SB_LINEDOWN;
  // Page, Home and End keys work in both orientations, and each key is followed by SB_ENDSCROLL.
  if (Key == VK_PRIOR) code = SB_PAGEUP;
  if (Key == VK_NEXT) code = SB_PAGEDOWN;
  if (Key == VK_HOME) code = SB_TOP;
  if (Key == VK_END) code = SB_BOTTOM;
  if (code < 0) return;
  Notify(code);
  Notify(SB_ENDSCROLL);
}

void TScrollBar::Paint() {
  TCanvas* c = Canvas();
  // An empty range (max not above min) draws the arrows as disabled and hides the thumb.
  bool enabled = EnabledInTree() && sysMax_ > sysMin_;
  bool h = kind_ == sbHorizontal;
  int arrow = std::min(Breadth(), Length() / 2);
  auto span = [&](int a, int b) { return h ? Rect(a, 0, b, height_) : Rect(0, a, width_, b); };
  // Track: the classic checkered light grey.
  TRect track = span(arrow, Length() - arrow);
  c->Brush().SetColor(cl3DLight);
  c->Brush().SetStyle(bsSolid);
  c->FillRect(track);
  for (int y = track.top; y < track.bottom; ++y)
    for (int x = track.left + ((y + track.left) & 1); x < track.right; x += 2) c->SetPixels(x, y, clBtnHighlight);
  int ts, tsize;
  // During a drag the thumb follows the track position, not the stored position.
  ThumbSpan(tracking_ ? sysTrack_ : sysPos_, ts, tsize);
  if (pressPart_ == 2 || pressPart_ == 4) {
    // A held page area is darkened between the thumb and the arrow on that side.
    TRect dark = pressPart_ == 2 ? span(arrow, ts) : span(ts + tsize, Length() - arrow);
    c->Brush().SetColor(cl3DDkShadow);
    c->FillRect(dark);
  }
  TRect a1 = span(0, arrow), a2 = span(Length() - arrow, Length());
  TRect r1 = a1, r2 = a2;
  DrawButtonFace(*c, r1, pressPart_ == 1, false);
  DrawButtonFace(*c, r2, pressPart_ == 5, false);
  DrawArrow(*c, a1, h ? 0 : 1, enabled);
  DrawArrow(*c, a2, h ? 2 : 3, enabled);
  if (enabled) {
    TRect thumb = span(ts, ts + tsize);
    DrawButtonFace(*c, thumb, false, false);
  }
}

}  // namespace plat
