#pragma once
// A caption-bar label for borderless windows: a gradient of a number of steps between two
// colours, a glyph and the caption text; pressing it drags the window.
#include <cstdint>
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/WinControl.h"

namespace ctl {

// The edge the gradient runs towards: StartColor at the opposite edge, EndColor there.
enum TCaptionGradientStyle : uint8_t { gsLeft, gsTop, gsRight, gsBottom };

class TCaptionGradient : public plat::TPersistent {
 public:
  plat::TColor StartColor() const { return startColor_; }
  void SetStartColor(plat::TColor v);
  plat::TColor EndColor() const { return endColor_; }
  void SetEndColor(plat::TColor v);
  // Number of colour steps; below 1 counts as 1 (the start colour alone).
  int Steps() const { return steps_; }
  void SetSteps(int v);
  TCaptionGradientStyle Style() const { return style_; }
  void SetStyle(TCaptionGradientStyle v);

  // The colour of a pixel row (or column) at pos of extent, for the step it falls in.
  plat::TColor ColorAt(int pos, int extent) const;

  plat::TNotifyEvent OnChange;

 private:
  void Changed();

  plat::TColor startColor_ = plat::clNavy;
  plat::TColor endColor_ = plat::clBlue;
  int steps_ = 64;
  TCaptionGradientStyle style_ = gsRight;
};

class TCaptionBar : public plat::TGraphicControl {
 public:
  explicit TCaptionBar(plat::TComponent* AOwner);
  ~TCaptionBar() override;

  // Colour changes repaint the bar at once.
  TCaptionGradient* Gradient() const { return gradient_.get(); }
  plat::TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(const plat::TBitmap* v);
  // Pressing the left button and moving drags the window that holds the bar.
  bool FormMove = true;

  bool Dragging() const { return dragging_; }

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
  void MouseMove(plat::TShiftState Shift, int X, int Y) override;
  void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
  void TextChanged() override;

 private:
  void GradientChanged();

  std::unique_ptr<TCaptionGradient> gradient_;
  std::unique_ptr<plat::TBitmap> glyph_;
  bool dragging_ = false;
  plat::TPoint dragStart_{};  // screen point of the press
  plat::TPoint formStart_{};  // the window's position at the press
};

}  // namespace ctl
