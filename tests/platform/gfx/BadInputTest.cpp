// Calls with missing handles or impossible arguments fail quietly instead of
// touching memory they do not own.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"

using namespace plat;
using gfxtest::Target;

// The loop runs with a null handle and with one already freed by DeleteDC. Every call must give
// its failure value: FALSE, nullptr, 0, CLR_INVALID or ERROR. The first DeleteDC in the loop also
// shows that deleting gone a second time is refused.
TEST(BadInput, NullAndDeletedContextsAreRefused) {
  HDC gone = CreateCompatibleDC(nullptr);
  EXPECT_TRUE(DeleteDC(gone));
  for (HDC dc : {HDC(nullptr), gone}) {
    TRect r{0, 0, 5, 5};
    TPoint p{};
    TSize s{};
    TTextMetric tm;
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(LineTo(dc, 3, 3));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 3, 3));
    EXPECT_FALSE(Ellipse(dc, 0, 0, 3, 3));
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, BLACKNESS));
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_EQ(DrawText(dc, "x", 1, &r, 0), 0);
    EXPECT_FALSE(GetTextExtentPoint32(dc, "x", 1, &s));
    EXPECT_FALSE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetClipBox(dc, &r), ERROR);
    EXPECT_FALSE(SetWindowOrgEx(dc, 1, 1, &p));
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(GetDCSurface(dc), nullptr);
  }
}

