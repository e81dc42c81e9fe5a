#pragma once
// Panels and bevels that take their light and dark edges from their own colour, so the
// installer's coloured pages get matching frames without extra settings.
#include "platform/ui/Panel.h"

namespace ctl {

class TClrBevel : public plat::TBevel {
 public:
  // Placed on a form or coloured panel, it inherits that colour.
  explicit TClrBevel(plat::TComponent* AOwner);

 protected:
  void Paint() override;
};

class TCustomColorPanel : public plat::TCustomPanel {
 public:
  // Inherits the colour of a form or coloured panel it is placed on; no caption.
  explicit TCustomColorPanel(plat::TComponent* AOwner);

  // What the last paint left free inside the frames, for children that align to it.
  const plat::TRect& InnerRect() const { return innerRect_; }

  // Draws the frames from the outside in; Rect comes back as the area they leave free.
  virtual void PaintBevels(plat::TRect& Rect);

 protected:
  void Paint() override;

  plat::TRect innerRect_{};
};

class TColorPanel : public TCustomColorPanel {
 public:
  explicit TColorPanel(plat::TComponent* AOwner) : TCustomColorPanel(AOwner) {}
};

}  // namespace ctl
