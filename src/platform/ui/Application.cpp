/*
 * Runs the event loop of the single global TApplication. Run shows the main form and calls
 * HandleMessageOrQuiesce until it stops; that call serves one unit of work in a fixed priority (a
 * posted message, then backend input, then repaint of invalid forms, then one due timer), and when
 * there is none it runs OnIdle, presents and waits. Handler calls go through Guard, so an
 * exception reaches OnException or a message box instead of unwinding the loop. Registered forms
 * live in forms_, and the active form gets keyboard events and the display focus. Released forms
 * are deleted at the start of the next message, not inside their own handler.
 */
#include "platform/ui/Application.h"

#include <cstdio>
#include <optional>

#include "platform/sys/Clock.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/MouseRouter.h"
#include "platform/ui/Painter.h"
#include "platform/ui/QuitSignals.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TimerList.h"

namespace plat {

// The free functions at the end of this file use this object directly.
TApplication* Application = new TApplication();

namespace {
// Only visible controls are walked: a hidden window and everything under it never counts as
// needing paint.
bool TreeHasInvalid(const TWinControl* w) {
  if (!w->Visible()) return false;
  if (w->HasInvalidArea()) return true;
  for (int i = 0; i < w->ControlCount(); ++i)
    if (auto* c = dynamic_cast<const TWinControl*>(w->Controls(i)))
      if (TreeHasInvalid(c)) return true;
  return false;
}

// Only digits and upper-case letters count, the codes key events use for those keys.
bool IsLetterOrDigit(int key) { return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'); }
}  // namespace

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

// Calling Backend() picks the backend now, so a missing display ends the program here rather than
// at the first window.
void TApplication::Initialize() {
  initialized_ = true;
  (void)Backend();
}

void TApplication::Run() {
  if (!initialized_) Initialize();
  std::optional<TQuitSignalScope> signals;
  if (Backend().IsHeadless()) signals.emplace();
  if (TCustomForm* f = mainForm_.get())
    if (!f->Visible()) Guard(f, [&] { f->Show(); });
  while (!terminated_) {
    // The loop also ends once the main form is gone, or when, headless, nothing more can arrive.
    if (!mainForm_) break;
    if (!HandleMessageOrQuiesce()) break;
  }
  // A final present, so the last drawing reaches the screen after the loop stops.
  PresentAll();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::ProcessMessages() {
  // Only what is pending now: a message that posts itself again waits for the next call.
  size_t budget = posted_.size();
  // E.g. 3 queued messages, one of which posts another: 3 are delivered, and the new one waits.
  while (budget > 0 && !posted_.empty()) {
    --budget;
    DeliverPosted();
  }
  TInputEvent e;
  while (Backend().PollInput(e)) DispatchInput(e);
  PaintPending();
  // Unlike ProcessMessage, which fires one timer per call, all due timers fire here.
  TTimerList::FireAllDue(GetTickCount());
  FreeReleased();
  PresentAll();
}

void TApplication::DiscardPendingClicks() {
  Backend().GatherInput();
  TInputEvent e;
  while (Backend().PollInput(e))
    if (e.kind != TInputEvent::MouseDown && e.kind != TInputEvent::MouseUp) DispatchInput(e);
}

void TApplication::DropSecondPressOfDoubleClick() { plat::DropSecondPressOfDoubleClick(); }

void TApplication::HandleMessage() { (void)HandleMessageOrQuiesce(); }

bool TApplication::HandleMessageOrQuiesce() {
  // OnIdle and the wait run only when ProcessMessage found nothing to do.
  if (ProcessMessage()) return true;
  if (OnIdle) Guard(this, [&] { OnIdle(this); });
  PresentAll();
  return Idle();
}

bool TApplication::ProcessMessage() {
  // Released forms are deleted before any message is served, after the handler that released them
  // has returned.
  FreeReleased();
  if (!posted_.empty()) {
    DeliverPosted();
    return true;
  }
  TInputEvent e;
  if (Backend().PollInput(e)) {
    DispatchInput(e);
    return true;
  }
  if (PaintPending()) return true;
  // At most one due timer per call, so input and posts can interleave between timers.
  return TTimerList::FireOneDue(GetTickCount());
}

bool TApplication::Idle() {
  // Headless, UINT32_MAX (no timer pending) ends the loop.
  uint32_t wait = TTimerList::NextDueIn(GetTickCount());
  if (Backend().IsHeadless()) {
    // Nothing but a timer can ever happen here: let the clock run to it.
    if (wait == UINT32_MAX) return false;
  }
  Backend().WaitInput(wait);
  return true;
}

void TApplication::ReportUnanswered(TCustomForm& f) {
  std::fprintf(stderr, "headless: modal window \"%s\" closed unanswered\n", f.Caption().c_str());
}

bool TApplication::DeliverPosted() {
  if (posted_.empty()) return false;
  // The message leaves the queue before it runs, so a handler that posts again or calls
  // ProcessMessages sees the queue without it.
  Posted p = std::move(posted_.front());
  posted_.pop_front();
  if (p.call) {
    Guard(this, p.call);
    return true;
  }
  // Messages are kept by handle and resolved only at delivery.
  TWinControl* target = FindControl(p.target);
  if (!target) return true;  // the window is gone; the message goes with it
  // A copy, so WndProc may write its result into it.
  TMessage m = p.msg;
  Guard(target, [&] { target->WndProc(m); });
  return true;
}

bool TApplication::PaintPending() {
  bool any = false;
  // Iterates a copy, because painting runs handlers that may create or destroy forms and so change
  // forms_.
  for (TCustomForm* f : std::vector<TCustomForm*>(forms_)) {
    if (!f->Visible() || !TreeHasInvalid(f)) continue;
    TWeakRef<TCustomForm> w(f);
    Guard(f, [&] {
      if (TCustomForm* live = w.get()) live->PaintNow();
    });
    any = true;
  }
  return any;
}

void TApplication::PresentAll() {
  for (TCustomForm* f : forms_) f->PresentDirty();
}

void TApplication::Post(HWND h, const TMessage& m) { posted_.push_back(Posted{h, m, nullptr}); }

void TApplication::PostCall(std::function<void()> fn) {
  // Calls carry handle 0; DeliverPosted tells them apart from messages by their non-empty call.
  posted_.push_back(Posted{0, TMessage{CM_INVOKE, 0, 0, 0}, std::move(fn)});
}

// EAbort ends the handler with no report; other standard exceptions and unknown throws go to
// HandleException with the sender.
void TApplication::Guard(TObject* Sender, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EAbort&) {
    // Silent by design.
  } catch (const std::exception& e) {
    HandleException(Sender, e);
  } catch (...) {
    HandleException(Sender, Exception("Unknown exception"));
  }
}

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
  if (OnException) {
    try {
      OnException(Sender, E);
    } catch (const std::exception& inner) {
      std::fprintf(stderr, "exception in exception handler: %s\n", inner.what());
    }
    return;
  }
  ShowException(E);
}

void TApplication::ShowException(const std::exception& E) {
  // An exception reported while the box is still showing is only printed to stderr, so reports
  // cannot stack up.
  if (showingException_) {
    std::fprintf(stderr, "%s\n", E.what());
    return;
  }
  showingException_ = true;
  std::string text = E.what();
  // E.g. "File not found" becomes "File not found."; empty text stays empty.
  if (!text.empty() && text.back() != '.') text += '.';
  try {
    MessageBox(text, Title, MB_OK | MB_ICONSTOP);
  } catch (const std::exception& inner) {
    std::fprintf(stderr, "%s\n", inner.what());
  }
  showingException_ = false;
}

void TApplication::Minimize() {
  minimized_ = true;
  for (TCustomForm* f : forms_)
    if (f->Visible() && f->BackendId()) Backend().MinimizeWindow(f->BackendId());
}

void TApplication::Restore() {
  minimized_ = false;
  for (TCustomForm* f : forms_)
    if (f->Visible() && f->BackendId()) Backend().ShowWindow(f->BackendId(), true);
}

void TApplication::RegisterForm(TCustomForm* f) { forms_.push_back(f); }

void TApplication::UnregisterForm(TCustomForm* f) {
  std::erase(forms_, f);
  if (activeForm_.get() == f) activeForm_ = nullptr;
}

TCustomForm* TApplication::FormOfWindow(int id) const {
  if (id == 0) return nullptr;
  for (TCustomForm* f : forms_)
    if (f->BackendId() == id) return f;
  return nullptr;
}

void TApplication::SetActive(bool on) {
  // Repeated calls with the same state do nothing, so OnActivate and OnDeactivate fire once per
  // change.
  if (active_ == on) return;
  active_ = on;
  if (TCustomForm* f = activeForm_.get()) f->Activate(on);
  if (on && OnActivate) Guard(this, [&] { OnActivate(this); });
  if (!on && OnDeactivate) Guard(this, [&] { OnDeactivate(this); });
}

void TApplication::SetActiveForm(TCustomForm* f) {
  // Headless, no display sends activation, so the first form made active turns the application
  // active.
  if (!active_ && Backend().IsHeadless()) active_ = true;
  TCustomForm* old = activeForm_.get();
  if (old == f) {
    // Same form again: it is only reactivated when it is not already active.
    if (f && active_ && !f->Active()) f->Activate(true);
  } else {
    if (old) old->Activate(false);
    activeForm_ = f;
    if (f && active_) f->Activate(true);
  }
  // Activate may run handlers that make another form active; the keyboard goes to f only if it is
  // still the active one.
  if (f && activeForm_.get() == f) HandKeyboardTo(f);
}

void TApplication::HandKeyboardTo(TCustomForm* f) {
  // The display must send the keys to the window that takes them: after another
  // window went away it may send them nowhere. The keyboard is the user's,
  // though: while he works in another program, none of our windows takes it.
  if (!active_) return;
  if (f->windowShown_ && f->backendId_ && Backend().FocusedWindow() != f->backendId_)
    Backend().FocusWindow(f->backendId_);
}

void TApplication::FormHidden(TCustomForm* f) {
  if (activeForm_.get() != f) {
    // A window that never took the keyboard may still have had the display's
    // focus (a window manager gives it to windows it maps), and taken it along.
    if (TCustomForm* a = activeForm_.get()) HandKeyboardTo(a);
    return;
  }
  // Deactivated and cleared first, so SetActiveForm below sees no old form.
  f->Activate(false);
  activeForm_ = nullptr;
  // The last shown window that still takes input gets the keyboard.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if (*it != f && (*it)->Visible() && (*it)->Enabled()) {
      // The newest visible, enabled form wins, so a disabled form behind a modal one is skipped;
      // if none qualifies, no form is active.
      SetActiveForm(*it);
      return;
    }
}

