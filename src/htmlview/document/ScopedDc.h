#pragma once
// Scoped state for the document's drawing and measuring steps beside the
// platform's context helpers: the borrowed screen context and the canvas
// tools, given back when the step ends, also by an exception.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Dc.h"

namespace hv {

// The screen context, released at the end of the scope.
class TScreenDc {
 public:
  TScreenDc() : dc_(plat::GetScreenDC()) {}
  ~TScreenDc() { plat::ReleaseScreenDC(dc_); }
  TScreenDc(const TScreenDc&) = delete;
  TScreenDc& operator=(const TScreenDc&) = delete;
  plat::HDC Handle() const { return dc_; }

 private:
  plat::HDC dc_;
};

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
