#pragma once
// Scoped state for the document's drawing steps beside the platform's
// context helpers: the canvas tools, given back when the step ends, also by
// an exception.
#include "platform/gfx/Canvas.h"

namespace hv {

// The canvas pen and brush colours and brush style, put back at the end of
// the scope.
class TKeptPenAndBrush {
 public:
  explicit TKeptPenAndBrush(plat::TCanvas& Canvas)
      : canvas_(Canvas), pen_(Canvas.Pen().Color()), brush_(Canvas.Brush().Color()),
        style_(Canvas.Brush().Style()) {}
  ~TKeptPenAndBrush() {
    canvas_.Pen().SetColor(pen_);
    canvas_.Brush().SetColor(brush_);
    canvas_.Brush().SetStyle(style_);
  }
  TKeptPenAndBrush(const TKeptPenAndBrush&) = delete;
  TKeptPenAndBrush& operator=(const TKeptPenAndBrush&) = delete;

 private:
  plat::TCanvas& canvas_;
  plat::TColor pen_, brush_;
  plat::TBrushStyle style_;
};

}  // namespace hv
