/*
 * Combines a TBackgndObj and a TDcBevel into a buffered control: a change to either, through its
 * setter or its OnChange, calls Redraw, and RenderBuffer paints the bevel first and then the
 * background into what the bevel leaves, keeping that area as contentRect_.
 */
#include "controls/DcControl.h"

#include "platform/gfx/Canvas.h"

namespace ctl {

TDcControl::TDcControl(plat::TComponent* AOwner)
    : TDcGraphicControl(AOwner),
      background_(std::make_unique<TBackgndObj>()),
      bevel_(std::make_unique<TDcBevel>()) {
  background_->OnChange = [this](plat::TObject* Sender) { BackgroundChanged(Sender); };
  // These are set before OnChange is hooked, so building the default bevel triggers no Redraw.
  bevel_->SetSize(2);
  bevel_->SetBevelType(btWindows95);
  bevel_->SetColor(plat::clBtnFace);
  bevel_->OnChange = [this](plat::TObject* Sender) { BevelChanged(Sender); };
}

TDcControl::~TDcControl() {
  background_->OnChange = nullptr;
  bevel_->OnChange = nullptr;
}

void TDcControl::SetBackground(const TBackgndObj* v) {
  if (!v || v == background_.get()) return;
  background_->CopyFrom(*v);
  Redraw();
}

void TDcControl::SetBevel(const TDcBevel* v) {
  if (!v || v == bevel_.get()) return;
  bevel_->CopyFrom(*v);
  Redraw();
}

void TDcControl::BackgroundChanged(plat::TObject*) { Redraw(); }

void TDcControl::BevelChanged(plat::TObject*) { Redraw(); }

void TDcControl::RenderBuffer() {
  TDcGraphicControl::RenderBuffer();
  plat::TCanvas& canvas = backBuffer_->Canvas();
  contentRect_ = plat::Rect(0, 0, Width(), Height());
  // Example: a 160 by 20 control with the default btWindows95 bevel leaves contentRect_ at (2, 2,
  // 158, 18).
  PaintBevel(canvas, contentRect_, *bevel_, hotFlag_);
  PaintBackground(canvas, contentRect_, *background_);
}

void TDcControl::DoMouseEnter() {
  // mouseIn_ is set before the handler runs, so the handler already sees MouseIn as true.
  mouseIn_ = true;
  if (OnMouseEnter) OnMouseEnter(this);
}

void TDcControl::DoMouseLeave() {
  mouseIn_ = false;
  if (OnMouseLeave) OnMouseLeave(this);
}

void TDcControl::MouseEnter() { DoMouseEnter(); }

void TDcControl::MouseLeave() { DoMouseLeave(); }

}  // namespace ctl
