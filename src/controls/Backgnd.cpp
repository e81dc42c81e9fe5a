#include "controls/Backgnd.h"

#include <cstdint>

#include "controls/DrawMan.h"
#include "platform/gfx/Canvas.h"

namespace ctl {

TBackgndObj::TBackgndObj()
    : picture_(std::make_unique<plat::TBitmap>()), gradient_(std::make_unique<TGradient>()) {
  gradient_->OnChange = [this](plat::TObject* Sender) { GradientChanged(Sender); };
}

TBackgndObj::~TBackgndObj() = default;

void TBackgndObj::SetGradient(const TGradient* v) {
  if (!v || v == gradient_.get()) return;
  gradient_->CopyFrom(*v);
  DoChange();
}

void TBackgndObj::SetPicture(const plat::TBitmap* v) {
  if (v == picture_.get()) return;
  picture_->Assign(v);
  DoChange();
}

void TBackgndObj::SetBackStyle(TBackStyle v) {
  if (v == backStyle_) return;
  backStyle_ = v;
  DoChange();
}

void TBackgndObj::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  DoChange();
}

void TBackgndObj::DoChange() {
  if (OnChange) OnChange(this);
}

void TBackgndObj::GradientChanged(plat::TObject*) { DoChange(); }

void TBackgndObj::CopyFrom(const TBackgndObj& Source) {
  picture_->Assign(Source.picture_.get());
  gradient_->CopyFrom(*Source.gradient_);
  backStyle_ = Source.backStyle_;
  color_ = Source.color_;
  DoChange();
}

void PaintBackground(TCanvas& Canvas, const TRect& Rect, const TBackgndObj& BackObj) {
  switch (BackObj.BackStyle()) {
    case bgSingleColor:
      Canvas.Brush().SetColor(BackObj.Color());
      Canvas.FillRect(Rect);
      break;
    case bgGradient: {
      // 64-bit: the sides of a rectangle spanning most of the int range do not fit an
      // int, and no bitmap that large can be made, so such a gradient is not painted.
      const int64_t w = int64_t(Rect.right) - Rect.left, h = int64_t(Rect.bottom) - Rect.top;
      if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) break;
      plat::TBitmap buffer;
      buffer.SetSize(int(w), int(h));
      PaintGradient(buffer.Canvas(), plat::Rect(0, 0, int(w), int(h)), *BackObj.Gradient());
      Canvas.Draw(Rect.left, Rect.top, &buffer);
      break;
    }
    case bgSingleBitmap: {
      // The picture shows unscaled at its own co-ordinates; only the part of Rect that the
      // picture covers is copied, the rest is left as it was.
      plat::TBitmap* picture = BackObj.Picture();
      plat::TRect part;
      if (picture->Empty() ||
          !plat::IntersectRect(part, Rect, plat::Rect(0, 0, picture->Width(), picture->Height())))
        break;
      Canvas.CopyRect(part, picture->Canvas(), part);
      break;
    }
    case bgTileBitmap:
      TileBitmapAligned(Canvas, BackObj.Picture(), Rect);
      break;
  }
}

TBackground::TBackground(plat::TComponent* AOwner)
    : TDcGraphicControl(AOwner), backObj_(std::make_unique<TBackgndObj>()) {
  backObj_->OnChange = [this](plat::TObject* Sender) { BackObjChanged(Sender); };
  SetBounds(Left(), Top(), 144, 144);
}

TBackground::~TBackground() { backObj_->OnChange = nullptr; }

void TBackground::SetBackObj(const TBackgndObj* v) {
  if (!v || v == backObj_.get()) return;
  backObj_->CopyFrom(*v);
  RenderBuffer();
  Invalidate();
}

void TBackground::RenderBuffer() {
  TDcGraphicControl::RenderBuffer();
  PaintBackground(backBuffer_->Canvas(), plat::Rect(0, 0, Width(), Height()), *backObj_);
}

void TBackground::BackObjChanged(plat::TObject*) {
  RenderBuffer();
  Invalidate();
}

}  // namespace ctl
