/*
 * Implements push buttons, check boxes and radio buttons on top of TCustomControl. TButton sets
 * pressed_ while the left button or space is held and clicks on release. It also answers the
 * dialog keys and accelerator characters that its form routes to it as CM_DIALOGKEY and
 * CM_DIALOGCHAR. TButtonControl gives check boxes and radio buttons shared mouse, key and
 * accelerator handling, which ends in the pure virtual Toggle. The subclasses map Toggle onto
 * SetState or SetChecked, and those setters invalidate and fire Click. PaintBoxAndCaption draws a
 * 13-pixel box or circle on one side and the caption on the other.
 */
#include "platform/ui/Button.h"

#include "platform/gfx/Draw3D.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdDraw.h"

namespace plat {

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  // The button clicks by itself on release, a second press of a double click included.
  ControlStyle = csCaptureMouse | csSetCaption | csOpaque | csDoubleClicks;
  width_ = 75;
  height_ = 25;
  tabStop_ = true;
}

// Paint draws the default outline from default_, so a change must repaint.
void TButton::SetDefault(bool v) {
  if (default_ != v) {
    default_ = v;
    Invalidate();
  }
}

// The form's modal result is set before the inherited click runs, so an OnClick handler already
// sees it.
void TButton::Click() {
  if (ModalResult != mrNone)
    if (TCustomForm* f = GetParentForm()) f->SetModalResult(ModalResult);
  TCustomControl::Click();
}

void TButton::WndProc(TMessage& m) {
  switch (m.Msg) {
    // Enter clicks the focused button, or the default button only while the active control is not
    // a button itself, so Enter on another focused button clicks that one instead. Escape clicks a
    // cancel button. Either needs LParam 0 and a focusable button, and Result 1 marks the key as
    // taken.
    case CM_DIALOGKEY: {
      bool focusedButton = Focused();
      TCustomForm* f = GetParentForm();
      TWinControl* active = f ? f->ActiveControl() : nullptr;
      bool isDefault = default_ && !dynamic_cast<TButton*>(active);
      if (((m.WParam == VK_RETURN && (focusedButton || isDefault)) ||
           (m.WParam == VK_ESCAPE && cancel_)) &&
          m.LParam == 0 && CanFocus()) {
        Click();
        m.Result = 1;
      }
      return;
    }
    // The caption's accelerator character focuses the button before clicking it.
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char>(m.WParam), text_) && CanFocus()) {
        SetFocus();
        Click();
        m.Result = 1;
      }
      return;
    default:
      TCustomControl::WndProc(m);
  }
}

// Focus is taken before tracking starts, so the pressed face and the focus rectangle show
// together.
void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (CanFocus()) SetFocus();
    tracking_ = true;
    pressed_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// While tracking, the face follows the pointer: dragging out of the client rectangle raises it and
// coming back presses it again. It repaints only when that changes.
void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (tracking_) {
    bool in = ClientRect().Contains(Point(X, Y));
    if (in != pressed_) {
      pressed_ = in;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

// ControlStyle lacks csClickEvents, so TControl's dispatch never clicks and the click comes only
// from here. A release outside the rectangle only raises the face.
void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  bool click = Button == mbLeft && tracking_ && ClientRect().Contains(Point(X, Y));
  if (Button == mbLeft && tracking_) {
    tracking_ = false;
    pressed_ = false;
    Invalidate();
  }
  // A click handler may free the button, for example by closing its form. The weak reference then
  // reads null and the inherited MouseUp is skipped.
  TWeakRef<TControl> self(this);
  if (click) Click();
  if (self) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Key comes by reference and the inherited handler runs first, so only a space still there after
  // it presses the button.
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE) {
    spaceDown_ = true;
    pressed_ = true;
    Invalidate();
  }
}

void TButton::KeyUp(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // spaceDown_ makes a space released here click only if it was also pressed here.
  if (Key == VK_SPACE && spaceDown_) {
    spaceDown_ = false;
    pressed_ = false;
    Invalidate();
    Click();
  }
}

void TButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  bool focused = Focused();
  TCustomForm* f = GetParentForm();
  // The default outline follows the same rule as Enter in CM_DIALOGKEY: shown when focused, or
  // when default and no button is active.
  bool showDefault = focused || (default_ && !(f && dynamic_cast<TButton*>(f->ActiveControl())));
  DrawButtonFace(*c, r, pressed_, showDefault);
  c->Font().Assign(Font());
  TRect t = r;
  // While pressed, the caption moves one pixel right and down, together with the sunken face.
  if (pressed_) OffsetRect(t, 1, 1);
  DrawCaption(*c, t, text_, DT_CENTER | DT_VCENTER | DT_SINGLELINE, EnabledInTree());
  if (focused) {
    TRect fr = ClientRect();
    // The focus rectangle sits 4 pixels inside the edge.
    InflateRect(fr, -4, -4);
    DrawFocusRect(*c, fr);
  }
}

// csClickEvents is set here, but MouseDown clears clicked_, so the inherited click on release
// never fires. A toggle reports the click instead.
TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  width_ = 97;
  height_ = 17;
  tabStop_ = true;
  parentColor_ = true;
}

// Unlike the subclasses' setters, this base version changes the state without clicking.
void TButtonControl::SetChecked(bool v) {
  TCheckBoxState s = v ? cbChecked : cbUnchecked;
  if (state_ == s) return;
  state_ = s;
  Invalidate();
}

void TButtonControl::SetAlignment(TAlignment v) {
  if (alignment_ != v) {
    alignment_ = v;
    Invalidate();
  }
}

