/*
 * Gives windowed controls a handle, a child list and a tab order. It lays children out by
 * alignment, collects invalid areas for painting and routes messages. Each control registers its
 * counter-made handle in a process-wide table that FindControl reads. Children live in controls_
 * in z-order, and the windowed ones also live in tabList_ in tab order. Removing a child from the
 * tree moves the form's focus and the mouse capture out of it first.
 */
#include "platform/ui/WinControl.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "platform/gfx/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Painter.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/MouseRouter.h"

namespace plat {

namespace {
std::unordered_map<HWND, TWinControl*>& HandleTable() {
  static std::unordered_map<HWND, TWinControl*> table;
  return table;
}
// Each control takes the next counter value as its handle.
HWND g_nextHandle = 0x100;
}  // namespace

TWinControl* FindControl(HWND h) {
  auto& t = HandleTable();
  auto it = t.find(h);
  return it == t.end() ? nullptr : it->second;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  handle_ = g_nextHandle++;
  HandleTable()[handle_] = this;
}

// Each branch must shrink controls_: deleting a windowed child ends with its own
// parent_->RemoveControl call, and RemoveControl erases an owned one directly.
TWinControl::~TWinControl() {
  BeginDestroy();
  HandleTable().erase(handle_);
  // Children that nobody owns go with their parent; owned ones leave the tree.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    if (c->Owner() == nullptr) {
      delete c;
    } else {
      RemoveControl(c);
    }
  }
  // Leaves its own parent last, once its children are gone.
  if (parent_) parent_->RemoveControl(this);
}

void TWinControl::InsertControl(TControl* c) {
  // Ignores null and a child that is already here.
  if (!c || c->parent_ == this) return;
  c->parent_ = this;
  controls_.push_back(c);
  // Only windowed children join the tab order, appended last.
  if (auto* w = dynamic_cast<TWinControl*>(c)) tabList_.push_back(w);
  c->ParentColorChanged();
  c->ParentFontChanged();
  if (c->align_ != alNone) Realign();
  // A window that joins shows nothing yet of its own: it paints itself whole.
  if (c->visible_) InvalidateExposed(this, c->BoundsRect());
}

void TWinControl::RemoveControl(TControl* c) {
  // Searched from the end: children freed last-made first leave in constant time.
  if (std::find(controls_.rbegin(), controls_.rend(), c) == controls_.rend()) return;
  // Repaints the area the child covered before it leaves.
  if (c->visible_) InvalidateExposed(this, c->BoundsRect());
  // The focus and the capture do not stay inside a control that leaves the tree.
  if (TCustomForm* form = plat::GetParentForm(this)) {
    TWinControl* active = form->ActiveControl();
    // Walks up from the active control, so focus also moves when c is a container of it.
    for (TControl* p = active; p; p = p->parent_)
      if (p == c) {
        // A control on its way out gets no exit event; a live one leaving the tree does.
        if (c->Destroying() || form->Destroying())
          form->DropFocus();
        else
          form->FocusControl(nullptr);
        break;
      }
  }
  ReleaseCaptureOf(c);
  NoteControlGone(c);
  // Found again: the exit handlers above may have changed the children.
  if (auto at = std::find(controls_.rbegin(), controls_.rend(), c); at != controls_.rend())
    controls_.erase(std::next(at).base());
  if (auto tab = std::find(tabList_.rbegin(), tabList_.rend(), c); tab != tabList_.rend())
    tabList_.erase(std::next(tab).base());
  c->parent_ = nullptr;
  if (c->align_ != alNone) Realign();
}

bool TWinControl::ContainsControl(const TControl* c) const {
  // Also true when c is this control; false for null.
  for (const TControl* p = c; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool AllowDisabled, bool AllowWinControls) const {
  // Windowed children lie above graphic ones; within each kind the last is on top.
  if (AllowWinControls)
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      if (c->IsWindowed() && c->visible_ && (AllowDisabled || c->enabled_) &&
          c->BoundsRect().Contains(p))
        return c;
    }
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->IsWindowed() && c->visible_ && (AllowDisabled || c->enabled_) &&
        c->BoundsRect().Contains(p))
      return c;
  }
  return nullptr;
}

void TWinControl::EnableAlign() {
  // Never goes below 0; the last enable runs a realign deferred while disabled.
  if (alignLevel_ > 0) --alignLevel_;
  if (alignLevel_ == 0 && alignPending_) Realign();
}

