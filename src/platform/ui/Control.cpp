/*
 * Provides the base of every control: geometry relative to its parent, visibility, the enabled
 * state, and colour, font, hint and popup menu that follow the parent. Repainting always goes
 * through the parent's InvalidateArea with the control's bounds. WndProc turns mouse messages into
 * MouseDown, MouseMove, MouseUp, Click and DblClick. Mouse capture is held in one process-wide
 * weak reference, so a freed capturer reads as no capture.
 */
#include "platform/ui/Control.h"

#include "platform/gfx/Font.h"
#include "platform/sys/Ansi.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/MouseRouter.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WinControl.h"

namespace plat {

namespace {
TWeakRef<TControl> g_capture;
}  // namespace

TControl* GetCaptureControl() { return g_capture.get(); }
// Unlike SetMouseCapture, a non-null control is also passed to TakeMouseAway.
void SetCaptureControl(TControl* c) {
  g_capture = c;
  if (c) TakeMouseAway(c);
}
// The walk goes up from the capturer, so capture is dropped when c is the capturer or any of its
// parents. Hiding a panel thus releases a button inside it that holds capture.
void ReleaseCaptureOf(TControl* c) {
  TControl* cap = g_capture.get();
  if (!cap) return;
  for (TControl* p = cap; p; p = p->Parent())
    if (p == c) {
      g_capture = nullptr;
      return;
    }
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {
  // A font change not caused by ParentFontChanged (updatingFont_ clear) stops the control from
  // following its parent's font.
  font_->OnChange = [this](TObject*) {
    if (!updatingFont_) parentFont_ = false;
    FontChanged();
  };
}

TControl::~TControl() {
  // The destroying state is set first. Then capture is released and the control leaves its parent.
  // The font callback is unhooked last, so later font changes do not call back into this control.
  BeginDestroy();
  ReleaseCaptureOf(this);
  if (parent_) parent_->RemoveControl(this);
  font_->OnChange = nullptr;
}

void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TCustomForm* TControl::GetParentForm() const { return plat::GetParentForm(this); }

// Negative sizes become 0, so SetBounds(10, 10, -5, 20) gives width 0. Unchanged bounds return
// early. The old area is invalidated before the fields change.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  bool resized = AWidth != width_ || AHeight != height_;
  if (parent_ && visible_) InvalidateExposed(parent_, BoundsRect());
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  // What shows at the new place is the parent's and, for a window, the
  // window's own painting: nothing of it lies there yet.
  if (parent_ && visible_) InvalidateExposed(parent_, BoundsRect());
  if (parent_ && align_ != alNone) parent_->Realign();
  if (resized) Resize();
}

// The difference between outer and client size is kept: width 100 with client width 96 and v = 200
// gives width 204.
void TControl::SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }

// Sums left and top up the parent chain; a control without a parent returns its own left and top.
TPoint TControl::ClientOrigin() const {
  TPoint p{left_, top_};
  if (parent_) {
    TPoint o = parent_->ClientOrigin();
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return Point(p.x + o.x, p.y + o.y);
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return Point(p.x - o.x, p.y - o.y);
}

// The root adds nothing, so a form's own position is left out. A control at (5,5) in a panel at
// (10,20) on the form gives (15,25).
TPoint TControl::FormOffset() const {
  if (!parent_) return Point(0, 0);
  TPoint p{left_, top_};
  TPoint o = parent_->FormOffset();
  return Point(p.x + o.x, p.y + o.y);
}

void TControl::SetAlign(TAlign v) {
  if (align_ == v) return;
  align_ = v;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  // The old area is exposed while the control is still visible. Hiding also releases capture
  // inside the control and reports it gone through NoteControlGone.
  if (parent_ && visible_) InvalidateExposed(parent_, BoundsRect());
  visible_ = v;
  if (parent_ && visible_) parent_->InvalidateArea(BoundsRect());
  // A window shown again paints itself and every window inside it whole: what it drew
  // before it was hidden is long gone under whatever took its place.
  if (parent_ && visible_ && IsWindowed()) InvalidateExposed(static_cast<TWinControl*>(this), ClientRect());
  if (!v) {
    ReleaseCaptureOf(this);
    NoteControlGone(this);
  }
  VisibleChanged();
  if (parent_ && align_ != alNone) parent_->Realign();
}

bool TControl::Showing() const {
  if (!visible_) return false;
  // Without a parent, this version never counts as showing.
  return parent_ ? parent_->Showing() : false;
}

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  EnabledChanged();
}

