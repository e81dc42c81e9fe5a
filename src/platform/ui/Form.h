#pragma once
// Forms: top-level windows. Each has a surface of its client size on which the
// form and its controls are painted; the backend shows it.
#include <memory>

#include "platform/gfx/Dc.h"
#include "platform/ui/WinControl.h"

namespace plat {

class TBitmap;

class TCustomForm : public TCustomControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState v);
  bool KeyPreview = false;

  void Show();
  void Hide();
  void SetVisible(bool v);
  bool Showing() const override { return visible_; }
  // Hides the form after OnCloseQuery and OnClose; a modal form ends its loop with
  // mrCancel; the main form ends the program.
  void Close();
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }
  bool IsModal() const { return modalDepth_ > 0; }
  // Frees the form once the handlers on the stack have returned.
  void Release();
  // From a mouse-down handler (a caption bar): the form follows the mouse until the
  // button is released.
  void BeginMove();

  TWinControl* ActiveControl() const { return activeControl_.get(); }
  void SetActiveControl(TWinControl* c);
  // Moves the focus to c (or clears it) without the visibility test.
  void FocusControl(TWinControl* c);
  // Forgets the focused control without telling it (it is being destroyed).
  void DropFocus() { activeControl_ = nullptr; }
  bool Active() const { return active_; }

  TPoint ClientOrigin() const override { return Point(left_, top_); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetText(const std::string& v) override;

  // The surface the form is painted on (client size, 32 bits).
  TBitmap* Surface() const { return surface_.get(); }
  // Paints every invalid window of the form now and shows the result.
  void PaintNow();
  // The area of the surface changed outside painting; shown at the next idle.
  void MarkDirty(const TRect& r);
  int BackendId() const { return backendId_; }
  // A context over the surface (made with the surface; reset when it is resized).
  HDC SurfaceDC();
  // Grows by one whenever the surface is made anew, so that cached contexts renew.
  int SurfaceGeneration() const { return surfaceGen_; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void WndProc(TMessage& Message) override;
  virtual bool CloseQuery();
  // Called by CreateForm once the form's controls stand (OnCreate).
  void DoCreate();
  // What the form's window is to the desktop.
  virtual TWindowRole WindowRole() const { return TWindowRole::Normal; }

 protected:
  friend class TApplication;
  friend class TScreen;
  void Paint() override;
  void Activate(bool on);
  void ShowWindowNow();
  void HideWindowNow();
  void EnsureSurface();
  void PresentDirty();
  // A dialog key (Tab, arrows, Enter, Esc) or accelerator; true when used.
  bool HandleDialogKey(uint16_t key, TShiftState shift);
  bool HandleDialogChar(char key);

  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  TModalResult modalResult_ = mrNone;
  int modalDepth_ = 0;
  TWeakRef<TWinControl> activeControl_;
  bool active_ = false;
  bool windowShown_ = false;
  int backendId_ = 0;
  std::unique_ptr<TBitmap> surface_;
  HDC surfaceDc_ = nullptr;
  int surfaceGen_ = 0;
  bool created_ = false;
  TRect dirty_{};
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// The form that holds c, or nullptr.
TCustomForm* GetParentForm(const TControl* c);

}  // namespace plat