// An accelerator toggles, just as a click or space does.
void TButtonControl::WndProc(TMessage& m) {
  if (m.Msg == CM_DIALOGCHAR) {
    if (IsAccel(static_cast<char>(m.WParam), text_) && CanFocus()) {
      SetFocus();
      Toggle();
      m.Result = 1;
    }
    return;
  }
  TCustomControl::WndProc(m);
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (CanFocus()) SetFocus();
    tracking_ = true;
  }
  // The click of a check box is its toggle, not the plain control click.
  clicked_ = false;
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // Cleared again after the inherited handler, so nothing that ran inside it can leave a click
  // pending.
  clicked_ = false;
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Whether to toggle is decided before the inherited MouseUp. The weak reference skips the toggle
  // if an OnMouseUp handler freed the control.
  bool toggle = Button == mbLeft && tracking_ && ClientRect().Contains(Point(X, Y));
  if (Button == mbLeft) tracking_ = false;
  TWeakRef<TControl> self(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (toggle && self) Toggle();
}

void TButtonControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // Every space release toggles; unlike TButton, no matching press is required.
  if (Key == VK_SPACE) Toggle();
}

// The box is 13 pixels, centred vertically: a 17-pixel-high control gives by = 2. taRightJustify
// puts the box at the left with the caption after it. Otherwise the box sits at the right, so a
// 97-pixel-wide control gives bx = 84.
void TButtonControl::PaintBoxAndCaption(bool radio) {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  c->FillRect(r);
  int box = 13;
  int by = (r.Height() - box) / 2;
  int bx = alignment_ == taRightJustify ? 0 : r.right - box;
  bool enabled = EnabledInTree();
  TRect b = Rect(bx, by, bx + box, by + box);
  if (radio) {
    c->Pen().SetColor(clBtnShadow);
    c->Brush().SetColor(enabled ? clWindow : clBtnFace);
    c->Ellipse(b.left, b.top, b.right, b.bottom);
    if (state_ == cbChecked) {
      c->Pen().SetColor(clWindowText);
      c->Brush().SetColor(enabled ? clWindowText : clGrayText);
      c->Ellipse(b.left + 4, b.top + 4, b.right - 4, b.bottom - 4);
    }
  } else {
    TRect in = b;
    DrawSunkenFrame(*c, in);
    c->Brush().SetColor(enabled && state_ != cbGrayed ? clWindow : clBtnFace);
    c->FillRect(in);
    if (state_ != cbUnchecked) {
      TColor col = (state_ == cbGrayed || !enabled) ? clGrayText : clWindowText;
      // The tick: two strokes, three pixels thick.
      for (int k = 0; k < 3; ++k) {
        // The first stroke runs three pixels down-right from (left+1, top+3). The second runs five
        // pixels up-right from (left+4, top+5). k repeats both one and two pixels lower.
        for (int i = 0; i < 3; ++i) c->SetPixels(in.left + 1 + i, in.top + 3 + i + k, col);
        for (int i = 0; i < 5; ++i) c->SetPixels(in.left + 4 + i, in.top + 5 - i + k, col);
      }
    }
  }
  // The caption rectangle leaves the box plus a 4-pixel gap on the box's side.
  TRect t = alignment_ == taRightJustify ? Rect(box + 4, 0, r.right, r.bottom) : Rect(0, 0, r.right - box - 4, r.bottom);
  c->Font().Assign(Font());
  DrawCaption(*c, t, text_, DT_SINGLELINE | DT_VCENTER, enabled);
  // The focus rectangle surrounds only the text. Its size is measured with DT_CALCRECT, it is
  // centred like the caption and it gets a 1-pixel margin.
  if (Focused() && !text_.empty()) {
    TRect calc = Rect(0, 0, 0, 0);
    DrawText(ReadyDC(*c), text_.c_str(), static_cast<int>(text_.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
    int ty = (r.Height() - calc.Height()) / 2;
    DrawFocusRect(*c, Rect(t.left - 1, ty - 1, t.left + calc.Width() + 1, ty + calc.Height() + 1));
  }
}

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

// Any real change fires Click, whether made by the user or by the program; setting the current
// state does nothing.
void TCheckBox::SetState(TCheckBoxState v) {
  if (state_ == v) return;
  state_ = v;
  Invalidate();
  Click();
}

// Without AllowGrayed, a check box alternates between unchecked and checked. With it, the order is
// unchecked, grayed, checked and back to unchecked.
void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked: SetState(AllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCheckBox::Paint() { PaintBoxAndCaption(false); }

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {}

void TRadioButton::SetChecked(bool v) {
  TCheckBoxState s = v ? cbChecked : cbUnchecked;
  if (state_ == s) return;
  state_ = s;
  Invalidate();
  // Siblings are unchecked with SetChecked(false), which never clicks, so only the newly checked
  // button reports. Only radio buttons that are direct children of the same parent are affected.
  if (v) {
    if (parent_)
      for (int i = 0; i < parent_->ControlCount(); ++i) {
        auto* rb = dynamic_cast<TRadioButton*>(parent_->Controls(i));
        if (rb && rb != this) rb->SetChecked(false);
      }
    Click();
  }
}

// A user action only ever checks a radio button; unchecking happens when a sibling is checked.
void TRadioButton::Toggle() {
  if (!Checked()) SetChecked(true);
}

void TRadioButton::Paint() { PaintBoxAndCaption(true); }

}  // namespace plat
