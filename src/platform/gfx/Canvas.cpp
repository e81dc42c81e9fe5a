/*
 * Wraps a device context with a pen, a brush and a font, and runs each drawing call in the same
 * order: Changing, then RequireState to select the canvas's objects and colours into the context,
 * then the GDI call, then Changed. The objects the context held before the first selection are
 * kept in oldPen_, oldBrush_ and oldFont_, so Refresh can put them back before the context is
 * detached. A serial number stored with the context lets the canvas notice that its context was
 * deleted, even when a new context reuses the address.
 */
#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cstdint>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DcInternal.h"
#include "platform/gfx/Graphic.h"
#include "platform/gfx/Text.h"

namespace plat {

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
  // DcSerial is 0 for a context that is no longer live, so a mismatch means the stored handle is
  // stale; the old objects are forgotten rather than selected back into it.
  if (dc_ && DcSerial(dc_) != dcSerial_) {
    // The context was deleted under the canvas: forget it and what was selected.
    dc_ = nullptr;
    oldPen_ = oldBrush_ = oldFont_ = nullptr;
  }
  // CreateHandle does nothing in this class, so the result can still be null.
  if (!dc_) CreateHandle();
  return dc_;
}

void TCanvas::Refresh() {
  // Nothing is restored into a stale context, but the remembered objects are cleared either way.
  if (dc_ && DcSerial(dc_) == dcSerial_) {
    if (oldPen_) SelectObject(dc_, oldPen_);
    if (oldBrush_) SelectObject(dc_, oldBrush_);
    if (oldFont_) SelectObject(dc_, oldFont_);
  }
  oldPen_ = oldBrush_ = oldFont_ = nullptr;
}

void TCanvas::SetHandle(HDC Dc) {
  // The serial check stops a new context at a deleted one's address from passing as already
  // attached. Null on a canvas with no context returns here, since both serials are then 0.
  if (Dc == dc_ && DcSerial(Dc) == dcSerial_) return;
  Refresh();
  dc_ = Dc;
  dcSerial_ = DcSerial(Dc);
}

void TCanvas::RequireState() {
  HDC dc = Handle();
  // Nothing is selected into a null or deleted context.
  if (!ValidDC(dc)) return;
  HGDIOBJ p = SelectObject(dc, pen_.Handle());
  // Only the first value returned is kept; later calls get the canvas's own objects back, and
  // Refresh must restore what the context held before.
  if (!oldPen_) oldPen_ = p;
  HGDIOBJ b = SelectObject(dc, brush_.Handle());
  if (!oldBrush_) oldBrush_ = b;
  HGDIOBJ f = SelectObject(dc, font_.Handle());
  if (!oldFont_) oldFont_ = f;
  SetROP2(dc, pen_.Rop2());
  SetTextColor(dc, ColorrefOf(font_.Color()));
  SetBkColor(dc, ColorrefOf(brush_.Color()));
  SetBkMode(dc, brush_.Style() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
  TPoint p;
  GetCurrentPositionEx(Handle(), &p);
  return p;
}
void TCanvas::SetPenPos(TPoint p) { MoveToEx(Handle(), p.x, p.y, nullptr); }

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(Handle(), &r);
  return r;
}

void TCanvas::MoveTo(int X, int Y) { MoveToEx(Handle(), X, Y, nullptr); }

void TCanvas::LineTo(int X, int Y) {
  Changing();
  RequireState();
  ::plat::LineTo(Handle(), X, Y);
  Changed();
}

