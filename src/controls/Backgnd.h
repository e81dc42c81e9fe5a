#pragma once
// Background description (one colour, a gradient, one bitmap or a tiled bitmap), its
// painter, and TBackground, a drawn control that shows nothing but its background.
#include <cstdint>
#include <memory>

#include "controls/DcClasses.h"
#include "controls/Gradient.h"
#include "platform/gfx/Bitmap.h"

namespace ctl {

enum TBackStyle : uint8_t { bgSingleColor, bgGradient, bgSingleBitmap, bgTileBitmap };

class TBackgndObj : public plat::TPersistent {
 public:
  TBackgndObj();
  ~TBackgndObj() override;

  TGradient* Gradient() const { return gradient_.get(); }
  // Takes the given gradient's values (raising OnChange through the gradient, then again).
  void SetGradient(const TGradient* v);
  plat::TBitmap* Picture() const { return picture_.get(); }
  // Takes the given bitmap's image.
  void SetPicture(const plat::TBitmap* v);
  TBackStyle BackStyle() const { return backStyle_; }
  void SetBackStyle(TBackStyle v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);

  TNotifyEvent OnChange;

  void DoChange();
  // Copies picture, gradient values, style and colour (not the events), then OnChange.
  void CopyFrom(const TBackgndObj& Source);

 private:
  void GradientChanged(plat::TObject* Sender);

  std::unique_ptr<plat::TBitmap> picture_;
  TColor color_ = plat::clBlack;
  TBackStyle backStyle_ = bgSingleColor;
  std::unique_ptr<TGradient> gradient_;
};

// Paints the description into Rect of the canvas.
void PaintBackground(TCanvas& Canvas, const TRect& Rect, const TBackgndObj& BackObj);

class TBackground : public TDcGraphicControl {
 public:
  explicit TBackground(plat::TComponent* AOwner);
  ~TBackground() override;

  TBackgndObj* BackObj() const { return backObj_.get(); }
  void SetBackObj(const TBackgndObj* v);

  void RenderBuffer() override;

 private:
  void BackObjChanged(plat::TObject* Sender);

  std::unique_ptr<TBackgndObj> backObj_;
};

}  // namespace ctl
