/*
 * Drives the application through the headless backend: mouse, wheel, key and character input
 * becomes backend events at form co-ordinates, and every injection is followed by Pump, so a
 * test's next line sees what the handlers did. The constructor hooks the application's modal-shown
 * event to log each modal window and hand it the oldest queued answer, and the destructor restores
 * the earlier hook. Advance moves the backend clock in steps that end at each timer's due time,
 * pumping after each step.
 */
#include "support/TestDriver.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Png.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/MouseRouter.h"
#include "platform/ui/TimerList.h"

namespace plat {

namespace {
// Depth-first: the component itself, then the components it owns, then a windowed control's
// children; the first match wins.
TComponent* FindIn(TComponent* root, const std::string& name) {
  if (SameText(root->Name(), name)) return root;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (TComponent* c = FindIn(root->Components(i), name)) return c;
  if (auto* w = dynamic_cast<TWinControl*>(root))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (TComponent* c = FindIn(w->Controls(i), name)) return c;
  return nullptr;
}

// Skips an invisible control with everything it contains and "|"-joins non-empty captions in tree
// order, so a form "Save?" with buttons "Yes" and "No" gives "Save?|Yes|No".
void Describe(const TControl* c, std::string& out) {
  if (!c->Visible()) return;
  if (!c->Caption().empty()) {
    if (!out.empty()) out += "|";
    out += c->Caption();
  }
  if (auto* w = dynamic_cast<const TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) Describe(w->Controls(i), out);
}
}  // namespace

TTestDriver::TTestDriver() : backend_(HeadlessBackend()) {
  if (!backend_) throw EInvalidOperation("the test driver needs KELVARO_HEADLESS=1");
  // Clears the router and terminated state that an earlier test may have left.
  ResetMouseRouter();
  Application->ClearTerminated();
  previousHook_ = Application->OnModalShown;
  Application->OnModalShown = [this](TCustomForm& f) {
    std::string line;
    if (auto* popup = dynamic_cast<TPopupList*>(&f)) {
      line = "menu";
      for (TMenuItem* i : popup->VisibleItems()) line += "|" + i->Caption();
    } else {
      Describe(&f, line);
    }
    log_.push_back(line);
    // Each modal takes at most one answer, oldest first; with the queue empty it is only logged.
    if (answers_.empty()) return;
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    TWeakRef<TCustomForm> w(&f);
    // Posted so the answer runs once the modal loop serves messages; the weak reference drops it
    // if the form is already destroyed by then.
    Application->PostCall([w, answer] {
      if (TCustomForm* form = w.get()) answer(*form);
    });
  };
}

TTestDriver::~TTestDriver() {
  Application->OnModalShown = previousHook_;
  ResetMouseRouter();
}

TComponent* TTestDriver::Find(const std::string& name) const {
  for (TCustomForm* f : Application->Forms())
    if (TComponent* c = FindIn(f, name)) return c;
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (TComponent* c = FindIn(Application->Components(i), name)) return c;
  return nullptr;
}

namespace {

// A mouse event at (X, Y) of Form's client area.
TInputEvent MouseEvent(TInputEvent::Kind Kind, TCustomForm& Form, int X, int Y, TMouseButton Button,
                       TShiftState Shift) {
  TInputEvent e;
  e.kind = Kind;
  e.window = Form.BackendId();
  e.x = X;
  e.y = Y;
  e.button = Button;
  e.shift = Shift;
  return e;
}

}  // namespace

void TTestDriver::Inject(TControl* c, TInputEvent::Kind kind, int x, int y, TMouseButton button,
                         TShiftState shift) {
  TCustomForm* form = GetParentForm(c);
  if (!form) throw EInvalidOperation("the control is on no form");
  // Control points become form-client points: x=5 on a control at form offset 40 is sent as 45.
  const TPoint off = c->FormOffset();
  backend_->Inject(MouseEvent(kind, *form, off.x + x, off.y + y, button, shift));
  Pump();
}

void TTestDriver::MouseMove(TControl* c, int x, int y, TShiftState shift) {
  Inject(c, TInputEvent::MouseMove, x, y, mbLeft, shift);
}
void TTestDriver::MouseDown(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
  Inject(c, TInputEvent::MouseDown, x, y, button, shift);
}
void TTestDriver::MouseUp(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
  Inject(c, TInputEvent::MouseUp, x, y, button, shift);
}

void TTestDriver::Wheel(TControl* c, int x, int y, int notches) {
  TCustomForm* form = GetParentForm(c);
  if (!form) throw EInvalidOperation("the control is on no form");
  const TPoint off = c->FormOffset();
  TInputEvent e = MouseEvent(TInputEvent::MouseWheel, *form, off.x + x, off.y + y, mbLeft, 0);
  // The turn travels in the key field, so -2 notches gives -2 * WHEEL_DELTA.
  e.key = notches * WHEEL_DELTA;
  backend_->Inject(e);
  Pump();
}

void TTestDriver::Click(TControl* c, TMouseButton button) { Click(c, c->Width() / 2, c->Height() / 2, button); }

void TTestDriver::Click(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
  TWeakRef<TControl> w(c);
  TCustomForm* form = GetParentForm(c);
  TWeakRef<TCustomForm> fw(form);
  // Form and offset are taken before any event, since a press handler may destroy the control.
  TPoint off = c->FormOffset();
  // The release goes to the same place of the form even if the control went away.
  auto send = [&](TInputEvent::Kind kind) {
    if (!fw) return;
    backend_->Inject(MouseEvent(kind, *form, off.x + x, off.y + y, button, shift));
    Pump();
  };
  send(TInputEvent::MouseMove);
  send(TInputEvent::MouseDown);
  send(TInputEvent::MouseUp);
}

void TTestDriver::DoubleClick(TControl* c) {
  Click(c);
  Click(c);
}

void TTestDriver::InjectKey(TInputEvent::Kind kind, int vk, TShiftState shift) {
  TInputEvent e;
  e.kind = kind;
  e.key = vk;
  e.shift = shift;
  backend_->Inject(e);
  Pump();
}

void TTestDriver::KeyDown(int vk, TShiftState shift) { InjectKey(TInputEvent::KeyDown, vk, shift); }
void TTestDriver::KeyUp(int vk, TShiftState shift) { InjectKey(TInputEvent::KeyUp, vk, shift); }

void TTestDriver::Key(int vk, TShiftState shift) {
  KeyDown(vk, shift);
  KeyUp(vk, shift);
}

void TTestDriver::Type(const std::string& text) {
  for (char ch : text) {
    TInputEvent e;
    e.kind = TInputEvent::Char;
    e.ch = ch;
    backend_->Inject(e);
    Pump();
  }
}

void TTestDriver::Pump() {
  // At most 100 rounds, so a self-reposting call or an always-due timer cannot hang a test; it
  // stops early once no input, due timer or posted call remains.
  for (int i = 0; i < 100; ++i) {
    Application->ProcessMessages();
    bool pending = backend_->HasInput() || TTimerList::NextDueIn(GetTickCount()) == 0;
    if (!pending && !Application->HasPosted()) break;
  }
}

void TTestDriver::Advance(uint32_t ms) {
  uint32_t left = ms;
  Pump();
  while (left > 0) {
    // With 250 ms to go and a timer due in 100, the clock moves 100 ms, the pump fires the timer,
    // and 150 remain.
    uint32_t step = std::min(left, TTimerList::NextDueIn(GetTickCount()));
    backend_->Advance(step);
    left -= step;
    Pump();
  }
}

void TTestDriver::AnswerNextModal(std::function<void(TCustomForm&)> answer) {
  answers_.push_back(std::move(answer));
}

void TTestDriver::AnswerNextModal(TModalResult result) {
  answers_.push_back([result](TCustomForm& f) { f.SetModalResult(result); });
}

void TTestDriver::ChooseNextMenuItem(const std::string& caption) {
  answers_.push_back([caption](TCustomForm& f) {
    // A non-popup form consumes this answer without effect; an unknown caption dismisses the popup
    // so its loop ends.
    if (auto* popup = dynamic_cast<TPopupList*>(&f))
      if (!popup->Choose(caption)) popup->Dismiss();
  });
}

bool TTestDriver::SavePng(TCustomForm* form, const std::string& path) {
  // Painted first so the surface is current; false when there is no surface or the write fails.
  form->PaintNow();
  TBitmap* s = form->Surface();
  return s && plat::SavePng(*s, path);
}

}  // namespace plat
