#pragma once
// The coloured look of the windows: a panel whose bevels are shades of its own colour, and a
// bevel control (lines and frames) whose two shades likewise come from its own colour.
#include "platform/ui/Panel.h"

namespace ctl {

class TClrBevel : public plat::TBevel {
 public:
  // On a form or a colour panel the bevel starts with its owner's colour.
  explicit TClrBevel(plat::TComponent* AOwner);

 protected:
  void Paint() override;
};

class TCustomColorPanel : public plat::TCustomPanel {
 public:
  // On a form or a colour panel the panel starts with its owner's colour; the caption
  // starts empty.
  explicit TCustomColorPanel(plat::TComponent* AOwner);

  // The client area left inside the bevels by the last paint.
  const plat::TRect& InnerRect() const { return innerRect_; }

  // Paints the outer bevel, the border and the inner bevel into Rect and shrinks it.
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