// Every call here is refused. The count of 16 white pixels on the 4x4 target afterwards shows that
// none of them drew.
TEST(BadInput, ImpossibleArgumentsFailWithoutDrawing) {
  Target t(4, 4);
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(SelectObject(t.dc, nullptr), nullptr);
  EXPECT_FALSE(Polyline(t.dc, nullptr, 3));
  TPoint one[] = {{1, 1}};
  EXPECT_FALSE(Polyline(t.dc, one, 1));
  // A single point is too few for a polyline, and a negative count is refused.
  EXPECT_FALSE(Polygon(t.dc, one, -4));
  EXPECT_EQ(CreatePolygonRgn(one, -1, WINDING), nullptr);
  EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 0, nullptr), nullptr);
  // 100000 by 100000 at 32 bits would need 40,000,000,000 bytes.
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreatePen(99, 1, 0), nullptr);
  EXPECT_EQ(CreateHatchBrush(42, 0), nullptr);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
  EXPECT_FALSE(ExtTextOut(t.dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
  EXPECT_EQ(DrawText(t.dc, "x", 1, nullptr, 0), 0);
  EXPECT_EQ(GetDIBits(t.dc, t.bmp, 0, 4, nullptr, nullptr, DIB_RGB_COLORS), 0);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 4;
  // With a bit count of 13, every DIB transfer using this header returns 0.
  info.bmiHeader.biBitCount = 13;
  uint8_t bits[64] = {};
  EXPECT_EQ(GetDIBits(t.dc, t.bmp, 0, 4, bits, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(t.dc, t.bmp, 0, 4, bits, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(StretchDIBits(t.dc, 0, 0, 4, 4, 0, 0, 4, 4, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(t.dc, 0, 0, 4, 4, 0, 0, 4, 4, nullptr, &info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_FALSE(SetStretchBltMode(t.dc, 77));
  EXPECT_EQ(SetBkMode(t.dc, 9), 0);
  EXPECT_EQ(t.Count(RGB(255, 255, 255)), 16);
  // Zero-sized and inverted requests draw nothing.
  Target s(4, 4, 32, RGB(0, 0, 0));
  // A zero-sized target or source returns TRUE but changes no pixel.
  EXPECT_TRUE(StretchBlt(t.dc, 0, 0, 0, 4, s.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_TRUE(StretchBlt(t.dc, 0, 0, 4, 4, s.dc, 0, 0, 0, 0, SRCCOPY));
  // The results of these three calls are not checked. Only the final pixel count matters, and the
  // StretchBlt's x plus width exceeds the int range.
  StretchBlt(t.dc, 2000000000, 0, 2000000000, 4, s.dc, 0, 0, 4, 4, SRCCOPY);
  Ellipse(t.dc, 3, 3, 3, 3);
  RoundRect(t.dc, 0, 0, 0, 0, -5, -5);
  EXPECT_EQ(t.Count(RGB(255, 255, 255)), 16);
}

// The screen depth is forced to 8 and then 4 bits, and a default TBitmap takes that depth. Text,
// fill and ellipse must still draw. The ellipse's top middle pixel reads back as clRed. The
// corner, filled with clBtnFace, reads back as clSilver. Copying into a 24-bit bitmap keeps the
// red pixel.
TEST(BadInput, IndexedScreensDrawEverything) {
  for (int bits : {8, 4}) {
    SetScreenBitsForTesting(bits);
    TBitmap b;  // device format: the screen's depth
    b.SetSize(40, 20);
    EXPECT_EQ(b.GetSurface()->BitsPerPixel(), bits);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(TRect{0, 0, 40, 20});
    c.Font().SetSize(10);
    c.TextOut(1, 1, "Abc");
    c.Pen().SetColor(clRed);
    c.Ellipse(0, 0, 40, 20);
    EXPECT_EQ(c.Pixels(20, 0), clRed);
    EXPECT_EQ(c.Pixels(39, 19), clSilver);
    TBitmap copy;
    copy.SetPixelFormat(pf24bit);
    copy.SetSize(40, 20);
    copy.Canvas().Draw(0, 0, &b);
    EXPECT_EQ(copy.Canvas().Pixels(20, 0), clRed);
  }
  // Resets the forced depth after the loop, so later tests do not run at 4 bits.
  SetScreenBitsForTesting(0);
}

TEST(BadInput, ExtremeCoordinatesNeitherOverflowNorHang) {
  Target t(10, 2);
  HGDIOBJ old = SelectObject(t.dc, GetStockObject(BLACK_PEN));
  MoveToEx(t.dc, -2147483647, 0, nullptr);
  // Only the top row turns black, and the bottom row stays untouched.
  LineTo(t.dc, 10, 0);  // starts far away: only the visible part is walked
  EXPECT_EQ(t.Pattern(RGB(0, 0, 0)), "##########\n..........\n");
  SelectObject(t.dc, old);
  TRect huge{-2147483647, -2147483647, 2147483647, 2147483647};
  // The huge rectangle clips to the whole target, so the white pixel at (0,1) inverts to black.
  EXPECT_TRUE(InvertRect(t.dc, &huge));
  EXPECT_EQ(t.At(0, 1), RGB(0, 0, 0));
  Target s(2, 2);
  // A negative width is refused even at the far left.
  EXPECT_FALSE(BitBlt(t.dc, -2147483647, 0, -5, 1, s.dc, 0, 0, SRCCOPY));
  BitBlt(t.dc, 2147483647, 2147483647, 2147483647, 2147483647, s.dc, -2147483647, -2147483647, SRCCOPY);
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(4, 4);
  TCanvas& c = b.Canvas();
  c.TextOut(2147483600, 2147483600, "far away");
  c.TextOut(-2147483647, 0, "far left");
  c.Draw(2147483647, 0, &b);
  c.CopyRect(huge, c, huge);
  c.BrushCopy(huge, &b, huge, clWhite);
  TRect r = huge;
  DrawText(c.Handle(), "wrapped text", -1, &r, DT_WORDBREAK | DT_CENTER);
  // None of the far-off text, draws or copies may change (0,0), which must still read clWhite.
  EXPECT_EQ(c.Pixels(0, 0), clWhite);
}

// DeleteDC on a handle the canvas still holds clears the canvas's handle, so later drawing goes
// nowhere. The canvas can then take a new handle. It lets go of that one before the handle is
// deleted.
TEST(BadInput, CanvasSurvivesItsContextBeingDeleted) {
  TCanvas c;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  c.SetHandle(dc);
  c.Pen().SetColor(clRed);
  c.Rectangle(0, 0, 4, 4);
  SelectObject(dc, old);
  DeleteDC(dc);  // deleted while the canvas still holds it
  EXPECT_EQ(c.Handle(), nullptr);
  c.Rectangle(0, 0, 4, 4);  // draws nowhere
  HDC again = CreateCompatibleDC(nullptr);
  c.SetHandle(again);
  EXPECT_EQ(c.Handle(), again);
  c.SetHandle(nullptr);
  DeleteDC(again);
  DeleteObject(b);
}
