#pragma once
// TBrush: colour, style or pattern bitmap of the areas a canvas fills.
#include "platform/gfx/Color.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/GraphicsObject.h"

namespace plat {

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
                   bsDiagCross };

class TBitmap;

class TBrush : public TGraphicsObject {
 public:
  TBrush();
  ~TBrush() override;
  TColor Color() const { return color_; }
  void SetColor(TColor c);  // a clear brush becomes solid: setting a colour means it should show
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s);
  // A pattern bitmap replaces colour and style while set (the brush copies its pixels
  // when the handle is made; the bitmap is not owned).
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* b);
  HBRUSH Handle();  // made on demand, owned by the brush
  void Assign(const TPersistent* Source) override;

 protected:
  void FreeHandle() override;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  TBitmap* bitmap_ = nullptr;
  HBRUSH handle_ = nullptr;
};

}  // namespace plat
