/*
 * Holds a brush's colour, style and optional pattern bitmap, and makes a GDI brush from them only
 * when Handle is first asked for. That handle stays cached in handle_ until FreeHandle deletes it,
 * and each setter that really changes a value calls Changed.
 */
#include "platform/gfx/Brush.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DcInternal.h"

namespace plat {

TBrush::TBrush() = default;
TBrush::~TBrush() { FreeHandle(); }

void TBrush::SetColor(TColor c) {
  // A clear brush given its current colour still goes on, so the switch to solid below happens.
  if (c == color_ && style_ != bsClear) return;
  color_ = c;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle s) {
  if (s == style_) return;
  style_ = s;
  Changed();
}
void TBrush::SetBitmap(TBitmap* b) {
  if (b == bitmap_) return;
  bitmap_ = b;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (!handle_) {
    if (bitmap_ && !bitmap_->Empty()) {
      handle_ = CreatePatternBrush(bitmap_->Handle());
    } else if (style_ == bsSolid) {
      handle_ = CreateSolidBrush(ColorrefOf(color_));
    } else if (style_ == bsClear) {
      LOGBRUSH lb;
      lb.lbStyle = BS_NULL;
      handle_ = CreateBrushIndirect(lb);
    } else {
      // Hatch styles follow bsClear in the enum, so subtracting bsHorizontal gives 0 for
      // bsHorizontal up to 5 for bsDiagCross.
      handle_ = CreateHatchBrush(int(style_) - int(bsHorizontal), ColorrefOf(color_));
    }
  }
  return handle_;
}

void TBrush::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}

void TBrush::Assign(const TPersistent* Source) {
  if (auto* b = dynamic_cast<const TBrush*>(Source)) {
    color_ = b->color_;
    style_ = b->style_;
    // Only the pointer is copied, so both brushes then refer to one bitmap that neither owns.
    bitmap_ = b->bitmap_;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace plat
