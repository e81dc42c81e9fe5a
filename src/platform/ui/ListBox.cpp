/*
 * Implements the list box, the combo box and the combo's drop-down window. A list box keeps its
 * strings, a per-item selection vector for multi-select, the current item, an anchor for Shift
 * ranges and a top row synced with its own vertical scroll bar; UpdateBar recomputes the bar
 * whenever size, font, border or items change. User input goes through UserSelect, which fires
 * OnClick, while SetItemIndex changes state silently. TComboBox::DropDown opens a TDropDownList
 * holding a borderless list box and runs a nested message loop until the list reports a pick or a
 * dismissal.
 */
#include "platform/ui/ListBox.h"

#include <algorithm>
#include <optional>

#include "platform/gfx/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/StdDraw.h"

namespace plat {

namespace {
// Weak, so it reads as null once the drop-down window is destroyed; set only while DropDown's loop
// runs.
TWeakRef<TDropDownList> g_dropDown;
}

TDropDownList* ActiveDropDown() { return g_dropDown.get(); }

TListBox::TListBox(TComponent* AOwner) : TCustomControl(AOwner), items_(std::make_unique<TStringList>()) {
  SetUpAsField(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csOpaque, 121, 97);
  items_->OnChange = [this](TObject*) { ItemsChanged(); };
  // The bar is a child of the list box, and its OnChange scrolls the list; SetTopIndex syncs it
  // back.
  bar_ = new TScrollBar(this);
  bar_->SetKind(sbVertical);
  bar_->SetTabStop(false);
  bar_->SetVisible(false);
  bar_->SetParent(this);
  bar_->OnChange = [this](TObject*) { SetTopIndex(bar_->Position()); };
}

TListBox::~TListBox() {
  // The handler is cleared so that tearing down items_ after this body does not call ItemsChanged
  // on a half-destroyed control.
  BeginDestroy();
  items_->OnChange = nullptr;
}

int TListBox::ItemHeight() {
  // Computed on demand from the font: a 13-pixel line height gives 15. A value of zero or less
  // means "recompute", which FontChanged and SetItemHeight(0) rely on.
  if (itemHeight_ <= 0) itemHeight_ = std::max(1, FontLineHeight(Font()) + 2);
  return itemHeight_;
}

void TListBox::FontChanged() {
  itemHeight_ = 0;
  UpdateBar();
  TCustomControl::FontChanged();
}

TRect TListBox::ItemArea() const {
  TRect r = ClientRect();
  if (borderStyle_ == bsSingle) InflateRect(r, -2, -2);
  // The bar takes its width from the item area only while it is shown.
  if (bar_ && bar_->Visible()) r.right -= TScrollBar::kThickness;
  return r;
}

int TListBox::VisibleRows() const {
  int h = const_cast<TListBox*>(this)->ItemHeight();
  return std::max(1, ItemArea().Height() / h);
}

void TListBox::ItemsChanged() {
  // Resizing keeps the flags of indexes that still exist and adds new ones as unselected.
  selected_.resize(static_cast<size_t>(items_->Count()), false);
  if (itemIndex_ >= items_->Count()) itemIndex_ = items_->Count() - 1;
  if (items_->Count() == 0) itemIndex_ = -1;
  UpdateBar();
  Invalidate();
}

void TListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateBar();
}

void TListBox::UpdateBar() {
  // Also guards the constructor's calls that come before bar_ is made.
  if (!bar_ || Destroying()) return;
  TRect r = ClientRect();
  if (borderStyle_ == bsSingle) InflateRect(r, -2, -2);
  // Rows ignore the bar, which only narrows the area: a 93-pixel area and 15-pixel items give 6
  // rows; with 10 items the bar shows and maxTop is 4.
  int rows = std::max(1, r.Height() / ItemHeight());
  bool need = items_->Count() > rows;
  bar_->SetVisible(need);
  bar_->SetBounds(r.right - TScrollBar::kThickness, r.top, TScrollBar::kThickness, r.Height());
  int maxTop = std::max(0, items_->Count() - rows);
  if (topIndex_ > maxTop) topIndex_ = maxTop;
  bar_->SetParams(topIndex_, 0, std::max(0, maxTop));
  // A page click on the bar scrolls one screenful of rows.
  bar_->LargeChange = rows;
}

void TListBox::SetTopIndex(int v) {
  // Clamped so the last page stays full: 10 items and 6 rows allow tops 0 to 4.
  v = std::clamp(v, 0, std::max(0, items_->Count() - VisibleRows()));
  if (v == topIndex_) return;
  topIndex_ = v;
  // topIndex_ is already updated, so the bar's OnChange re-entering SetTopIndex returns at once.
  if (bar_->Position() != v) bar_->SetPosition(v);
  Invalidate();
}

