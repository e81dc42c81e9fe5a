#pragma once
// The part of a form control that the document itself works with: where it
// stands, whether the current drawing placed it, and its window control.
// The control kinds derive from this.
#include <cstdint>
#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Object.h"

namespace plat {
class TWinControl;
}

namespace hv {

class TSectionList;

class TFormControlObj : public plat::TObject {
 public:
  // The window control shown for the element, nil for hidden and image
  // inputs; owned by the control object.
  virtual plat::TWinControl* WindowControl() const { return nullptr; }
  // The control that takes the keyboard focus.
  virtual plat::TWinControl* GetWinControl() const { return WindowControl(); }
  virtual void ResetValue() {}
  virtual bool GetSubmitEntry(int Index, std::string& Entry) { return false; }
  virtual void SetSizeFromFont(plat::TCanvas& Canvas) {}

  int32_t LineTop = 0;    // document Y of its line
  int32_t CharIndex = 0;  // its placeholder character in the section text
  TSectionList* Document = nullptr;
  // Set when the current drawing positioned the control; cleared when the
  // document scrolls.
  bool Placed = false;
  // Check boxes and radio buttons stand on the baseline, other controls on
  // the bottom of the text.
  bool BaselineAligned = false;
};

}  // namespace hv
