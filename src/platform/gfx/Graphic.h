#pragma once
// TGraphic: the base of pictures a canvas can draw (bitmaps here; other image kinds
// derive from it). Drawing goes through Draw(Canvas, Rect), stretched to Rect.
#include "platform/gfx/Object.h"
#include "platform/gfx/Types.h"

namespace plat {

class TCanvas;

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int w) = 0;
  virtual void SetHeight(int h) = 0;
  virtual bool Empty() const = 0;
  bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool t);
  // Stretches the picture into Rect of the canvas (transparent pixels left out when
  // Transparent is set).
  virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;
  TNotifyEvent OnChange;

 protected:
  void Changed();
  bool transparent_ = false;
};

}  // namespace plat
