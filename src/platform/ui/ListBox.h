/*
 * Declares a list box with single, multiple and extended selection, a combo box that opens its
 * items in a separate pop-up window, and that window. The list box's selection state lives in
 * protected fields that the painting, keyboard and mouse code share, and the combo's drop-down is
 * a modal TDropDownList whose Done and Picked the combo polls.
 */
#pragma once
// List boxes (single, multiple and extended selection) and the drop-down combo box.
#include <memory>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Strings.h"

namespace plat {

class TListBox : public TCustomControl {
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TStrings* Items() { return items_.get(); }
  void SetItems(const TStrings* v) { items_->Assign(v); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v);
  // With multi-select on, true means Shift extends a range and only Ctrl toggles; false makes
  // every click toggle.
  bool ExtendedSelect = true;
  bool Selected(int i) const;
  void SetSelected(int i, bool v);
  int SelCount() const;
  void ClearSelection();
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int v);
  int ItemHeight();
  // Zero or less makes ItemHeight recompute the height from the font.
  void SetItemHeight(int v) { itemHeight_ = v; UpdateBar(); Invalidate(); }
  bool Sorted() const { return items_->Sorted(); }
  void SetSorted(bool v) { items_->SetSorted(v); }
  // The item under a client point, -1 when none.
  int ItemAtPos(TPoint p, bool Existing) const;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; UpdateBar(); Invalidate(); }

 protected:
  // Asks the dialog to pass arrow keys and characters to the list instead of using them for
  // navigation.
  LRESULT GetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  // Exposes the list's own bar as its vertical scroll bar.
  TScrollBar* OwnVerticalBar() const override { return bar_; }
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void FontChanged() override;
  void ItemsChanged();
  TRect ItemArea() const;
  int VisibleRows() const;
  void UpdateBar();
  void MakeVisible(int i);
  // A user's choice: selects and reports OnClick.
  void UserSelect(int i, TShiftState Shift);

  std::unique_ptr<TStringList> items_;
  // Meaningful only in multi-select; single-select derives selection from itemIndex_ alone, though
  // SetItemIndex keeps these flags in step.
  std::vector<bool> selected_;
  int itemIndex_ = -1;
  // Fixed end of a Shift range; SetItemIndex and non-range user selections move it.
  int anchor_ = -1;
  // Kept within 0..Count minus VisibleRows by SetTopIndex and UpdateBar.
  int topIndex_ = 0;
  int itemHeight_ = 0;
  bool multiSelect_ = false;
  // Set by a left press, cleared by the first move without the left button; drag-selection works
  // only in between.
  bool selecting_ = false;
  TFormBorderStyle borderStyle_ = bsSingle;
  // A child control made in the constructor; null only before it runs, which UpdateBar checks.
  TScrollBar* bar_ = nullptr;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TCustomControl {
 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  TStrings* Items() { return items_.get(); }
  void SetItems(const TStrings* v) { items_->Assign(v); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle v) { style_ = v; Invalidate(); }
  // The most rows the drop-down shows at once.
  int DropDownCount = 8;
  bool DroppedDown() const;
  // Shows the list under the box and waits until an item is picked or the list is dismissed.
  void DropDown();
  void SetText(const std::string& v) override;
  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;

 protected:
  LRESULT GetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // A user's choice: the text follows, OnChange and OnClick.
  void UserSelect(int i);

 private:
  std::unique_ptr<TStringList> items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  // True while DropDown's loop runs; paints the button pressed and blocks a second drop-down.
  bool dropped_ = false;
};

// The window of a dropped-down combo box: a list; a pick or a press outside closes it.
class TDropDownList : public TCustomForm {
 public:
  TDropDownList(TComboBox* combo, int rows);
  TListBox* List() const { return list_; }
  bool Done() const { return done_; }
  int Picked() const { return picked_; }
  // Any index is stored as given; -1 closes the list without a selection.
  void Pick(int i) {
    picked_ = i;
    done_ = true;
  }
  void Dismiss() { done_ = true; }
  TWindowRole WindowRole() const override { return TWindowRole::Popup; }

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  TListBox* list_;
  bool done_ = false;
  // Stays -1 when the list is dismissed or closed without a pick.
  int picked_ = -1;
};

TDropDownList* ActiveDropDown();

}  // namespace plat