void TWinControl::Realign() {
  if (alignLevel_ > 0) {
    alignPending_ = true;
    return;
  }
  alignPending_ = false;
  TRect r = ClientRect();
  AdjustClientRect(r);
  // Raised so that realign requests made on this control while its children are placed do not
  // recurse.
  ++alignLevel_;
  AlignControls(nullptr, r);
  --alignLevel_;
  if (alignPending_) {
    alignPending_ = false;
  }
}

// Each placed child takes its space from r. In a client of 200x100, a top child of height 20 sits
// at 0,0,200,20 and leaves r.top at 20. A bottom child of height 10 sits at y 90, and a client
// child then gets 200x70. The child's own size is read back after SetBounds, in case it kept
// another size.
void TWinControl::DoAlign(TAlign kind, TRect& r) {
  for (TControl* c : controls_) {
    if (c->align_ != kind || !c->visible_) continue;
    int w = c->width_, h = c->height_;
    switch (kind) {
      case alTop:
        c->SetBounds(r.left, r.top, r.Width(), h);
        r.top += c->height_;
        break;
      case alBottom:
        c->SetBounds(r.left, r.bottom - h, r.Width(), h);
        r.bottom -= c->height_;
        break;
      case alLeft:
        c->SetBounds(r.left, r.top, w, r.Height());
        r.left += c->width_;
        break;
      case alRight:
        c->SetBounds(r.right - w, r.top, w, r.Height());
        r.right -= c->width_;
        break;
      case alClient:
        c->SetBounds(r.left, r.top, r.Width(), r.Height());
        break;
      default:
        break;
    }
  }
}

void TWinControl::AlignControls(TControl*, TRect& r) {
  // Each kind in turn, the controls of a kind in their stored order.
  DoAlign(alTop, r);
  DoAlign(alBottom, r);
  DoAlign(alLeft, r);
  DoAlign(alRight, r);
  DoAlign(alClient, r);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int ow = width_, oh = height_;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A pure move neither realigns nor repaints; WM_SIZE carries the new client size.
  if (ow != width_ || oh != height_) {
    Realign();
    Invalidate();
    Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
  }
}

int TWinControl::TabOrder() const {
  if (!parent_) return 0;
  auto& v = parent_->tabList_;
  auto it = std::find(v.begin(), v.end(), this);
  // -1 when this control is not in its parent's tab list.
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TWinControl::SetTabOrder(int v) {
  if (!parent_) return;
  auto& list = parent_->tabList_;
  std::erase(list, this);
  if (v < 0) v = 0;
  // Clamped into range: with three others in the list, 10 places it last at index 3.
  if (v > static_cast<int>(list.size())) v = static_cast<int>(list.size());
  list.insert(list.begin() + v, this);
}

bool TWinControl::Focused() const {
  TCustomForm* f = plat::GetParentForm(this);
  // Also requires the form itself to be active.
  return f && f->ActiveControl() == this && f->Active();
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_ || !c->enabled_) return false;
    // The nearest form ends the walk; a control outside any form cannot be focused.
    if (dynamic_cast<const TCustomForm*>(c)) return true;
  }
  return false;
}

void TWinControl::SetFocus() {
  TCustomForm* form = plat::GetParentForm(this);
  if (!form) return;
  // Unlike CanFocus, the form's own visibility is not checked here.
  for (const TControl* c = this; c && c != form; c = c->parent_)
    if (!c->visible_ || !c->enabled_) throw EInvalidOperation(SCannotFocus);
  if (form == this) {
    // Focusing the form refocuses its current active control.
    form->FocusControl(form->ActiveControl());
    return;
  }
  form->FocusControl(this);
}

