#pragma once
// Backgrounds shared by the drawn controls (plain, gradient, picture, tiled), and a
// control that is only a background, used behind labels and in dialogs.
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
  // Copies the settings; the gradient reports the change, and so does this object.
  void SetGradient(const TGradient* v);
  plat::TBitmap* Picture() const { return picture_.get(); }
  // Copies the image; the caller keeps its bitmap.
  void SetPicture(const plat::TBitmap* v);
  TBackStyle BackStyle() const { return backStyle_; }
  void SetBackStyle(TBackStyle v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);

  TNotifyEvent OnChange;

  void DoChange();
  // Settings only; handlers of this object stay as they are.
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
