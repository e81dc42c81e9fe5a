#pragma once
// TCanvas: drawing with a pen, a brush and a font over a device context (its Handle).
// Before each operation the canvas selects its current pen, brush and font into the
// context and sets the text colour from the font; the brush's colour is the background
// colour, and a clear brush makes text transparent.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/Brush.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Object.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/Types.h"

namespace plat {

class TGraphic;
class TBitmap;

// Copy modes are raster codes.
using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                    cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT,
                    cmSrcAnd = SRCAND, cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE,
                    cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT, cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The context; a canvas without one asks CreateHandle (which may leave it null).
  HDC Handle();
  // Attaches a context the canvas does not own (null detaches, deselecting its objects).
  void SetHandle(HDC Dc);
  bool HandleAllocated() const { return dc_ != nullptr; }

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  TPoint PenPos();
  void SetPenPos(TPoint p);
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode m) { copyMode_ = m; }
  TRect ClipRect();

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polyline(const TPoint* Points, int Count);
  void Polygon(const TPoint* Points, int Count);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.left, R.top, R.right, R.bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.left, R.top, R.right, R.bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void FillRect(const TRect& R);   // with the brush, no outline
  void FrameRect(const TRect& R);  // one pixel in the brush colour

  void TextOut(int X, int Y, std::string_view Text);  // moves PenPos to the end
  // Text clipped to R; with an opaque (non-clear) brush R is filled first.
  void TextRect(const TRect& R, int X, int Y, std::string_view Text);
  TSize TextExtent(std::string_view Text);
  int TextWidth(std::string_view Text) { return TextExtent(Text).cx; }
  int TextHeight(std::string_view Text) { return TextExtent(Text).cy; }

  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  // Copies Source's rectangle into Dest's with CopyMode (stretched when sizes differ).
  void CopyRect(const TRect& Dest, TCanvas& Canvas, const TRect& Source);
  // Dest gets Source with pixels of Color replaced by the brush.
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  TColor Pixels(int X, int Y);  // -1 outside
  void SetPixels(int X, int Y, TColor Color);

  // Deselects the canvas's pen, brush and font from the context (before the context
  // is used by plain GDI calls that select their own objects, or is deleted).
  void Refresh();
  void Lock() {}
  void Unlock() {}

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void CreateHandle() {}
  // Selects pen, brush and font and sets the text and background state.
  void RequireState();
  void Changing();
  void Changed();

 private:
  HDC dc_ = nullptr;
  uint64_t dcSerial_ = 0;  // tells a deleted context from a new one at the same address
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TCopyMode copyMode_ = cmSrcCopy;
  HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
};

}  // namespace plat
