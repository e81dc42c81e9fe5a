#pragma once
// TPen: colour, width, style and mode of the lines a canvas draws.
#include "platform/gfx/Color.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/GraphicsObject.h"

namespace plat {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

class TPen : public TGraphicsObject {
 public:
  TPen();
  ~TPen() override;
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  int Width() const { return width_; }
  void SetWidth(int w);  // below 1 counts as 1 when drawn
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode m);
  int Rop2() const;  // the R2_ code of Mode
  HPEN Handle();     // made on demand, owned by the pen
  void Assign(const TPersistent* Source) override;

 protected:
  void FreeHandle() override;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
  HPEN handle_ = nullptr;
};

}  // namespace plat
