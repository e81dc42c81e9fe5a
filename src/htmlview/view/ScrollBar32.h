#pragma once
// The view's vertical bar: a standard bar whose position, page and range are
// kept as 32-bit values of its own and written straight into the system part
// of the bar, so documents taller than a 16-bit range scroll to the pixel.
#include <cstdint>

#include "platform/ui/ScrollBar.h"

namespace hv {

class THtmlView;

class T32ScrollBar : public plat::TScrollBar {
 public:
  // View is the control the bar scrolls; it may be null (the bar then only
  // keeps its values).
  T32ScrollBar(plat::TComponent* AOwner, THtmlView* View);

  int32_t Pos32() const { return pos32_; }
  int32_t Min32() const { return min32_; }
  int32_t Max32() const { return max32_; }
  int32_t Page32() const { return page32_; }

  // Writes all four values in one go; nothing happens when none changed.
  void SetScrollParams(int32_t APosition, int32_t APage, int32_t AMin, int32_t AMax);
  void SetPosition32(int32_t APosition) { SetScrollParams(APosition, page32_, min32_, max32_); }
  void SetMax32(int32_t AMax) { SetScrollParams(pos32_, page32_, min32_, AMax); }

  void WndProc(plat::TMessage& Message) override;

 private:
  // A user action on the bar (line, page, thumb, top, bottom).
  void VerticalScroll(int Code);

  THtmlView* view_;
  int32_t pos32_ = 0, min32_ = 0, max32_ = 0, page32_ = 0;
};

}  // namespace hv
