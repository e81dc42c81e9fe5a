#pragma once
// TControl: a control without a window of its own, drawn on its parent and
// clipped to its bounds. Windowed controls (TWinControl) derive from it.
#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Types.h"
#include "platform/ui/Component.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTypes.h"

namespace plat {

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TFont;
class TCanvas;

// Control style flags.
using TControlStyle = unsigned;
constexpr TControlStyle csAcceptsControls = 1, csCaptureMouse = 2, csClickEvents = 4,
                        csSetCaption = 8, csOpaque = 16, csDoubleClicks = 32,
                        csNoStdEvents = 64, csReplicatable = 128;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Tree.
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* AParent);
  TCustomForm* GetParentForm() const;
  bool HasParent() const { return parent_ != nullptr; }

  // Geometry, in the parent's client co-ordinates.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.left, r.top, r.Width(), r.Height()); }
  virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  // Screen co-ordinates of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  // Offset of this control's top-left corner inside its form's client area.
  TPoint FormOffset() const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible itself and up the parent chain, and the form is shown.
  virtual bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  // Enabled itself and up the parent chain to its form (how it is drawn).
  bool EnabledInTree() const;

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  TFont* Font() const { return font_.get(); }
  void SetFont(const TFont* v);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  bool ShowHint() const { return showHint_; }
  // ShowHint, or the parent's when ParentShowHint is set.
  bool EffectiveShowHint() const;
  void SetShowHint(bool v) { showHint_ = v; parentShowHint_ = false; }
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool v);
  // The menu of this control, or the nearest one up the parent chain.
  TPopupMenu* PopupMenu() const { return popupMenu_.get(); }
  void SetPopupMenu(TPopupMenu* v);
  virtual TPopupMenu* GetPopupMenu() const;

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& v) { SetText(v); }
  const std::string& Text() const { return text_; }
  virtual void SetText(const std::string& v);

  TControlStyle ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  bool MouseCapture() const;
  void SetMouseCapture(bool v);
  bool MouseInControl() const { return mouseInside_; }

  // Painting.
  virtual void Invalidate();
  // Invalidates part of the control (client co-ordinates).
  void InvalidateRect(const TRect& r, bool erase = true);
  // Paints what is invalid now, without going through the loop.
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }

  void BringToFront();
  void SendToBack();

  // Message handling: Perform sends straight to WndProc.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  virtual void WndProc(TMessage& Message);
  virtual bool IsWindowed() const { return false; }
  // The character after "&" in the caption matches Key (case-insensitive).
  static bool IsAccel(char Key, const std::string& Caption);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;

  virtual void Click();
  virtual void DblClick();
  // Draws the control on its parent's surface; the canvas is set up by the caller.
  virtual void PaintOn(TCanvas* canvas) {}

 protected:
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Resize();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void EnabledChanged();
  virtual void TextChanged();
  virtual void VisibleChanged();
  // A parent's colour or font changed; follow it when Parent... is set.
  void ParentColorChanged();
  void ParentFontChanged();
  friend class TWinControl;
  friend class TCustomForm;
  friend class TApplication;
  friend class TMouseRouter;

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  TCursor cursor_ = crDefault;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TWeakRef<TPopupMenu> popupMenu_;
  std::string text_;
  bool clicked_ = false;
  bool mouseInside_ = false;
  bool updatingFont_ = false;

 private:
  void DispatchMouse(TMessage& m);
};

// Releases capture when a control that holds it goes away; used by the loop.
void ReleaseCaptureOf(TControl* c);
TControl* GetCaptureControl();
void SetCaptureControl(TControl* c);

}  // namespace plat
