#pragma once
// TWinControl: a control with its own area. It clips its graphic siblings and its
// parent's drawing, holds children, a tab order, the focus and an invalid region.
#include <vector>

#include "platform/ui/Control.h"

namespace plat {

class TScrollBar;

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  HWND Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != 0; }
  bool IsWindowed() const override { return true; }

  // Children in z-order, bottom first.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  bool ContainsControl(const TControl* c) const;
  // The topmost visible child at a client point (enabled only unless AllowDisabled).
  TControl* ControlAtPos(TPoint p, bool AllowDisabled, bool AllowWinControls = true) const;

  // Alignment of the children in their stored order inside the client rectangle.
  void DisableAlign() { ++alignLevel_; }
  void EnableAlign();
  void Realign();
  virtual void AlignControls(TControl* AControl, TRect& Rect);

  // Focus and tab order.
  int TabOrder() const;
  void SetTabOrder(int v);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  bool Focused() const;
  virtual bool CanFocus() const;
  // Raises EInvalidOperation when the control is hidden or disabled.
  virtual void SetFocus();
  // Windowed children in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  // Moves the children and the drawn pixels by (dx, dy) and invalidates the strip uncovered.
  void ScrollBy(int DeltaX, int DeltaY);
  // Moves the children without repainting (their pixels were moved already).
  void MoveChildrenBy(int dx, int dy);

  // Invalid area, in client co-ordinates.
  void InvalidateArea(const TRect& r);
  bool HasInvalidArea() const { return !invalid_.empty(); }
  const std::vector<TRect>& InvalidArea() const { return invalid_; }
  TRect InvalidBounds() const;
  void ValidateArea() { invalid_.clear(); }
  void Invalidate() override;
  void Update() override;
  void Repaint() override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  void WndProc(TMessage& Message) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // The own drawing of the window (its background and content), below the graphic
  // children; the canvas is clipped to the invalid area and the window's own pixels.
  virtual void PaintWindow(TCanvas* canvas);
  // Fills the invalid area with Color; called by the default WM_ERASEBKGND handling
  // (the message carries the context in WParam) unless the control is opaque.
  virtual void EraseBackground(TCanvas* canvas);

 protected:
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // The answer to WM_GETDLGCODE; 0 lets Tab, arrows, Enter and Esc act as dialog keys.
  virtual LRESULT GetDlgCode() { return 0; }
  // The vertical bar the control scrolls its content with, if it has one of its
  // own: the mouse wheel moves it.
  virtual TScrollBar* OwnVerticalBar() const { return nullptr; }
  void VisibleChanged() override;
  void EnabledChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  // The rectangle the children are aligned in (the client rectangle less borders).
  virtual void AdjustClientRect(TRect& Rect) {}
  // Focus arrived or left (WM_SETFOCUS / WM_KILLFOCUS); repaints by default.
  virtual void FocusChanged(bool gained) { Invalidate(); }
  friend class TControl;
  friend class TCustomForm;
  friend class TApplication;

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = false;
  int alignLevel_ = 0;
  bool alignPending_ = false;
  std::vector<TRect> invalid_;

 private:
  void DoAlign(TAlign kind, TRect& rect);
  HWND handle_ = 0;
};

// Finds the live windowed control of a handle; nullptr when the window is gone.
TWinControl* FindControl(HWND h);

// Drawn on a canvas handed in by the paint cycle; Paint draws on Canvas().
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  // During a paint the canvas of the cycle; outside it a canvas on the parent's surface.
  TCanvas* Canvas();
  void PaintOn(TCanvas* canvas) override;

 protected:
  virtual void Paint() {}
  TCanvas* paintCanvas_ = nullptr;
  std::unique_ptr<TCanvas> ownCanvas_;
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas();
  void PaintWindow(TCanvas* canvas) override;

 protected:
  virtual void Paint() {}
  // The defaults of a field that takes typing or a choice (edits, memos, lists, combo
  // boxes): its style and size, a tab stop and the window colour.
  void SetUpAsField(TControlStyle style, int width, int height) {
    ControlStyle = style;
    width_ = width;
    height_ = height;
    tabStop_ = true;
    color_ = clWindow;
  }
  TCanvas* paintCanvas_ = nullptr;
  std::unique_ptr<TCanvas> ownCanvas_;
};

}  // namespace plat