bool TControl::EnabledInTree() const {
  // The walk stops at a parentless form above this control, so only this control and its
  // containers count.
  for (const TControl* c = this; c; c = c->parent_) {
    // A window switched off as a whole (behind a modal window) keeps the look of
    // its controls: only the controls themselves and their containers count.
    if (c != this && !c->parent_ && dynamic_cast<const TCustomForm*>(c)) break;
    if (!c->enabled_) return false;
  }
  return true;
}

void TControl::SetColor(TColor v) {
  // Setting a colour always stops following the parent's colour, even when the value is unchanged.
  parentColor_ = false;
  if (color_ == v) return;
  color_ = v;
  ColorChanged();
}

void TControl::SetParentColor(bool v) {
  if (parentColor_ == v) return;
  parentColor_ = v;
  if (v) ParentColorChanged();
}

// Does nothing unless the control follows its parent. Copies the parent's colour and redraws only
// when it differs.
void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_) return;
  if (color_ != parent_->color_) {
    color_ = parent_->color_;
    ColorChanged();
  }
  parentColor_ = true;
}

void TControl::SetFont(const TFont* v) {
  if (v) font_->Assign(v);
}

void TControl::SetParentFont(bool v) {
  if (parentFont_ == v) return;
  parentFont_ = v;
  if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // updatingFont_ keeps the OnChange callback from clearing parentFont_ during the copy.
  updatingFont_ = true;
  font_->Assign(parent_->font_.get());
  updatingFont_ = false;
  parentFont_ = true;
}

void TControl::SetCursor(TCursor v) {
  if (cursor_ == v) return;
  cursor_ = v;
  if (Screen) Screen->UpdateCursor();
}

bool TControl::EffectiveShowHint() const {
  // Asks the parent chain until it reaches a control with ParentShowHint cleared, or one without a
  // parent.
  if (parentShowHint_ && parent_) return parent_->EffectiveShowHint();
  return showHint_;
}

void TControl::SetParentShowHint(bool v) { parentShowHint_ = v; }

void TControl::SetPopupMenu(TPopupMenu* v) { popupMenu_ = v; }

TPopupMenu* TControl::GetPopupMenu() const {
  // popupMenu_ is a weak reference, so a freed menu falls through to the parent's menu.
  if (TPopupMenu* m = popupMenu_.get()) return m;
  return parent_ ? parent_->GetPopupMenu() : nullptr;
}

void TControl::SetText(const std::string& v) {
  if (text_ == v) return;
  text_ = v;
  TextChanged();
}

bool TControl::MouseCapture() const { return g_capture.get() == this; }

// Releasing only clears capture when this control holds it.
void TControl::SetMouseCapture(bool v) {
  if (v)
    g_capture = this;
  else if (g_capture.get() == this)
    g_capture = nullptr;
}

void TControl::Invalidate() {
  if (parent_ && visible_) parent_->InvalidateArea(BoundsRect());
}

// Client co-ordinates are moved into the parent's and clipped to the bounds; the erase flag is
// ignored. For r = (0,0,10,10) on a 5x5 control at (20,30), the result is (20,30,25,35).
void TControl::InvalidateRect(const TRect& r, bool) {
  if (!parent_ || !visible_) return;
  TRect a = r, b;
  OffsetRect(a, left_, top_);
  if (IntersectRect(b, a, BoundsRect())) parent_->InvalidateArea(b);
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// Moves the control to the end of the parent's control list; SendToBack moves it to the start.
void TControl::BringToFront() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  std::erase(v, this);
  v.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  std::erase(v, this);
  v.insert(v.begin(), this);
  Invalidate();
}

