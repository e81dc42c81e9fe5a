#pragma once
// Popup menus: TMenuItem trees shown by TPopupMenu in a drawn list window. Popup
// runs its own loop until an item is chosen (its OnClick then runs) or the menu is
// dismissed (Esc, or a press outside it).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiTypes.h"

namespace plat {

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
  bool Default = false;
  TNotifyEvent OnClick;

  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  TMenuItem* Parent() const { return parent_; }
  bool IsLine() const { return caption_ == "-"; }
  virtual void Click();

 private:
  std::string caption_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  TMenuItem* Items() const { return items_; }
  bool AutoPopup = true;
  TNotifyEvent OnPopup;
  TComponent* PopupComponent() const { return popupComponent_.get(); }
  void SetPopupComponent(TComponent* c) { popupComponent_ = c; }
  // Shows the menu with its top-left corner at the screen point and waits for a choice.
  virtual void Popup(int X, int Y);

 private:
  TMenuItem* items_;
  TWeakRef<TComponent> popupComponent_;
};

// The window that shows a menu's items while Popup waits.
class TPopupList : public TCustomForm {
 public:
  TPopupList(TComponent* AOwner, TMenuItem* items);
  // Chooses the visible item with this caption ("&" ignored); false when none is enabled.
  bool Choose(const std::string& caption);
  void Dismiss() { done_ = true; }
  bool Done() const { return done_; }
  TWindowRole WindowRole() const override { return TWindowRole::Popup; }
  TMenuItem* Chosen() const { return chosen_.get(); }
  int ItemAt(int y) const;
  int ItemHeight() const { return itemHeight_; }
  std::vector<TMenuItem*> VisibleItems() const;

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  TMenuItem* items_;
  int hot_ = -1;
  int itemHeight_ = 18;
  bool done_ = false;
  TWeakRef<TMenuItem> chosen_;
};

// The popup list on screen now (presses elsewhere dismiss it), or nullptr.
TPopupList* ActivePopupList();

}  // namespace plat