void TListBox::MakeVisible(int i) {
  if (i < 0) return;
  if (i < topIndex_) SetTopIndex(i);
  else if (i >= topIndex_ + VisibleRows()) SetTopIndex(i - VisibleRows() + 1);
}

void TListBox::SetItemIndex(int v) {
  // Any out-of-range value, including any index into an empty list, becomes -1.
  if (v < -1 || v >= items_->Count()) v = -1;
  if (!multiSelect_) {
    // In multi-select the flags are left alone and only the current item and anchor move; no
    // OnClick is fired.
    std::fill(selected_.begin(), selected_.end(), false);
    if (v >= 0) selected_[static_cast<size_t>(v)] = true;
  }
  itemIndex_ = v;
  anchor_ = v;
  MakeVisible(v);
  Invalidate();
}

void TListBox::SetMultiSelect(bool v) {
  multiSelect_ = v;
  Invalidate();
}

bool TListBox::Selected(int i) const {
  // Bounds are checked in both modes and reported with the index, e.g. "List index out of bounds
  // (7)".
  if (i < 0 || i >= items_->Count()) throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
  return multiSelect_ ? selected_[static_cast<size_t>(i)] : i == itemIndex_;
}

void TListBox::SetSelected(int i, bool v) {
  if (i < 0 || i >= items_->Count()) throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
  if (!multiSelect_) {
    if (v)
      SetItemIndex(i);
    else if (itemIndex_ == i)
      SetItemIndex(-1);
    return;
  }
  selected_[static_cast<size_t>(i)] = v;
  Invalidate();
}

