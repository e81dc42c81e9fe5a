#pragma once
// The base of every drawn control: a windowless control that renders its whole look into
// an off-screen bitmap of its own size and copies that bitmap to the screen.
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/WinControl.h"

namespace ctl {

class TDcGraphicControl : public plat::TGraphicControl {
 public:
  explicit TDcGraphicControl(plat::TComponent* AOwner);
  ~TDcGraphicControl() override;

  // Renders the buffer and draws it on the control at once, without waiting for a paint.
  virtual void Redraw();
  // Makes the buffer the control's size (keeping it, content included, when the size is
  // unchanged). Overrides call this first and then draw the complete look into it.
  virtual void RenderBuffer();

  plat::TBitmap* BackBuffer() const { return backBuffer_.get(); }

 protected:
  // Copies the clip rectangle from the buffer, rendering first only when the size changed.
  void Paint() override;

  std::unique_ptr<plat::TBitmap> backBuffer_;
};

}  // namespace ctl
