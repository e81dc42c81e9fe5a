#pragma once
// The part of a form control that the document itself works with: where it
// stands, whether the current drawing placed it, its window control, its
// name and value and the form it belongs to. The control kinds (forms/)
// derive from this.
//
// The window control is a child of the document's paint panel only while it
// shows; an unplaced control has no parent at all, so the panel holds no more
// children than the screen shows and scrolling a page of many thousand
// controls costs what the visible ones cost.
//
// The window always has an owner component, and only its owner frees it: the
// paint panel, or the control's own owner when there was no panel to make it
// on. A parent frees only children that nobody owns, so a panel freed first
// takes along just the windows it owns, and the control sees them gone
// through its weak reference. A control freed first takes its window back
// from the panel and frees it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Object.h"
#include "platform/ui/Component.h"

namespace plat {
class TWinControl;
}

namespace hv {

class TAttributeList;
class TSectionList;
class ThtmlForm;

class TFormControlObj : public plat::TObject {
 public:
  // Takes NAME and VALUE from the attributes (nil: none).
  TFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes);
  ~TFormControlObj() override;
  TFormControlObj(const TFormControlObj&) = delete;
  TFormControlObj& operator=(const TFormControlObj&) = delete;

  // The window control shown for the element, nil for hidden and image
  // inputs.
  plat::TWinControl* WindowControl() const { return window_.get(); }
  // The control that takes the keyboard focus.
  virtual plat::TWinControl* GetWinControl() const { return WindowControl(); }
  virtual void ResetValue() {}
  // The Index-th name=value entry; false past the last one. An entry left
  // empty is skipped by the form.
  virtual bool GetSubmitEntry(int Index, std::string& Entry) { return false; }
  virtual void SetSizeFromFont(plat::TCanvas& Canvas) {}
  // Hidden inputs do not count among the form's visible controls.
  virtual bool IsHidden() const { return false; }
  // An image input keeps the point where its picture was hit, relative to
  // the picture, and submits its form with it; other kinds do nothing.
  virtual void RecordClick(int32_t IX, int32_t IY) {}
  virtual void SubmitWithClickPoint() {}

  // Shows the window control with its top-left at (X, Y) of the panel.
  void PlaceAt(int32_t X, int32_t Y);
  // Out of sight: the window leaves the panel. With KeepFocusable it stays
  // on the panel far to the left instead, so that Tab still reaches it.
  void PutAway(bool KeepFocusable);
  // Whether the window shows on the panel now (placed or put aside focusable).
  bool OnPanel() const { return onPanel_; }
  // Expires when the control is freed: a handler called from one of its
  // events may clear the whole document.
  std::weak_ptr<void> LifeToken() const { return life_; }

  int32_t LineTop = 0;    // document Y of its line
  int32_t CharIndex = 0;  // its placeholder character in the section text
  TSectionList* Document = nullptr;
  ThtmlForm* OwnerForm = nullptr;
  std::string ValueText;  // VALUE; some kinds put a default here
  std::string NameText;   // NAME
  // Set when the current drawing positioned the control; cleared when the
  // document scrolls.
  bool Placed = false;
  // Check boxes and radio buttons stand on the baseline, other controls on
  // the bottom of the text.
  bool BaselineAligned = false;
  // Kept by the document: the control is in its list of shown controls.
  bool InShownList = false;

 protected:
  // Takes the window control (made with WindowOwner() as its owner) and binds
  // its focus events. Focus is the control inside it that takes the keyboard
  // focus (nil: Window).
  void AdoptWindow(plat::TWinControl* Window, plat::TWinControl* Focus = nullptr);
  // Owner for a new window control: the document's paint panel, or this
  // control's own owner when there is no panel.
  plat::TComponent* WindowOwner();
  // Before the drawing shows the window: a chance to follow the page's colours.
  virtual void BeforeShow() {}
  // Tells the document's object click handler, when there is one.
  void ReportClick(const std::string& OnClickText);
  // The font of text controls: the document's fixed-pitch face at 10 points.
  void UsePreFont(plat::TWinControl& Window) const;
  // The extent of Text in Font, measured on the layout canvas, whose own
  // font stays as it was.
  static plat::TSize GlyphExtent(plat::TCanvas& Canvas, const plat::TFont* Font, std::string_view Text = "A");

 private:
  void ControlEntered();
  void ControlExited();

  plat::TWeakRef<plat::TWinControl> window_;
  // Owns the window when no panel does, and frees it when the control goes.
  plat::TComponent windowOwner_{nullptr};
  bool onPanel_ = false;
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
};

}  // namespace hv
