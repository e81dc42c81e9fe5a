#pragma once
// The hint window: a small borderless window with the hint text, shown after the
// mouse rests on a control with ShowHint and a Hint, never taking the focus.
#include <string>

#include "platform/ui/Form.h"

namespace plat {

class THintWindow : public TCustomForm {
 public:
  explicit THintWindow(TComponent* AOwner);
  // The size the text needs (one line per line break, wrapped at MaxWidth).
  TRect CalcHintRect(int MaxWidth, const std::string& Hint);
  // Shows the hint at the screen rectangle r.
  void ActivateHint(const TRect& r, const std::string& Hint);
  void ReleaseHandle();
  TWindowRole WindowRole() const override { return TWindowRole::Hint; }

 protected:
  void Paint() override;
};

// The hint window on screen now, or nullptr.
THintWindow* ActiveHintWindow();

}  // namespace plat