void TApplication::FormReleased(TCustomForm* f) {
  // Deletion waits for FreeReleased; the weak reference makes a form destroyed meanwhile read as
  // null.
  released_.emplace_back(f);
  f->Hide();
}

void TApplication::FreeReleased() {
  if (released_.empty()) return;
  // The list is moved out first, so a form released while these are deleted is queued for the next
  // round instead of joining this list.
  auto list = std::move(released_);
  released_.clear();
  for (auto& w : list) delete w.get();
}

void TApplication::DispatchInput(const TInputEvent& e) {
  // Mouse and window events go to the form with the event's window id; keyboard events go to the
  // active form instead.
  TCustomForm* form = FormOfWindow(e.window);
  switch (e.kind) {
    case TInputEvent::MouseMove:
    case TInputEvent::MouseDown:
    case TInputEvent::MouseUp:
    case TInputEvent::MouseWheel:
      if (form) Guard(form, [&] { RouteMouse(form, e); });
      return;
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
    case TInputEvent::Char: {
      TCustomForm* f = activeForm_.get();
      // Keys are dropped while the active form is hidden or disabled.
      if (!f || !f->Visible() || !f->Enabled()) return;
      // fw and tw detect a form or control destroyed by an earlier step, so no later step touches
      // it.
      TWeakRef<TCustomForm> fw(f);
      Guard(f, [&] {
        TWinControl* target = f->ActiveControl();
        if (!target) target = f;
        TWeakRef<TWinControl> tw(target);
        if (e.kind == TInputEvent::KeyDown) {
          uint16_t key = static_cast<uint16_t>(e.key);
          if ((e.shift & ssAlt) && IsLetterOrDigit(key)) {
            // Alt with a letter or digit is first offered as a dialog accelerator; if taken, the
            // key goes no further.
            if (f->HandleDialogChar(static_cast<char>(key))) return;
          }
          // A control keeps the navigation keys it asks for, each by its own
          // flag (a memo that wants Return still lets Tab move on); Ctrl+Tab
          // moves on from any control.
          LRESULT mask = 0;
          if (key == VK_TAB) mask = DLGC_WANTTAB;
          if (key >= VK_LEFT && key <= VK_DOWN) mask = DLGC_WANTARROWS;
          if (key == VK_RETURN || key == VK_ESCAPE) mask = DLGC_WANTALLKEYS;
          const bool forced = key == VK_TAB && (e.shift & ssCtrl);
          // E.g. Tab in a control without DLGC_WANTTAB goes to HandleDialogKey; Ctrl+Tab goes
          // there even from a control that wants tabs; Return reaches the control when it wants
          // all keys or the form does not handle it.
          if (mask && (forced || !(target->Perform(WM_GETDLGCODE) & mask)) &&
              f->HandleDialogKey(key, e.shift))
            return;
          if (!fw || !tw) return;
          if (f->KeyPreview && target != f) {
            // With KeyPreview the form sees the key first and may change it; a result of 0
            // swallows it.
            key = static_cast<uint16_t>(f->Perform(WM_KEYDOWN, key, static_cast<LPARAM>(e.shift)));
            if (key == 0 || !tw) return;
          }
          target->Perform(WM_KEYDOWN, key, static_cast<LPARAM>(e.shift));
        } else if (e.kind == TInputEvent::KeyUp) {
          uint16_t key = static_cast<uint16_t>(e.key);
          if (f->KeyPreview && target != f) {
            key = static_cast<uint16_t>(f->Perform(WM_KEYUP, key, static_cast<LPARAM>(e.shift)));
            if (key == 0 || !tw) return;
          }
          target->Perform(WM_KEYUP, key, static_cast<LPARAM>(e.shift));
        } else {
          char ch = e.ch;
          // Characters are offered to dialog handling unless the control asks for all characters.
          if (!(target->Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) && f->HandleDialogChar(ch))
            return;
          if (!fw || !tw) return;
          if (f->KeyPreview && target != f) {
            ch = static_cast<char>(f->Perform(WM_CHAR, static_cast<unsigned char>(ch)));
            if (ch == 0 || !tw) return;
          }
          target->Perform(WM_CHAR, static_cast<unsigned char>(ch));
        }
      });
      return;
    }
    case TInputEvent::AppActivate:
      SetActive(true);
      // A disabled form, such as one behind a modal window, does not become active from an
      // activation on it.
      if (form && form->Enabled()) SetActiveForm(form);
      return;
    case TInputEvent::AppDeactivate:
      // Focus may only be moving between our own windows; decide once that settles.
      PostCall([this] {
        // A focused window of ours means focus only moved between our windows, so the application
        // stays active.
        if (!Backend().IsHeadless() && Backend().AnyWindowFocused()) return;
        SetActive(false);
        // The user went to another program: an open menu or drop-down list
        // closes, as it would on a click beside it.
        if (TPopupList* list = ActivePopupList()) list->Dismiss();
        if (TDropDownList* drop = ActiveDropDown()) drop->Dismiss();
      });
      return;
    case TInputEvent::Expose:
      if (form) {
        // The whole client area is marked and presented at once rather than waiting for
        // PresentAll.
        form->MarkDirty(form->ClientRect());
        form->PresentDirty();
      }
      return;
    case TInputEvent::CloseRequest:
      if (form) Guard(form, [&] { form->Close(); });
      return;
    case TInputEvent::QuitRequest:
      Guard(this, [&] {
        if (OnQuitRequest)
          OnQuitRequest(this);
        else if (TCustomForm* main = mainForm_.get())
          main->Close();
        else
          Terminate();
      });
      return;
  }
}

