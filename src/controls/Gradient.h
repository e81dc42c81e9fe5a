#pragma once
// Colour gradients for backgrounds: the settings object and the routine that paints it in
// bands, with an owner callback for shapes of its own.
#include <cstdint>
#include <functional>

#include "platform/gfx/Color.h"
#include "platform/gfx/Object.h"
#include "platform/gfx/Types.h"

namespace plat {
class TCanvas;
}

namespace ctl {

using plat::TCanvas;
using plat::TColor;
using plat::TNotifyEvent;
using plat::TRect;

enum TGradientStyle : uint8_t { gsLine, gsEllipse, gsRect, gsCustomRect };
// The misspelt name is the one callers know; kept as it is.
enum TDirection : uint8_t { diHorizonal, diVertical };
using TColorCount = uint8_t;  // 1..4
using TDrawRectEvent = std::function<void(plat::TObject* Sender, TCanvas& Canvas, TRect Rect)>;

class TGradient : public plat::TPersistent {
 public:
  TGradient();

  TGradientStyle GradientStyle() const { return gradientStyle_; }
  void SetGradientStyle(TGradientStyle v);
  int LineSize() const { return lineSize_; }
  void SetLineSize(int v);
  TColor Color1() const { return colors_[0]; }
  TColor Color2() const { return colors_[1]; }
  TColor Color3() const { return colors_[2]; }
  TColor Color4() const { return colors_[3]; }
  TColor Color5() const { return colors_[4]; }
  void SetColor1(TColor v) { SetColor(0, v); }
  void SetColor2(TColor v) { SetColor(1, v); }
  void SetColor3(TColor v) { SetColor(2, v); }
  void SetColor4(TColor v) { SetColor(3, v); }
  void SetColor5(TColor v) { SetColor(4, v); }
  TColorCount ColorCount() const { return colorCount_; }
  void SetColorCount(TColorCount v);
  TDirection LineDirection() const { return lineDirection_; }
  void SetLineDirection(TDirection v);
  // All five colours at once, for the painting routines.
  const TColor (&Colors() const)[5] { return colors_; }

  TNotifyEvent OnChange;
  TDrawRectEvent OnDrawRect;

  void DoChange();
  // Settings only (handlers stay); one OnChange at the end rather than one per value.
  void CopyFrom(const TGradient& Source);

 private:
  void SetColor(int index, TColor v);

  TGradientStyle gradientStyle_ = gsLine;
  int lineSize_ = 3;
  TColor colors_[5] = {plat::clGray, plat::clWhite, plat::clSilver, plat::clWhite, plat::clBlack};
  TColorCount colorCount_ = 3;
  TDirection lineDirection_ = diHorizonal;
};

// A Rect with a zero right or bottom edge is treated as not laid out yet and skipped.
void PaintGradient(TCanvas& Canvas, TRect Rect, const TGradient& Gradient);

using TGradientColors = TColor[5];
void PaintLineGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors, int ColorCount,
                       TDirection LineDirection, int LineSize);
void PaintLineBands(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors, int ColorCount,
                    TDirection LineDirection, int LineSize);
void PaintEllipseGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors,
                          int ColorCount, int LineSize);
void PaintRectGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors, int ColorCount,
                       int LineSize);
void PaintCustomRectGradient(TCanvas& Canvas, TRect Rect, const TGradientColors& Colors,
                             int ColorCount, int LineSize, const TDrawRectEvent& OnDrawRect);

}  // namespace ctl
