#pragma once
// Drawn controls paint into a private bitmap first and then blit it, so a repaint never
// flickers and an unchanged control costs only a copy.
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/WinControl.h"

namespace ctl {

class TDcGraphicControl : public plat::TGraphicControl {
 public:
  explicit TDcGraphicControl(plat::TComponent* AOwner);
  ~TDcGraphicControl() override;

  // For changes that must show now rather than at the next paint message.
  virtual void Redraw();
  // Sizes the bitmap to the control (an unchanged size keeps its pixels); overrides call
  // it first, then paint everything they show.
  virtual void RenderBuffer();

  plat::TBitmap* BackBuffer() const { return backBuffer_.get(); }

 protected:
  // Only a resize forces a fresh render; otherwise the stored pixels are reused.
  void Paint() override;

  std::unique_ptr<plat::TBitmap> backBuffer_;
};

}  // namespace ctl