// Records the form that is active when the scope begins.
TReturnFocus::TReturnFocus() : opener_(Application ? Application->ActiveForm() : nullptr) {}

TReturnFocus::~TReturnFocus() {
  TCustomForm* f = opener_.get();
  // An opener that is itself behind a modal window waits for that one's turn.
  if (!Application || !f || !f->Visible() || !f->Enabled()) return;
  Application->Guard(f, [&] {
    // Read again inside Guard, so a form destroyed meanwhile is skipped.
    if (TCustomForm* live = opener_.get()) Application->SetActiveForm(live);
  });
}

bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // An unknown handle fails at once; a known one may still vanish before delivery, and
  // DeliverPosted then drops the message.
  if (!FindControl(hWnd)) return false;
  Application->Post(hWnd, TMessage{Msg, wParam, lParam, 0});
  return true;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* c = FindControl(hWnd);
  // Sent messages run at once in the target; an unknown handle gives 0.
  return c ? c->Perform(Msg, wParam, lParam) : 0;
}

bool ScrollWindow(HWND hWnd, int XAmount, int YAmount, const TRect* Rect, const TRect* ClipRect) {
  TWinControl* c = FindControl(hWnd);
  if (!c) return false;
  TRect area = Rect ? *Rect : c->ClientRect();
  if (ClipRect) {
    TRect out;
    // Rect and ClipRect do not overlap: nothing scrolls, and the call still reports success.
    if (!IntersectRect(out, area, *ClipRect)) return true;
    area = out;
  }
  // Children move only when the whole client area scrolls.
  ScrollControlArea(c, XAmount, YAmount, Rect ? &area : (ClipRect ? &area : nullptr));
  return true;
}

