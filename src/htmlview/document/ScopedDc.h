#pragma once
// Scoped device-context state for the document's drawing and measuring
// steps: whatever a step selects or borrows is given back when the step
// ends, also when it ends by an exception.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"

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

// An object selected into a context; the previous one is selected back.
class TSelectedObject {
 public:
  TSelectedObject(plat::HDC Dc, plat::HGDIOBJ Object) : dc_(Dc), old_(plat::SelectObject(Dc, Object)) {}
  ~TSelectedObject() {
    if (old_) plat::SelectObject(dc_, old_);
  }
  TSelectedObject(const TSelectedObject&) = delete;
  TSelectedObject& operator=(const TSelectedObject&) = delete;

 private:
  plat::HDC dc_;
  plat::HGDIOBJ old_;
};

// A palette selected into a context; the previous one is selected back.
class TSelectedPalette {
 public:
  TSelectedPalette(plat::HDC Dc, plat::HPALETTE Palette, bool Background)
      : dc_(Dc), old_(plat::SelectPalette(Dc, Palette, Background)) {}
  ~TSelectedPalette() {
    if (old_) plat::SelectPalette(dc_, old_, true);
  }
  TSelectedPalette(const TSelectedPalette&) = delete;
  TSelectedPalette& operator=(const TSelectedPalette&) = delete;

 private:
  plat::HDC dc_;
  plat::HPALETTE old_;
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
