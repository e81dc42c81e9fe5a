/*
 * Implements top-level forms. Each form registers with the application, owns a 32-bit bitmap
 * surface sized to its client area, and shows that surface through a backend window found by
 * backendId_. Painting goes through PaintForm, whose rectangle is merged into dirty_ and sent to
 * Backend().Present only while the window is shown. ShowModal disables the other visible, enabled
 * forms and pumps messages until modalResult_ is set and the close handlers agree. FocusControl
 * sends exit and enter messages along the control chain and stops whenever a handler moves the
 * focus or destroys a control.
 */
#include "platform/ui/Form.h"

#include <algorithm>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/MouseRouter.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"

namespace plat {

// The walk starts at c itself, so passing a form returns that form; const is cast away because the
// caller gets a mutable form.
TCustomForm* GetParentForm(const TControl* c) {
  for (const TControl* p = c; p; p = p->Parent())
    if (auto* f = dynamic_cast<const TCustomForm*>(p)) return const_cast<TCustomForm*>(f);
  return nullptr;
}

// A form starts hidden and takes neither its parent's font nor its parent's colour; the 320 by 240
// size holds until SetBounds changes it.
TCustomForm::TCustomForm(TComponent* AOwner) : TCustomControl(AOwner) {
  visible_ = false;
  parentFont_ = false;
  parentColor_ = false;
  ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption |
                 csDoubleClicks;
  width_ = 320;
  height_ = 240;
  if (Application) Application->RegisterForm(this);
}

TCustomForm::~TCustomForm() {
  BeginDestroy();
  DropFocus();
  if (OnDestroy) {
    // The handler is moved out before it runs, so it runs at most once and OnDestroy is empty
    // while it runs; with no Application it is dropped without being called.
    auto handler = std::move(OnDestroy);
    if (Application) Application->Guard(this, [&] { handler(this); });
  }
  if (windowShown_ || backendId_) {
    if (active_) Activate(false);
    if (backendId_) Backend().DestroyWindow(backendId_);
    backendId_ = 0;
    windowShown_ = false;
  }
  if (Application) Application->UnregisterForm(this);
  // The children go before the surface they paint on.
  while (!controls_.empty()) {
    // Children are taken from the back; one owned by another component is only detached so that
    // its owner frees it, while an ownerless or self-owned child is deleted.
    TControl* c = controls_.back();
    if (c->Owner() == nullptr || c->Owner() == this)
      delete c;
    else
      RemoveControl(c);
  }
  DestroyComponents();
  if (surfaceDc_) DeleteDC(surfaceDc_);
  surfaceDc_ = nullptr;
}

void TCustomForm::DoCreate() {
  // created_ makes OnCreate fire at most once, even when the form is shown, hidden and shown
  // again.
  if (created_) return;
  created_ = true;
  if (OnCreate) {
    if (Application)
      Application->Guard(this, [&] { OnCreate(this); });
    else
      OnCreate(this);
  }
}

void TCustomForm::SetWindowState(TWindowState v) {
  windowState_ = v;
  // Only minimising touches a live window here; other states are just stored.
  if (v == wsMinimized && backendId_) Backend().MinimizeWindow(backendId_);
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compared before the base call overwrites width_ and height_; the surface is resized only if it
  // already exists, so a form that was never shown gets its surface on first show.
  bool resized = AWidth != width_ || AHeight != height_;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized && surface_) EnsureSurface();
  if (backendId_)
    Backend().MoveWindow(backendId_, Rect(left_, top_, left_ + width_, top_ + height_));
}

void TCustomForm::SetText(const std::string& v) {
  TCustomControl::SetText(v);
  if (backendId_) Backend().SetTitle(backendId_, v);
}

void TCustomForm::EnsureSurface() {
  // Clamped to at least 1 by 1, so a zero-size form still has a surface; an unchanged size returns
  // early, otherwise the old context is dropped and the whole client area is invalidated.
  int w = std::max(1, width_), h = std::max(1, height_);
  if (surface_ && surface_->Width() == w && surface_->Height() == h) return;
  if (surfaceDc_) DeleteDC(surfaceDc_);
  surfaceDc_ = nullptr;
  if (!surface_) {
    surface_ = std::make_unique<TBitmap>();
    surface_->SetPixelFormat(pf32bit);
  }
  surface_->SetSize(w, h);
  ++surfaceGen_;
  InvalidateExposed(this, ClientRect());
}

HDC TCustomForm::SurfaceDC() {
  EnsureSurface();
  // Made on first use and kept until the next resize or the destructor.
  if (!surfaceDc_) surfaceDc_ = CreateDisplayDC(surface_->Handle());
  return surfaceDc_;
}

void TCustomForm::MarkDirty(const TRect& r) {
  // Empty rectangles are ignored; otherwise dirty_ grows to the bounding rectangle, so (0,0,10,10)
  // and then (20,5,30,15) give (0,0,30,15).
  if (r.IsEmpty()) return;
  TRect u;
  if (dirty_.IsEmpty())
    dirty_ = r;
  else if (UnionRect(u, dirty_, r))
    dirty_ = u;
}