bool InvalidateRect(HWND hWnd, const TRect* Rect, bool) {
  TWinControl* c = FindControl(hWnd);
  if (!c) return false;
  // A null Rect invalidates the whole client area.
  c->InvalidateArea(Rect ? *Rect : c->ClientRect());
  return true;
}

bool UpdateWindow(HWND hWnd) {
  TWinControl* c = FindControl(hWnd);
  if (!c) return false;
  c->Update();
  return true;
}

HWND GetFocus() {
  TCustomForm* f = Application->ActiveForm();
  if (!f) return 0;
  TWinControl* a = f->ActiveControl();
  // The focused handle is the active control of the active form, or the form itself when it has no
  // active control.
  return a ? a->Handle() : f->Handle();
}

HWND SetFocus(HWND hWnd) {
  HWND old = GetFocus();
  if (TWinControl* c = FindControl(hWnd)) {
    if (TCustomForm* f = GetParentForm(c)) {
      Application->SetActiveForm(f);
      // Focus moves only for a control on a form; the previous focus is returned either way.
      f->FocusControl(c);
    }
  }
  return old;
}

HWND GetCapture() {
  TControl* c = GetCaptureControl();
  while (c && !c->IsWindowed()) c = c->Parent();
  return c ? static_cast<TWinControl*>(c)->Handle() : 0;
}

HWND SetCapture(HWND hWnd) {
  HWND old = GetCapture();
  if (TWinControl* c = FindControl(hWnd)) SetCaptureControl(c);
  return old;
}

bool ReleaseCapture() {
  SetCaptureControl(nullptr);
  return true;
}

}  // namespace plat