int TListBox::SelCount() const {
  // Single-select reports -1 rather than 0 or 1.
  if (!multiSelect_) return -1;
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TListBox::ClearSelection() {
  std::fill(selected_.begin(), selected_.end(), false);
  // In multi-select the current item stays as the focus row; only the flags are cleared.
  if (!multiSelect_) itemIndex_ = -1;
  Invalidate();
}

int TListBox::ItemAtPos(TPoint p, bool Existing) const {
  TRect a = ItemArea();
  if (!a.Contains(p)) return -1;
  // Top 3, a point 40 pixels into the area and 15-pixel rows give item 3 + 2 = 5.
  int i = topIndex_ + (p.y - a.top) / const_cast<TListBox*>(this)->ItemHeight();
  // Below the last item, Existing false reports Count, the slot after the end.
  if (i >= items_->Count()) return Existing ? -1 : items_->Count();
  return i;
}

void TListBox::UserSelect(int i, TShiftState Shift) {
  if (i < 0 || i >= items_->Count()) return;
  if (!multiSelect_) {
    bool changed = i != itemIndex_;
    SetItemIndex(i);
    if (changed) Click();
    return;
  }
  // Shift extends from the anchor without moving it; with Ctrl the range is added to the existing
  // flags instead of replacing them.
  if (ExtendedSelect && (Shift & ssShift) && anchor_ >= 0) {
    if (!(Shift & ssCtrl)) std::fill(selected_.begin(), selected_.end(), false);
    for (int k = std::min(anchor_, i); k <= std::max(anchor_, i); ++k) selected_[static_cast<size_t>(k)] = true;
  } else if (!ExtendedSelect || (Shift & ssCtrl)) {
    selected_[static_cast<size_t>(i)] = !selected_[static_cast<size_t>(i)];
    anchor_ = i;
  } else {
    std::fill(selected_.begin(), selected_.end(), false);
    selected_[static_cast<size_t>(i)] = true;
    anchor_ = i;
  }
  itemIndex_ = i;
  MakeVisible(i);
  Invalidate();
  // In multi-select OnClick fires on every choice, even one that leaves the flags as they were.
  Click();
}

void TListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  int n = items_->Count();
  if (n == 0) return;
  int i = itemIndex_;
  switch (Key) {
    // From no current item (-1), both Up and Down land on item 0.
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN: i = std::min(n - 1, i + 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = n - 1; break;
    case VK_PRIOR: i = std::max(0, i - VisibleRows()); break;
    case VK_NEXT: i = std::min(n - 1, i + VisibleRows()); break;
    case VK_SPACE:
      // Space toggles the current item as Ctrl+click would.
      if (multiSelect_ && itemIndex_ >= 0) UserSelect(itemIndex_, ssCtrl);
      return;
    default: return;
  }
  // Plain arrows in a non-extended multi-select list move only the focus row; Space then toggles
  // it.
  if (multiSelect_ && !(Shift & ssShift) && !ExtendedSelect) {
    itemIndex_ = i;
    MakeVisible(i);
    Invalidate();
    return;
  }
  // Only the Shift bit is passed on, so Ctrl+arrow moves and selects like a plain arrow.
  UserSelect(i, Shift & ssShift);
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // The focus moves before selecting, so OnClick handlers already see the list focused.
    if (CanFocus() && !Focused()) SetFocus();
    int i = ItemAtPos(Point(X, Y), true);
    clicked_ = false;  // OnClick reports a change of selection, not every press
    // The second press of a double-click leaves the selection from the first press as it is.
    if (i >= 0 && !(Shift & ssDouble)) UserSelect(i, Shift);
    selecting_ = true;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListBox::MouseMove(TShiftState Shift, int X, int Y) {
  if (selecting_ && (Shift & ssLeft) && !multiSelect_) {
    // Only Y is clamped, so dragging above or below the list selects the edge row while the button
    // stays down.
    int i = ItemAtPos(Point(X, std::clamp(Y, ItemArea().top, ItemArea().bottom - 1)), true);
    if (i >= 0 && i != itemIndex_) UserSelect(i, 0);
  } else if (!(Shift & ssLeft)) {
    selecting_ = false;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TListBox::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  DrawSunkenField(*c, r, borderStyle_ == bsSingle, Color());
  TRect a = ItemArea();
  c->Font().Assign(Font());
  int h = ItemHeight();
  bool focused = Focused();
  for (int i = topIndex_, y = a.top; i < items_->Count() && y < a.bottom; ++i, y += h) {
    // The last row is clipped to the area's bottom edge.
    TRect ir = Rect(a.left, y, a.right, std::min(a.bottom, y + h));
    bool sel = multiSelect_ ? selected_[static_cast<size_t>(i)] : i == itemIndex_;
    if (sel) {
      c->Brush().SetColor(clHighlight);
      c->Brush().SetStyle(bsSolid);
      c->FillRect(ir);
    }
    c->Font().SetColor(sel ? clHighlightText : (EnabledInTree() ? Font()->Color() : clGrayText));
    c->Brush().SetStyle(bsClear);
    const std::string& s = items_->Strings(i);
    TRect tr = Rect(ir.left + 2, ir.top, ir.right, ir.bottom);
    DrawText(ReadyDC(*c), s.c_str(), static_cast<int>(s.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The focus rectangle marks the current item, which in multi-select may be unselected.
    if (focused && i == itemIndex_) DrawFocusRect(*c, ir);
  }
}

// ---- TComboBox ----

TComboBox::TComboBox(TComponent* AOwner) : TCustomControl(AOwner), items_(std::make_unique<TStringList>()) {
  SetUpAsField(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csOpaque, 145, 21);
  items_->OnChange = [this](TObject*) {
    // Shrinking the list drops a current index past the end; text_ keeps the old text.
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    Invalidate();
  };
}

TComboBox::~TComboBox() {
  BeginDestroy();
  items_->OnChange = nullptr;
}

bool TComboBox::DroppedDown() const { return dropped_; }

void TComboBox::SetItemIndex(int v) {
  if (v < -1 || v >= items_->Count()) v = -1;
  itemIndex_ = v;
  text_ = v >= 0 ? items_->Strings(v) : std::string();
  Invalidate();
}

void TComboBox::SetText(const std::string& v) {
  int i = items_->IndexOf(v);
  // A drop-down-list combo rejects text that is not an item; other styles accept it and the index
  // becomes the matching item or -1.
  if (style_ == csDropDownList && i < 0) return;
  itemIndex_ = i;
  if (text_ != v) {
    text_ = v;
    Invalidate();
  }
}

void TComboBox::UserSelect(int i) {
  if (i < 0 || i >= items_->Count() || i == itemIndex_) return;
  SetItemIndex(i);
  // OnChange may destroy the combo, so Click runs only if it still exists.
  TWeakRef<TControl> self(this);
  if (OnChange) OnChange(this);
  if (self) Click();
}

void TComboBox::DropDown() {
  // Refusing a second drop-down stops a nested loop from starting while one is open.
  if (dropped_ || (items_->Count() == 0 && style_ == csDropDownList)) return;
  if (OnDropDown) OnDropDown(this);
  TWeakRef<TComboBox> self(this);
  // Clamped to 1..DropDownCount: 20 items show 8 rows, and an empty csDropDown list still shows 1.
  int rows = std::max(1, std::min(DropDownCount, items_->Count()));
  std::optional<TReturnFocus> giveBack(std::in_place);
  auto* list = new TDropDownList(this, rows);
  TWeakRef<TDropDownList> lw(list);
  // The list opens right below the box at its width, in screen coordinates.
  TPoint p = ClientToScreen(Point(0, height_));
  list->SetBounds(p.x, p.y, width_, list->Height());
  g_dropDown = list;
  dropped_ = true;
  Invalidate();
  list->Show();
  if (Application->OnModalShown) Application->OnModalShown(*list);
  // Either weak ref can go null while messages are handled, ending the loop.
  while (lw && self && !list->Done() && !Application->Terminated())
    if (!Application->HandleMessageOrQuiesce()) break;
  g_dropDown = nullptr;
  // The pick is read before the list is deleted; deleting a null pointer does nothing if the list
  // is already gone.
  int picked = lw ? list->Picked() : -1;
  delete lw.get();
  // Ended before UserSelect, in the same order as the popup menu, so the change handlers run after
  // the drop-down is gone.
  giveBack.reset();
  // If the combo was destroyed during the loop, none of its members may be touched.
  if (!self) return;
  dropped_ = false;
  Invalidate();
  if (picked >= 0) UserSelect(picked);
}

void TComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  int n = items_->Count();
  if (Key == VK_DOWN && (Shift & ssAlt)) {
    DropDown();
    return;
  }
  if (Key == VK_F4) {
    DropDown();
    return;
  }
  if (n == 0) return;
  // At the ends the index stays the same and UserSelect fires nothing; from -1 both Up and Down
  // pick item 0.
  if (Key == VK_DOWN) UserSelect(std::min(n - 1, itemIndex_ + 1));
  if (Key == VK_UP) UserSelect(std::max(0, itemIndex_ - 1));
  if (Key == VK_HOME) UserSelect(0);
  if (Key == VK_END) UserSelect(n - 1);
}

void TComboBox::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  // A letter picks the next item that starts with it.
  unsigned char u = static_cast<unsigned char>(Key);
  // Control characters below 32 do not search.
  if (u < 32) return;
  int n = items_->Count();
  for (int k = 1; k <= n; ++k) {
    // Search starts after the current item and wraps: with Apple, Banana, Avocado and Apple
    // current, "a" picks Avocado; from -1 it starts at item 0.
    int i = (itemIndex_ + k) % n;
    const std::string& s = items_->Strings(i);
    if (!s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == std::toupper(u)) {
      UserSelect(i);
      return;
    }
  }
}

void TComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWeakRef<TControl> self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // The inherited handler may raise OnMouseDown, which can destroy the combo.
  if (!self || Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  clicked_ = false;
  // Capture is released before the nested loop so the drop-down window can receive the mouse.
  SetCaptureControl(nullptr);
  DropDown();
}

void TComboBox::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  bool enabled = EnabledInTree();
  DrawSunkenField(*c, r, true, enabled ? Color() : clBtnFace);
  TRect btn = Rect(r.right - TScrollBar::kThickness, r.top, r.right, r.bottom);
  TRect face = btn;
  DrawButtonFace(*c, face, dropped_, false);
  DrawArrow(*c, btn, 3, enabled);
  TRect t = Rect(r.left + 1, r.top + 1, btn.left - 1, r.bottom - 1);
  bool focused = Focused();
  if (focused && style_ == csDropDownList) {
    c->Brush().SetColor(clHighlight);
    c->FillRect(t);
  }
  c->Font().Assign(Font());
  c->Font().SetColor(!enabled ? clGrayText : (focused && style_ == csDropDownList) ? clHighlightText : Font()->Color());
  c->Brush().SetStyle(bsClear);
  TRect tt = Rect(t.left + 2, t.top, t.right, t.bottom);
  DrawText(ReadyDC(*c), text_.c_str(), static_cast<int>(text_.size()), &tt, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (focused && style_ == csDropDownList) DrawFocusRect(*c, t);
}

TDropDownList::TDropDownList(TComboBox* combo, int rows) : TCustomForm(nullptr) {
  SetBorderStyle(bsNone);
  list_ = new TListBox(this);
  list_->SetParent(this);
  list_->SetFont(combo->Font());
  list_->SetBorderStyle(bsNone);
  list_->Items()->Assign(combo->Items());
  // Two extra pixels leave a one-pixel frame, painted in the form's clWindowFrame colour around
  // the inset list.
  int h = list_->ItemHeight() * rows + 2;
  SetBounds(0, 0, combo->Width(), h);
  list_->SetBounds(1, 1, combo->Width() - 2, h - 2);
  list_->SetItemIndex(combo->ItemIndex());
  SetColor(clWindowFrame);
  // Picking happens on mouse-up, so dragging through the list moves the selection and releasing
  // over an item picks it.
  list_->OnClick = nullptr;
  list_->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int X, int Y) {
    if (b != mbLeft) return;
    int i = list_->ItemAtPos(Point(X, Y), true);
    if (i >= 0) Pick(i);
  };
  list_->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
    // Enter with no current item picks -1, which closes the list without changing the combo.
    if (Key == VK_RETURN) Pick(list_->ItemIndex());
    if (Key == VK_ESCAPE) Dismiss();
  };
  FocusControl(list_);
}

void TDropDownList::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) Dismiss();
  // Handles the same keys as the list's OnKeyDown for when the form itself gets them.
  if (Key == VK_RETURN) Pick(list_->ItemIndex());
  TCustomForm::KeyDown(Key, Shift);
}

}  // namespace plat
