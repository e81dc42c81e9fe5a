#pragma once
// Push buttons, check boxes and radio buttons: windowed controls that take the
// focus, with their keys (space, Enter on the default button, Esc on the cancel one)
// and accelerators.
#include "platform/ui/WinControl.h"

namespace plat {

class TButton : public TCustomControl {
 public:
  explicit TButton(TComponent* AOwner);
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  TModalResult ModalResult = mrNone;
  // Sets the form's modal result when ModalResult is set, then OnClick.
  void Click() override;
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
  bool spaceDown_ = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// Check box and radio button share the box-and-caption look and the toggling.
class TButtonControl : public TCustomControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
  bool Checked() const { return state_ == cbChecked; }
  virtual void SetChecked(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  void WndProc(TMessage& Message) override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  // The user toggles (click, space, accelerator).
  virtual void Toggle() = 0;
  void PaintBoxAndCaption(bool radio);
  void Paint() override = 0;

  TCheckBoxState state_ = cbUnchecked;
  TAlignment alignment_ = taRightJustify;
  bool tracking_ = false;
  bool clicksDisabled_ = false;
};

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState v);
  bool AllowGrayed = false;
  // A change made by the program is reported as a click, as by the user.
  void SetChecked(bool v) override { SetState(v ? cbChecked : cbUnchecked); }

 protected:
  void Toggle() override;
  void Paint() override;
};

class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  // Checking unchecks the radio buttons of the same parent and counts as a click.
  void SetChecked(bool v) override;

 protected:
  void Toggle() override;
  void Paint() override;
};

}  // namespace plat