void TCustomForm::PresentDirty() {
  // dirty_ is kept while the window is hidden or has no surface, and it is cleared before Present,
  // so anything marked during presenting starts a new region.
  if (!windowShown_ || !backendId_ || dirty_.IsEmpty() || !surface_) return;
  TRect r = dirty_;
  dirty_ = TRect{};
  Backend().Present(backendId_, *surface_, r);
}

void TCustomForm::PaintNow() {
  TRect r = PaintForm(this);
  MarkDirty(r);
  PresentDirty();
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::Show() {
  SetVisible(true);
  if (backendId_) Backend().RaiseWindow(backendId_);
  if (Application) Application->SetActiveForm(this);
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::SetVisible(bool v) {
  // Setting the current state again does nothing; OnShow runs before visible_ is set, and OnHide
  // runs while the form still counts as visible.
  if (v == visible_) return;
  if (v) {
    DoCreate();
    if (OnShow) OnShow(this);
    visible_ = true;
    ShowWindowNow();
  } else {
    if (OnHide) OnHide(this);
    visible_ = false;
    HideWindowNow();
  }
}

void TCustomForm::ShowWindowNow() {
  // Both centre positions use the backend's screen size: on a 1920-wide screen, (1920 - 320) / 2
  // puts a default-width form at x 800.
  if (position_ == poScreenCenter || position_ == poDesktopCenter) {
    TSize s = Backend().ScreenSize();
    left_ = (s.cx - width_) / 2;
    top_ = (s.cy - height_) / 2;
  }
  EnsureSurface();
  TRect screen = Rect(left_, top_, left_ + width_, top_ + height_);
  // The backend window is made once, titled with the application's Title when an Application
  // exists and with the form text otherwise.
  if (!backendId_) backendId_ = Backend().CreateWindow(Application ? Application->Title : text_, screen, WindowRole());
  Backend().MoveWindow(backendId_, screen);
  // The whole first frame is in the window before it appears: a new window never
  // shows its empty background while the display waits for our first paint.
  InvalidateExposed(this, ClientRect());
  PaintForm(this);
  // Any earlier marks are dropped because the whole client area is presented just below.
  dirty_ = TRect{};
  Backend().Present(backendId_, *surface_, ClientRect());
  Backend().ShowWindow(backendId_, true);
  windowShown_ = true;
  // A minimised state set while the form was hidden takes effect here, after the window is shown.
  if (windowState_ == wsMinimized) Backend().MinimizeWindow(backendId_);
}

void TCustomForm::HideWindowNow() {
  ReleaseCaptureOf(this);
  NoteControlGone(this);
  if (backendId_) Backend().ShowWindow(backendId_, false);
  windowShown_ = false;
  if (Application) Application->FormHidden(this);
}

bool TCustomForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TCustomForm::Close() {
  // Inside ShowModal, Close only sets mrCancel; the modal loop then runs CloseQuery and OnClose
  // itself.
  if (modalDepth_ > 0) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Closing the main form ends the application whatever OnClose chose, unless it chose caNone.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    Hide();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

TModalResult TCustomForm::ShowModal() {
  // Refuses a form that is visible, disabled or already modal.
  if (visible_ || !enabled_ || modalDepth_ > 0)
    throw EInvalidOperation("Cannot make a visible window modal");
  // self turns null if the form is destroyed during the loop, and every later step checks it
  // before touching members.
  TWeakRef<TCustomForm> self(this);
  // Every other window stops taking input while this one is up.
  TReturnFocus giveBack;
  // Only the forms disabled here are re-enabled later, through weak references, so forms freed in
  // the meantime are skipped.
  std::vector<TWeakRef<TCustomForm>> disabled;
  if (Application)
    for (TCustomForm* f : Application->Forms())
      if (f != this && f->visible_ && f->enabled_) {
        f->enabled_ = false;
        disabled.emplace_back(f);
      }
  SetCaptureControl(nullptr);
  TakeMouseAway();
  ++modalDepth_;
  modalResult_ = mrNone;
  TModalResult result = mrCancel;
  try {
    Show();
    if (Application && Application->OnModalShown) Application->OnModalShown(*this);
    while (self && Application) {
      if (Application->Terminated()) {
        modalResult_ = mrCancel;
        break;
      }
      // A set result must pass CloseQuery and OnClose; if either refuses, the result goes back to
      // mrNone and the loop carries on.
      if (modalResult_ != mrNone) {
        // The close handlers may refuse and keep the window up.
        TModalResult wanted = modalResult_;
        bool can = CloseQuery();
        TCloseAction action = caHide;
        if (can && OnClose) OnClose(this, action);
        if (self && can && action != caNone) {
          modalResult_ = wanted;
          break;
        }
        if (self) modalResult_ = mrNone;
        continue;
      }
      // On false the loop ends if the form is gone; otherwise the form is reported and mrCancel is
      // set, which the next pass treats as a close request.
      if (!Application->HandleMessageOrQuiesce()) {
        if (!self) break;
        Application->ReportUnanswered(*this);
        modalResult_ = mrCancel;
      }
    }
  } catch (...) {
    // The depth and the disabled forms are restored as on a normal exit, then the exception is
    // rethrown.
    if (self) {
      --modalDepth_;
      Hide();
    }
    for (auto& f : disabled)
      if (TCustomForm* p = f.get()) p->enabled_ = true;
    throw;
  }
  if (self) {
    result = modalResult_;
    --modalDepth_;
    Hide();
  }
  for (auto& f : disabled)
    if (TCustomForm* p = f.get()) p->enabled_ = true;
  return result;
}

void TCustomForm::BeginMove() { BeginFormMove(this); }

void TCustomForm::Release() {
  if (Application) Application->FormReleased(this);
}

void TCustomForm::SetActiveControl(TWinControl* c) {
  if (c) {
    if (plat::GetParentForm(c) != this) throw EInvalidOperation(SCannotFocus);
    for (const TControl* p = c; p && p != this; p = p->Parent())
      if (!p->Visible() || !p->Enabled()) throw EInvalidOperation(SCannotFocus);
  }
  FocusControl(c);
}

void TCustomForm::FocusControl(TWinControl* c) {
  // Focusing the form itself means no control has the focus.
  if (c == this) c = nullptr;
  TWinControl* old = activeControl_.get();
  if (old == c) return;
  TWeakRef<TWinControl> target(c);
  // Exits from the old control up to the common ancestor, then enters down to the new.
  activeControl_ = c;
  if (old && active_) old->Perform(WM_KILLFOCUS);
  std::vector<TWeakRef<TWinControl>> exits;
  // Moving from edit A to edit B in another panel of the same form exits A, then A's panel, and
  // enters B's panel, then B; a shared ancestor gets neither message.
  for (TWinControl* p = old; p && p != this && !(c && p->ContainsControl(c)); p = p->Parent())
    exits.emplace_back(p);
  for (auto& w : exits) {
    TWinControl* p = w.get();
    if (!p) continue;
    Application->Guard(p, [&] { p->Perform(CM_EXIT); });
    if (activeControl_.get() != target.get()) return;
  }
  if (activeControl_.get() != target.get()) return;  // a handler moved the focus on
  if (TWinControl* n = target.get()) {
    std::vector<TWinControl*> chain;
    for (TWinControl* p = n; p && p != this && !(old && p->ContainsControl(old)); p = p->Parent())
      chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      TWeakRef<TWinControl> pw(*it);
      Application->Guard(*it, [&] { (*it)->Perform(CM_ENTER); });
      if (!pw || activeControl_.get() != target.get()) return;
    }
    // Sent only while the form is active; otherwise Activate sends it later.
    if (active_) n->Perform(WM_SETFOCUS);
  }
}

void TCustomForm::Activate(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (on) {
    // With nothing focused, activation first focuses the control that FindNextControl returns for
    // a null start.
    if (!activeControl_.get()) {
      TWinControl* first = FindNextControl(nullptr, true, true, false);
      if (first) FocusControl(first);
    }
    if (TWinControl* a = activeControl_.get()) a->Perform(WM_SETFOCUS);
    if (OnActivate) OnActivate(this);
  } else {
    if (TWinControl* a = activeControl_.get()) a->Perform(WM_KILLFOCUS);
    if (OnDeactivate) OnDeactivate(this);
  }
}

bool TCustomForm::HandleDialogKey(uint16_t key, TShiftState shift) {
  TWinControl* active = activeControl_.get();
  switch (key) {
    case VK_TAB:
      SelectNext(active, !(shift & ssShift), true);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      // Arrows move among the focused control's siblings, and go unused when nothing is focused.
      if (active && active->Parent()) {
        active->Parent()->SelectNext(active, key == VK_RIGHT || key == VK_DOWN, false);
        return true;
      }
      return false;
    default: {
      // Other keys go as CM_DIALOGKEY through the base WndProc, past this class's override; a
      // non-zero Result means some control used the key.
      TMessage m{CM_DIALOGKEY, key, static_cast<LPARAM>(shift), 0};
      TWinControl::WndProc(m);
      return m.Result != 0;
    }
  }
}

bool TCustomForm::HandleDialogChar(char key) {
  TMessage m{CM_DIALOGCHAR, static_cast<unsigned char>(key), 0, 0};
  TWinControl::WndProc(m);
  return m.Result != 0;
}

void TCustomForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    // WM_CLOSE takes Close's path, so CloseQuery and OnClose can refuse it.
    case WM_CLOSE:
      Close();
      return;
    default:
      TCustomControl::WndProc(m);
  }
}

}  // namespace plat
