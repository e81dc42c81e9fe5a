#pragma once
// Bevel description of the drawn controls and the routine that draws it at the edges of a
// rectangle.
#include <cstdint>

#include "platform/gfx/Color.h"
#include "platform/gfx/Object.h"
#include "platform/gfx/Types.h"

namespace plat {
class TCanvas;
}

namespace ctl {

enum TBevelType : uint8_t { btNone, btWindows95, btFlat3D, btIE4Interactive, bt2DRect };
using TBevelSize = uint8_t;  // 0..5; stored and reported, the painter does not use it

class TDcBevel : public plat::TPersistent {
 public:
  // Every field starts at 0; the control that owns a bevel gives it its values.
  TBevelType BevelType() const { return bevelType_; }
  void SetBevelType(TBevelType v);
  TBevelSize Size() const { return size_; }
  void SetSize(TBevelSize v);
  plat::TColor Color() const { return color_; }
  void SetColor(plat::TColor v);

  plat::TNotifyEvent OnChange;

  void DoChange();
  // Goes through the setters, so listeners hear once per value that actually changed.
  void CopyFrom(const TDcBevel& Source);

 private:
  TBevelType bevelType_ = btNone;
  TBevelSize size_ = 0;
  plat::TColor color_ = 0;
};

// Rect shrinks to what the frame leaves free, ready for the content.
void PaintBevel(plat::TCanvas& Canvas, plat::TRect& Rect, const TDcBevel& Bevel, bool Hot);

}  // namespace ctl
