/*
 * Builds menu trees and shows a popup menu as a borderless list window run by a nested message
 * loop. TMenuItem keeps parent and child links both ways and unlinks itself on destruction;
 * TPopupMenu::Popup builds a TPopupList from its root item, places it on screen and waits until
 * the list is done, then clicks the chosen item. The list sizes itself from its visible items,
 * lays them out top to bottom with 8-pixel separators, and maps mouse and keys to a hot item; only
 * separators lack a row index in ItemAt.
 */
#include "platform/ui/Menus.h"

#include <algorithm>
#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Draw3D.h"
#include "platform/gfx/Text.h"
#include "platform/ui/StdDraw.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"

namespace plat {

namespace {
TWeakRef<TPopupList> g_activeList;

// Removes accelerator markers: "&File" gives "File", "&&" gives "&", and a trailing "&" is kept.
std::string StripAmp(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}
}  // namespace

TPopupList* ActivePopupList() { return g_activeList.get(); }

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  BeginDestroy();
  // Children are only detached, not deleted, so they no longer point at this item.
  for (TMenuItem* i : items_) i->parent_ = nullptr;
  if (parent_) parent_->Remove(this);
}

void TMenuItem::Add(TMenuItem* item) {
  // Adding an item to its own parent again does nothing; an item with another parent is moved, so
  // each item has at most one parent.
  if (!item || item->parent_ == this) return;
  if (item->parent_) item->parent_->Remove(item);
  items_.push_back(item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  // Removes every occurrence of the pointer.
  std::erase(items_, item);
  if (item && item->parent_ == this) item->parent_ = nullptr;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

// The root item is made with the menu as its owner and is never shown itself; only its children
// become rows.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) {}
TPopupMenu::~TPopupMenu() { BeginDestroy(); }

void TPopupMenu::Popup(int X, int Y) {
  if (OnPopup) OnPopup(this);
  TWeakRef<TPopupMenu> self(this);
  std::optional<TReturnFocus> giveBack(std::in_place);
  auto* list = new TPopupList(nullptr, items_);
  TWeakRef<TPopupList> lw(list);
  TSize screen = Backend().ScreenSize();
  int w = list->Width(), h = list->Height();
  // Pushed left to fit, and flipped above the point vertically: a 768-high screen, Y 700 and
  // height 100 give Y 600.
  if (X + w > screen.cx) X = std::max(0, screen.cx - w);
  if (Y + h > screen.cy) Y = std::max(0, Y - h);
  list->SetBounds(X, Y, w, h);
  // The previous list is restored afterwards, so nested popups each see their own active list.
  TWeakRef<TPopupList> previous = g_activeList;
  g_activeList = list;
  list->Show();
  if (Application->OnModalShown) Application->OnModalShown(*list);
  while (lw && !list->Done() && !Application->Terminated()) {
    if (!Application->HandleMessageOrQuiesce()) break;
  }
  g_activeList = previous;
  // Weak, so an item destroyed while the menu was open is not clicked.
  TWeakRef<TMenuItem> chosen;
  if (lw) {
    chosen = list->Chosen();
    delete list;
  }
  giveBack.reset();  // the item's handler runs in the window the menu came from
  if (TMenuItem* item = chosen.get())
    if (self) item->Click();
}

TPopupList::TPopupList(TComponent* AOwner, TMenuItem* items) : TCustomForm(AOwner), items_(items) {
  SetBorderStyle(bsNone);
  SetColor(clMenu);
  Font()->SetColor(clMenuText);
  int widest = 60;
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas* c = &scratch.Canvas();
  c->Font().Assign(Font());
  // Each row is its caption width plus 40, with 60 as the minimum.
  for (TMenuItem* i : VisibleItems()) widest = std::max(widest, c->TextWidth(StripAmp(i->Caption())) + 40);
  itemHeight_ = std::max(16, c->TextHeight("Ag") + 6);
  int h = 4;
  // A 2-pixel frame on each side: three 16-pixel items and one separator give 4 + 48 + 8 = 60.
  for (TMenuItem* i : VisibleItems()) h += i->IsLine() ? 8 : itemHeight_;
  width_ = widest;
  height_ = h;
}

std::vector<TMenuItem*> TPopupList::VisibleItems() const {
  std::vector<TMenuItem*> v;
  if (!items_) return v;
  for (int i = 0; i < items_->Count(); ++i)
    if (items_->Items(i)->Visible) v.push_back(items_->Items(i));
  return v;
}

int TPopupList::ItemAt(int y) const {
  int top = 2;
  auto items = VisibleItems();
  for (size_t i = 0; i < items.size(); ++i) {
    int h = items[i]->IsLine() ? 8 : itemHeight_;
    // Returns the index into VisibleItems, so callers must index that same list; separators and
    // points outside all rows give -1.
    if (y >= top && y < top + h) return items[i]->IsLine() ? -1 : static_cast<int>(i);
    top += h;
  }
  return -1;
}

bool TPopupList::Choose(const std::string& caption) {
  for (TMenuItem* i : VisibleItems())
    if (!i->IsLine() && i->Enabled && StripAmp(i->Caption()) == StripAmp(caption)) {
      chosen_ = i;
      done_ = true;
      return true;
    }
  return false;
}

void TPopupList::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush().SetColor(Color());
  c->FillRect(r);
  TRect frame = r;
  DrawEdge(c->Handle(), &frame, EDGE_RAISED, BF_RECT);
  int top = 2;
  auto items = VisibleItems();
  for (size_t i = 0; i < items.size(); ++i) {
    TMenuItem* it = items[i];
    if (it->IsLine()) {
      TRect l = Rect(2, top + 3, r.right - 2, top + 5);
      DrawEdge(c->Handle(), &l, EDGE_ETCHED, BF_TOP);
      top += 8;
      continue;
    }
    TRect ir = Rect(2, top, r.right - 2, top + itemHeight_);
    bool hot = static_cast<int>(i) == hot_ && it->Enabled;
    c->Brush().SetColor(hot ? clHighlight : Color());
    c->FillRect(ir);
    c->Brush().SetStyle(bsClear);
    c->Font().SetColor(!it->Enabled ? clGrayText : hot ? clHighlightText : clMenuText);
    c->Font().SetStyle(it->Default ? fsBold : 0);
    TRect tr = Rect(20, top, r.right - 4, top + itemHeight_);
    std::string text = it->Caption();
    // Without DT_NOPREFIX, "&" underlines the following letter.
    DrawText(ReadyDC(*c), text.c_str(), static_cast<int>(text.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (it->Checked) {
      c->Pen().SetColor(c->Font().Color());
      int cy = top + itemHeight_ / 2;
      c->MoveTo(7, cy);
      c->LineTo(9, cy + 2);
      // The check mark is drawn as two lines in the current text colour, so it greys with disabled
      // items.
      c->LineTo(14, cy - 3);
    }
    top += itemHeight_;
  }
}

void TPopupList::MouseMove(TShiftState Shift, int X, int Y) {
  // Leaving the window clears the hot row.
  int h = ClientRect().Contains(Point(X, Y)) ? ItemAt(Y) : -1;
  if (h != hot_) {
    hot_ = h;
    Invalidate();
  }
  TCustomForm::MouseMove(Shift, X, Y);
}

void TPopupList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A release outside the list leaves it open.
  if (!ClientRect().Contains(Point(X, Y))) return;
  int i = ItemAt(Y);
  auto items = VisibleItems();
  if (i >= 0 && items[static_cast<size_t>(i)]->Enabled) {
    chosen_ = items[static_cast<size_t>(i)];
    done_ = true;
  }
}

void TPopupList::KeyDown(uint16_t& Key, TShiftState Shift) {
  auto items = VisibleItems();
  int n = static_cast<int>(items.size());
  if (Key == VK_ESCAPE) {
    done_ = true;
  } else if ((Key == VK_DOWN || Key == VK_UP) && n > 0) {
    for (int k = 0; k < n; ++k) {
      // Wraps around and skips separators and disabled items, trying at most n rows; from no hot
      // row (-1), Down lands on row 0.
      hot_ = Key == VK_DOWN ? (hot_ + 1 + n) % n : (hot_ - 1 + n) % n;
      if (!items[static_cast<size_t>(hot_)]->IsLine() && items[static_cast<size_t>(hot_)]->Enabled) break;
    }
    Invalidate();
  } else if (Key == VK_RETURN && hot_ >= 0 && hot_ < n) {
    chosen_ = items[static_cast<size_t>(hot_)];
    done_ = true;
  }
}

}  // namespace plat
