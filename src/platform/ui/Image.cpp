/*
 * TPicture owns a bitmap made on first use and turns the bitmap's own change notices, and its own
 * loads and assignments, into one OnChange. TImage listens to that OnChange to resize and repaint,
 * and paints the bitmap stretched, centred or at the top left; TPaintBox paints nothing itself and
 * hands each paint to OnPaint.
 */
#include "platform/ui/Image.h"

namespace plat {

TPicture::TPicture() = default;
// The bitmap's handler captures this picture, so it is cleared before the picture goes.
TPicture::~TPicture() {
  if (bitmap_) bitmap_->OnChange = nullptr;
}

void TPicture::Hook() {
  bitmap_->OnChange = [this](TObject*) {
    if (OnChange) OnChange(this);
  };
}

TBitmap* TPicture::Bitmap() {
  if (!bitmap_) {
    bitmap_ = std::make_unique<TBitmap>();
    Hook();
  }
  return bitmap_.get();
}

void TPicture::SetBitmap(const TBitmap* b) {
  Bitmap()->Assign(b);
  if (OnChange) OnChange(this);
}

void TPicture::LoadFromFile(const std::string& path) {
  Bitmap()->LoadFromFile(path);
  if (OnChange) OnChange(this);
}

void TPicture::Assign(const TPersistent* Source) {
  if (auto* p = dynamic_cast<const TPicture*>(Source)) {
    // Assigning a picture to itself returns before OnChange, so it raises no notice.
    if (p == this) return;
    if (p->bitmap_)
      Bitmap()->Assign(p->bitmap_.get());
    else
      bitmap_.reset();
  } else if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
    Bitmap()->Assign(b);
  } else if (Source == nullptr) {
    bitmap_.reset();
  } else {
    TPersistent::Assign(Source);
  }
  if (OnChange) OnChange(this);
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle |= csReplicatable;
  width_ = 105;
  height_ = 105;
  picture_.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::PictureChanged() {
  // Resizes only to a non-empty picture; with AutoSize on and an empty picture the bounds stay as
  // they are.
  if (autoSize_ && picture_.Width() > 0 && picture_.Height() > 0)
    SetBounds(left_, top_, picture_.Width(), picture_.Height());
  if (TGraphic* g = picture_.Graphic()) g->SetTransparent(transparent_);
  Invalidate();
}

void TImage::SetStretch(bool v) {
  if (stretch_ != v) {
    stretch_ = v;
    Invalidate();
  }
}
void TImage::SetCenter(bool v) {
  if (center_ != v) {
    center_ = v;
    Invalidate();
  }
}
void TImage::SetTransparent(bool v) {
  if (transparent_ != v) {
    transparent_ = v;
    PictureChanged();
  }
}
void TImage::SetAutoSize(bool v) {
  // Not guarded by a change test, so setting the same value still re-runs the resize.
  autoSize_ = v;
  PictureChanged();
}

void TImage::Paint() {
  TGraphic* g = picture_.Graphic();
  if (!g || g->Empty()) return;
  g->SetTransparent(transparent_);
  TRect r;
  if (stretch_) {
    r = ClientRect();
  } else {
    int x = 0, y = 0;
    if (center_) {
      // Negative when the graphic is larger than the control: width 105 and a 145-wide bitmap give
      // x = -20, cropping both sides evenly.
      x = (width_ - g->Width()) / 2;
      y = (height_ - g->Height()) / 2;
    }
    r = Rect(x, y, x + g->Width(), y + g->Height());
  }
  Canvas()->StretchDraw(r, g);
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  width_ = 105;
  height_ = 105;
}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

}  // namespace plat
