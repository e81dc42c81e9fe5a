#pragma once
// TSpeedButton: a drawn button without focus: flat (frame only under the mouse or
// while down), a glyph whose bottom-left pixel is its transparent colour, a caption
// with an accelerator, grouping with Down, and a hint.
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/WinControl.h"

namespace plat {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  TBitmap* Glyph() { return glyph_.get(); }
  void SetGlyph(const TBitmap* b);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int v);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v);
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  int Margin() const { return margin_; }
  void SetMargin(int v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v) { groupIndex_ = v; }
  bool AllowAllUp = false;
  bool Down() const { return down_; }
  void SetDown(bool v);
  // True while the left button is held on it (drawn pressed).
  bool Pressed() const { return pressed_; }
  void Click() override;
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  std::unique_ptr<TBitmap> glyph_;
  bool flat_ = false;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int spacing_ = 4;
  int margin_ = -1;
  int groupIndex_ = 0;
  bool down_ = false;
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace plat
