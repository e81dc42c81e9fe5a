#include "controls/DcClasses.h"

#include "platform/gfx/Canvas.h"

namespace ctl {

TDcGraphicControl::TDcGraphicControl(plat::TComponent* AOwner)
    : plat::TGraphicControl(AOwner), backBuffer_(std::make_unique<plat::TBitmap>()) {}

TDcGraphicControl::~TDcGraphicControl() = default;

void TDcGraphicControl::RenderBuffer() {
  if (!backBuffer_) return;
  if (backBuffer_->Width() == Width() && backBuffer_->Height() == Height()) return;
  backBuffer_ = std::make_unique<plat::TBitmap>();
  backBuffer_->SetSize(Width(), Height());
}

void TDcGraphicControl::Redraw() {
  RenderBuffer();
  // Only a control on a shown form has a place to draw to; the others show the new buffer
  // at their next paint.
  if (!backBuffer_ || !Showing()) return;
  if (plat::TCanvas* canvas = Canvas()) canvas->Draw(0, 0, backBuffer_.get());
}

void TDcGraphicControl::Paint() {
  if (!backBuffer_) return;
  if (backBuffer_->Width() != Width() || backBuffer_->Height() != Height()) RenderBuffer();
  plat::TCanvas* canvas = Canvas();
  if (!canvas) return;
  plat::TRect clip;
  // Never copy from outside the buffer, whatever the clip says.
  if (!plat::IntersectRect(clip, canvas->ClipRect(),
                           plat::Rect(0, 0, backBuffer_->Width(), backBuffer_->Height())))
    return;
  canvas->SetCopyMode(plat::cmSrcCopy);
  canvas->CopyRect(clip, backBuffer_->Canvas(), clip);
}

}  // namespace ctl