// Runs WndProc directly and returns whatever Result it left, 0 if nothing set it.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

// "&&" is a literal ampersand and is skipped, only the first single "&" counts, and a trailing "&"
// matches nothing. For "Save && &Quit", i = 5 skips to 7, then i = 8 compares 'Q' with Key.
bool TControl::IsAccel(char Key, const std::string& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return AsciiUpperChar(Caption[i + 1]) == AsciiUpperChar(Key);
  }
  return false;
}

void TControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      DispatchMouse(m);
      break;
    case CM_MOUSEENTER:
      mouseInside_ = true;
      MouseEnter();
      break;
    case CM_MOUSELEAVE:
      mouseInside_ = false;
      MouseLeave();
      break;
    // Cancels a pending click and releases capture held by this control.
    case WM_CANCELMODE:
      clicked_ = false;
      SetMouseCapture(false);
      break;
    default:
      break;
  }
}

// X and Y are the signed low and high words of LParam, and the shift state comes from WParam. Each
// weak-reference check stops the dispatch once a handler has freed the control.
void TControl::DispatchMouse(TMessage& m) {
  TShiftState shift = ShiftFromKeys(m.WParam);
  int x = LoWordSigned(m.LParam), y = HiWordSigned(m.LParam);
  TWeakRef<TControl> self(this);
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      break;
    case WM_LBUTTONDOWN:
      if (ControlStyle & csClickEvents) clicked_ = true;
      MouseDown(mbLeft, shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      // With csDoubleClicks, DblClick runs and then a press marked ssDouble follows. Without it,
      // the second press counts as a plain press that can click.
      if (ControlStyle & csDoubleClicks) {
        DblClick();
        if (!self) return;
        MouseDown(mbLeft, shift | ssDouble, x, y);
      } else {
        if (ControlStyle & csClickEvents) clicked_ = true;
        MouseDown(mbLeft, shift, x, y);
      }
      break;
    case WM_LBUTTONUP:
      // Click fires only when the press armed clicked_ and the release falls inside the client
      // rectangle, before MouseUp runs.
      if (clicked_) {
        clicked_ = false;
        if (ClientRect().Contains(Point(x, y))) Click();
        if (!self) return;
      }
      MouseUp(mbLeft, shift, x, y);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(mbRight, shift | (m.Msg == WM_RBUTTONDBLCLK ? ssDouble : 0), x, y);
      break;
    case WM_RBUTTONUP: {
      // The popup opens after MouseUp, at the release point in screen co-ordinates, and only when
      // the menu's AutoPopup is set.
      MouseUp(mbRight, shift, x, y);
      if (!self) return;
      TPopupMenu* menu = GetPopupMenu();
      if (menu && menu->AutoPopup) {
        TPoint p = ClientToScreen(Point(x, y));
        menu->SetPopupComponent(this);
        menu->Popup(p.x, p.y);
      }
      break;
    }
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      MouseDown(mbMiddle, shift | (m.Msg == WM_MBUTTONDBLCLK ? ssDouble : 0), x, y);
      break;
    case WM_MBUTTONUP:
      MouseUp(mbMiddle, shift, x, y);
      break;
    default:
      break;
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}
void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}
void TControl::Resize() {
  if (OnResize) OnResize(this);
}
// The change hooks repaint the control; VisibleChanged does nothing here because SetVisible
// already invalidated.
void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
void TControl::EnabledChanged() { Invalidate(); }
void TControl::TextChanged() { Invalidate(); }
void TControl::VisibleChanged() {}

}  // namespace plat