// Depth-first with each container before its children: A holding B and C, then D, gives A, B, C,
// D.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : tabList_) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* cur, bool forward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)] == cur) start = i;
  // An unknown cur starts at the end going forward, so list[0] is tried first, or at 0 going back,
  // so the last is tried first.
  if (start < 0) start = forward ? n - 1 : 0;
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = forward ? (i + 1) % n : (i - 1 + n) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c == cur) break;
    if ((!checkTabStop || c->tabStop_) && (!checkParent || c->parent_ == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* cur, bool forward, bool checkTabStop) {
  // Without the tab-stop check, only direct children qualify.
  TWinControl* next = FindNextControl(cur, forward, checkTabStop, !checkTabStop);
  if (next) next->SetFocus();
}

void TWinControl::ScrollBy(int dx, int dy) { ScrollControlArea(this, dx, dy, nullptr); }

void TWinControl::MoveChildrenBy(int dx, int dy) {
  for (TControl* c : controls_) {
    // Changes stored positions only, with no repaint or realign.
    c->left_ += dx;
    c->top_ += dy;
  }
}

void TWinControl::InvalidateArea(const TRect& r) {
  TRect c;
  if (!IntersectRect(c, r, ClientRect())) return;
  for (TRect& e : invalid_) {
    TRect u, dummy;
    // Merges into the first rectangle that overlaps, or that has the same left and right and
    // touches above or below: 0,0,100,10 and 0,10,100,20 become 0,0,100,20.
    if (IntersectRect(dummy, e, c) || (e.left == c.left && e.right == c.right &&
                                       (e.bottom == c.top || c.bottom == e.top))) {
      UnionRect(u, e, c);
      e = u;
      return;
    }
  }
  invalid_.push_back(c);
  // Past 16 pieces the list becomes a single bounding rectangle.
  if (invalid_.size() > 16) {
    TRect b = InvalidBounds();
    invalid_.assign(1, b);
  }
}

TRect TWinControl::InvalidBounds() const {
  TRect b{};
  for (const TRect& e : invalid_) {
    TRect u;
    if (b.IsEmpty())
      b = e;
    else if (UnionRect(u, b, e))
      b = u;
  }
  return b;
}

void TWinControl::Invalidate() { InvalidateArea(ClientRect()); }

void TWinControl::Update() {
  // Paints the whole parent form at once, not only this control.
  if (TCustomForm* f = plat::GetParentForm(this)) f->PaintNow();
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::VisibleChanged() {
  if (!visible_) {
    if (TCustomForm* form = plat::GetParentForm(this)) {
      TWinControl* active = form->ActiveControl();
      // Hiding a container moves the focus out of it, except when the container is the form.
      if (active && ContainsControl(active) && form != this) form->FocusControl(nullptr);
    }
  }
}

namespace {
void InvalidateInside(TWinControl* w) {
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls(i);
    c->Invalidate();
    if (auto* cw = dynamic_cast<TWinControl*>(c)) InvalidateInside(cw);
  }
}
}  // namespace

void TWinControl::EnabledChanged() {
  Invalidate();
  if (!enabled_) {
    if (TCustomForm* form = plat::GetParentForm(this)) {
      TWinControl* active = form->ActiveControl();
      if (active && ContainsControl(active) && form != this) form->FocusControl(nullptr);
    }
  }
  // Every control inside is drawn anew, however deep: none may keep the look
  // of the state before.
  InvalidateInside(this);
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // Iterates a copy because the notified children may change controls_.
  for (TControl* c : std::vector<TControl*>(controls_)) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : std::vector<TControl*>(controls_)) c->ParentColorChanged();
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      m.Result = GetDlgCode();
      return;
    case WM_ERASEBKGND:
      if (m.WParam && !(ControlStyle & csOpaque)) {
        TCanvas canvas;
        canvas.SetHandle(reinterpret_cast<HDC>(m.WParam));
        EraseBackground(&canvas);
        // Detached before the canvas goes out of scope, so it no longer refers to the borrowed
        // context.
        canvas.SetHandle(nullptr);
      }
      m.Result = 1;
      return;
    case WM_SETFOCUS:
      FocusChanged(true);
      return;
    case WM_KILLFOCUS:
      FocusChanged(false);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    case WM_KEYDOWN: {
      uint16_t key = static_cast<uint16_t>(m.WParam);
      KeyDown(key, static_cast<TShiftState>(m.LParam));
      // Returns the key as the handler left it; 0 when the handler cleared it.
      m.Result = key;
      return;
    }
    case WM_KEYUP: {
      uint16_t key = static_cast<uint16_t>(m.WParam);
      KeyUp(key, static_cast<TShiftState>(m.LParam));
      m.Result = key;
      return;
    }
    case WM_CHAR: {
      char ch = static_cast<char>(m.WParam);
      KeyPress(ch);
      m.Result = static_cast<unsigned char>(ch);
      return;
    }
    case WM_MOUSEWHEEL:
      // A control with a vertical bar of its own scrolls by it; any other
      // passes the wheel on to its container.
      if (TScrollBar* bar = OwnVerticalBar(); bar && bar->Visible() && bar->EnabledInTree()) {
        bar->WndProc(m);
        return;
      }
      // Climbs the parent chain until a control with a usable bar takes the wheel; the top control
      // drops it.
      if (parent_) parent_->WndProc(m);
      return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      // Offered to every child in turn until one takes it.
      for (TControl* c : std::vector<TControl*>(controls_)) {
        if (!c->visible_) continue;
        c->WndProc(m);
        // A nonzero result marks the key as taken and ends the offer.
        if (m.Result) return;
      }
      return;
    default:
      TControl::WndProc(m);
  }
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::PaintWindow(TCanvas*) {}

}  // namespace plat