void TCanvas::Polyline(const TPoint* Points, int Count) {
  Changing();
  RequireState();
  ::plat::Polyline(Handle(), Points, Count);
  Changed();
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
  Changing();
  RequireState();
  ::plat::Polygon(Handle(), Points, Count);
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequireState();
  ::plat::Rectangle(Handle(), X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequireState();
  ::plat::Ellipse(Handle(), X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequireState();
  ::plat::RoundRect(Handle(), X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  Changing();
  RequireState();
  ::plat::FillRect(Handle(), &R, brush_.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  Changing();
  RequireState();
  ::plat::FrameRect(Handle(), &R, brush_.Handle());
  Changed();
}

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  Changing();
  RequireState();
  ExtTextOut(Handle(), X, Y, 0, nullptr, Text.data(), UINT(Text.size()), nullptr);
  TSize s{};
  GetTextExtentPoint32(Handle(), Text.data(), int(Text.size()), &s);
  // The pen moves to the end of the text. The sum is done in 64 bits and clamped, so X = INT32_MAX
  // - 5 with a width of 10 leaves the position at INT32_MAX instead of wrapping.
  MoveToEx(Handle(), int(std::clamp<int64_t>(int64_t(X) + s.cx, INT32_MIN, INT32_MAX)), Y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, std::string_view Text) {
  Changing();
  RequireState();
  // ETO_OPAQUE fills R with the background colour, which RequireState took from the brush.
  UINT options = ETO_CLIPPED | (brush_.Style() != bsClear ? ETO_OPAQUE : 0);
  ExtTextOut(Handle(), X, Y, options, &R, Text.data(), UINT(Text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(std::string_view Text) {
  // The font is selected first so the extent is measured with it.
  RequireState();
  TSize s{};
  GetTextExtentPoint32(Handle(), Text.data(), int(Text.size()), &s);
  return s;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequireState();
  int64_t r = int64_t(X) + Graphic->Width(), b = int64_t(Y) + Graphic->Height();
  // A graphic whose right or bottom edge would pass INT32_MAX is not drawn: X = INT32_MAX - 10
  // with a width of 20 gives r = INT32_MAX + 10.
  if (r > INT32_MAX || b > INT32_MAX) return;
  Graphic->Draw(*this, TRect{X, Y, int(r), int(b)});
  Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequireState();
  Graphic->Draw(*this, R);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Canvas, const TRect& Source) {
  Changing();
  RequireState();
  // The source canvas also gets its objects selected, and its context is made if it has none.
  Canvas.RequireState();
  int64_t dw = int64_t(Dest.right) - Dest.left, dh = int64_t(Dest.bottom) - Dest.top;
  int64_t sw = int64_t(Source.right) - Source.left, sh = int64_t(Source.bottom) - Source.top;
  // Widths and heights are taken in 64 bits. A Dest from -2000000000 to 2000000000 is 4000000000
  // wide, which no int holds, so no copy is made.
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  if (fits(dw) && fits(dh) && fits(sw) && fits(sh))
    StretchBlt(Handle(), Dest.left, Dest.top, int(dw), int(dh), Canvas.Handle(), Source.left, Source.top, int(sw),
               int(sh), copyMode_);
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->Empty()) return;
  TRect inside;
  // Source must lie wholly inside the bitmap; if its intersection with the bitmap bounds differs
  // from Source, nothing is drawn.
  if (!IntersectRect(inside, Source, TRect{0, 0, Bitmap->Width(), Bitmap->Height()}) || inside != Source) return;
  // A copy of the source part with the key colour replaced by the brush.
  TBitmap tmp;
  tmp.SetSize(Source.Width(), Source.Height());
  tmp.Canvas().CopyRect(TRect{0, 0, Source.Width(), Source.Height()}, Bitmap->Canvas(), Source);
  Surface* s = tmp.GetSurface();
  if (!s) return;
  HDC dc = tmp.Canvas().Handle();
  // Pixels are compared by raw value, so only those whose stored value equals the key converted
  // for this surface are replaced; the colour's high byte is masked off first.
  uint32_t key = s->ToRaw(ColorrefToXrgb(ColorrefOf(Color) & 0xFFFFFF));
  // The fill goes through ColorRaw, which resolves system and palette colours against tmp's
  // context.
  uint32_t fill = ColorRaw(dc, ColorrefOf(brush_.Color()));
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x)
      if (s->RawPixel(x, y) == key) s->SetRawPixel(x, y, fill);
  // The final copy uses this canvas's CopyMode and stretches when Dest's size differs from
  // Source's.
  CopyRect(Dest, tmp.Canvas(), TRect{0, 0, Source.Width(), Source.Height()});
}

TColor TCanvas::Pixels(int X, int Y) {
  COLORREF c = GetPixel(Handle(), X, Y);
  // A point outside the clip or the surface gives CLR_INVALID, returned as -1.
  return c == CLR_INVALID ? TColor(-1) : TColor(c);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  Changing();
  // No RequireState here: the pixel is written directly with its own colour.
  SetPixel(Handle(), X, Y, ColorrefOf(Color));
  Changed();
}

}  // namespace plat
