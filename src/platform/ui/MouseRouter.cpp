#include "platform/ui/MouseRouter.h"

#include <cstdlib>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

namespace plat {

namespace {

struct LastPress {
  TWeakRef<TControl> control;
  TMouseButton button = mbLeft;
  uint32_t time = 0;
  uint32_t stamp = 0;  // the press's own time stamp
  TPoint pos{};
  bool wasDouble = false;
  bool valid = false;
};

TWeakRef<TControl> g_hover;
TShiftState g_buttons = 0;
LastPress g_last;
// Presses that follow the armed one within the double-click time are dropped,
// with their releases.
struct SecondPressDrop {
  bool armed = false;
  uint32_t after = 0;
  TShiftState releases = 0;
};
SecondPressDrop g_drop;
struct FormMove {
  TWeakRef<TCustomForm> form;
  TPoint startMouse{}, startForm{};
};
FormMove g_move;
TPoint g_lastScreen{};
// Grows with every mouse event routed and every time the mouse is taken away, so that
// a handler that ran a loop of its own can be told apart from one that did not.
unsigned g_mouseSerial = 0;

TWeakRef<TControl> g_hintControl;
TPoint g_hintPos{};
// Made on first use and kept for the life of the process (no teardown order to mind).
TTimer* g_hintTimer = nullptr;
THintWindow* g_hintWindow = nullptr;

TShiftState ButtonBit(TMouseButton b) {
  return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}


// The topmost enabled visible control under a point of the form (form co-ordinates);
// a disabled control lets the point through to its container.
TControl* ControlAt(TCustomForm* form, TPoint p) {
  if (!form->Visible() || !form->Enabled() || !form->ClientRect().Contains(p)) return nullptr;
  TWinControl* w = form;
  TPoint q = p;
  for (;;) {
    TControl* c = w->ControlAtPos(q, false);
    if (!c) return w;
    q.x -= c->Left();
    q.y -= c->Top();
    auto* cw = dynamic_cast<TWinControl*>(c);
    if (!cw) return c;
    w = cw;
  }
}

void HideHint() {
  if (g_hintTimer) g_hintTimer->SetEnabled(false);
  if (g_hintWindow && g_hintWindow->Visible()) g_hintWindow->ReleaseHandle();
}

void HintTimerFired(TObject*) {
  TControl* c = g_hintControl.get();
  if (!c || g_hover.get() != c || !c->Showing()) {
    HideHint();
    return;
  }
  if (g_hintWindow && g_hintWindow->Visible()) {
    HideHint();  // shown long enough
    return;
  }
  std::string text = c->Hint();
  size_t bar = text.find('|');
  if (bar != std::string::npos) text.resize(bar);
  if (text.empty()) return;
  if (!g_hintWindow) g_hintWindow = new THintWindow(nullptr);
  g_hintWindow->SetColor(Application->HintColor);
  TRect r = g_hintWindow->CalcHintRect(400, text);
  OffsetRect(r, g_hintPos.x, g_hintPos.y + 20);
  g_hintWindow->ActivateHint(r, text);
  g_hintTimer->SetInterval(Application->HintHidePause);
  g_hintTimer->SetEnabled(true);
}

void StartHint(TControl* c, TPoint screenPos) {
  g_hintControl = c;
  g_hintPos = screenPos;
  if (!c || !Application->ShowHint || !c->EffectiveShowHint() || c->Hint().empty()) {
    HideHint();
    return;
  }
  if (!g_hintTimer) {
    g_hintTimer = new TTimer(nullptr);
    g_hintTimer->SetEnabled(false);
    g_hintTimer->SetOnTimer(HintTimerFired);
  }
  HideHint();
  g_hintTimer->SetInterval(Application->HintPause);
  g_hintTimer->SetEnabled(true);
}

void SetHover(TControl* c, TPoint screenPos) {
  TControl* old = g_hover.get();
  if (old == c) return;
  g_hover = c;
  if (old) old->Perform(CM_MOUSELEAVE);
  if (c && g_hover.get() == c) c->Perform(CM_MOUSEENTER);
  StartHint(g_hover.get(), screenPos);
}

bool Inside(const TControl* c, const TControl* outer) {
  for (const TControl* p = c; p; p = p->Parent())
    if (p == outer) return true;
  return false;
}

bool Dying(const TControl* c) {
  for (const TControl* p = c; p; p = p->Parent())
    if (p->Destroying()) return true;
  return false;
}

// The hovered control loses the mouse: told so unless it is on its way out.
void DropHover() {
  TControl* old = g_hover.get();
  g_hover = nullptr;
  if (Inside(g_hintControl.get(), old)) {
    g_hintControl = nullptr;
    HideHint();
  }
  if (old && !Dying(old)) old->Perform(CM_MOUSELEAVE);
}

}  // namespace

namespace {
// Each part of the shift state and its flag; Alt has no flag of its own in the
// messages and rides on a bit they leave free.
struct KeyFlag {
  TShiftState shift;
  WPARAM key;
};
constexpr KeyFlag kKeyFlags[] = {{ssShift, MK_SHIFT}, {ssCtrl, MK_CONTROL}, {ssLeft, MK_LBUTTON},
                                 {ssRight, MK_RBUTTON}, {ssMiddle, MK_MBUTTON}, {ssAlt, 0x1000}};
}  // namespace

WPARAM KeysOf(TShiftState s) {
  WPARAM w = 0;
  for (const KeyFlag& f : kKeyFlags)
    if (s & f.shift) w |= f.key;
  return w;
}

TShiftState ShiftFromKeys(WPARAM w) {
  TShiftState s = 0;
  for (const KeyFlag& f : kKeyFlags)
    if (w & f.key) s |= f.shift;
  return s;
}

TControl* ControlUnderMouse() { return g_hover.get(); }

THintWindow* ActiveHintWindow() { return g_hintWindow && g_hintWindow->Visible() ? g_hintWindow : nullptr; }

void BeginFormMove(TCustomForm* form) {
  if (!form) return;
  TPoint now = HeadlessBackend() ? g_lastScreen : Backend().MousePos();
  g_move = FormMove{form, now, Point(form->Left(), form->Top())};
}

void DropSecondPressOfDoubleClick() { g_drop = SecondPressDrop{true, g_last.stamp, 0}; }

void ResetMouseRouter() {
  g_move = FormMove{};
  g_hover = nullptr;
  g_buttons = 0;
  g_last = LastPress{};
  g_drop = SecondPressDrop{};
  HideHint();
  g_hintControl = nullptr;
  SetCaptureControl(nullptr);
}

void TakeMouseAway(TControl* keep) {
  ++g_mouseSerial;
  // A modal window that opens in between takes the presses that follow.
  if (!keep) g_drop = SecondPressDrop{};
  HideHint();
  g_hintControl = nullptr;
  if (TControl* h = g_hover.get())
    if (h != keep) DropHover();
}

void NoteControlGone(TControl* c) {
  if (Inside(g_hover.get(), c)) DropHover();
  for (TControl* p = g_hintControl.get(); p; p = p->Parent())
    if (p == c) {
      g_hintControl = nullptr;
      HideHint();
      break;
    }
  for (TControl* p = g_last.control.get(); p; p = p->Parent())
    if (p == c) {
      g_last.valid = false;
      break;
    }
}

void RouteMouse(TCustomForm* form, const TInputEvent& e) {
  ++g_mouseSerial;
  if (TPopupList* list = ActivePopupList())
    if (form != list && e.kind == TInputEvent::MouseDown) {
      list->Dismiss();
      return;
    }
  if (TDropDownList* drop = ActiveDropDown())
    if (form != drop && e.kind == TInputEvent::MouseDown) {
      drop->Dismiss();
      return;
    }
  if (e.kind == TInputEvent::MouseDown && g_drop.armed && e.time - g_drop.after <= kDoubleClickTime) {
    g_drop.releases |= ButtonBit(e.button);
    return;
  }
  if (e.kind == TInputEvent::MouseUp && (g_drop.releases & ButtonBit(e.button))) {
    g_drop.releases &= ~ButtonBit(e.button);
    return;
  }
  TPoint p{e.x, e.y};
  TPoint screen = form->ClientToScreen(p);
  g_lastScreen = screen;
  if (HeadlessBackend()) HeadlessBackend()->SetMousePos(screen);
  if (TCustomForm* moving = g_move.form.get()) {
    // While a form moves, the window's own co-ordinates shift under the pointer; the
    // screen position decides.
    TPoint now = HeadlessBackend() ? screen : Backend().MousePos();
    if (e.kind == TInputEvent::MouseMove) {
      moving->SetBounds(g_move.startForm.x + now.x - g_move.startMouse.x,
                        g_move.startForm.y + now.y - g_move.startMouse.y, moving->Width(), moving->Height());
      return;
    }
    if (e.kind == TInputEvent::MouseUp) g_move = FormMove{};
  }
  TControl* under = ControlAt(form, p);
  if (e.kind == TInputEvent::MouseMove || e.kind == TInputEvent::MouseDown) SetHover(under, screen);

  if (e.kind == TInputEvent::MouseDown) {
    HideHint();
    if (form->Enabled() && form->Visible()) Application->SetActiveForm(form);
  }
  TControl* target = GetCaptureControl();
  if (!target) target = under;
  if (!target) {
    if (e.kind == TInputEvent::MouseUp) g_buttons &= ~ButtonBit(e.button);
    return;
  }
  TPoint local = target->ScreenToClient(screen);
  TWeakRef<TControl> tw(target);
  switch (e.kind) {
    case TInputEvent::MouseMove:
      target->Perform(WM_MOUSEMOVE, KeysOf(e.shift | g_buttons), MakeLParam(local.x, local.y));
      break;
    case TInputEvent::MouseDown: {
      uint32_t now = GetTickCount();
      bool dbl = g_last.valid && g_last.control.get() == target && g_last.button == e.button &&
                 !g_last.wasDouble && now - g_last.time <= kDoubleClickTime &&
                 std::abs(screen.x - g_last.pos.x) <= kDoubleClickSlop &&
                 std::abs(screen.y - g_last.pos.y) <= kDoubleClickSlop;
      g_last = LastPress{target, e.button, now, e.time, screen, dbl, true};
      g_buttons |= ButtonBit(e.button);
      SetCaptureControl(target);
      UINT msg;
      if (e.button == mbLeft) msg = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
      else if (e.button == mbRight) msg = dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
      else msg = dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
      target->Perform(msg, KeysOf(e.shift | g_buttons), MakeLParam(local.x, local.y));
      break;
    }
    case TInputEvent::MouseUp: {
      g_buttons &= ~ButtonBit(e.button);
      if (!(g_buttons & (ssLeft | ssRight | ssMiddle))) SetCaptureControl(nullptr);
      UINT msg = e.button == mbLeft ? WM_LBUTTONUP : e.button == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
      unsigned serial = g_mouseSerial;
      target->Perform(msg, KeysOf(e.shift | g_buttons), MakeLParam(local.x, local.y));
      // After the release the pointer may rest over another control; but when the
      // click opened a window of its own, this point is old news: the next move tells.
      if (serial == g_mouseSerial)
        if (TCustomForm* f = Application->FormOfWindow(e.window))
          if (f->Visible()) SetHover(ControlAt(f, p), screen);
      break;
    }
    case TInputEvent::MouseWheel: {
      // The wheel scrolls what is under the pointer, focused or not: the
      // window there, or the first of its containers that scrolls.
      TControl* at = under ? under : target;
      while (at && !at->IsWindowed()) at = at->Parent();
      if (at)
        at->Perform(WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(e.key)) << 16) | KeysOf(e.shift),
                    MakeLParam(screen.x, screen.y));
      break;
    }
    default:
      break;
  }
  if (Screen) Screen->UpdateCursor();
}

}  // namespace plat
