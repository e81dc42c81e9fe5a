// Writes a PNG of a canvas with text, a gradient of rectangles, a masked blit and
// an ellipse, drawn by the drawing layer alone.
#include <cstdio>

#include "platform/gfx/Gfx.h"

using namespace plat;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gfx_demo OUTPUT.png\n");
    return 2;
  }
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(480, 320);
  TCanvas& c = page.Canvas();
  c.Brush().SetColor(clBtnFace);
  c.FillRect(Rect(0, 0, 480, 320));

  // A gradient of rectangles, blue to white.
  for (int i = 0; i < 32; ++i) {
    c.Brush().SetColor(TColor(RGB(i * 8, i * 8, 128 + i * 4)));
    c.FillRect(Rect(16 + i * 7, 16, 16 + (i + 1) * 7, 96));
  }
  TRect frame = Rect(14, 14, 242, 98);
  Frame3D(c, frame, clBtnShadow, clBtnHighlight, 2);

  // An ellipse with an outline.
  c.Pen().SetColor(clNavy);
  c.Pen().SetWidth(3);
  c.Brush().SetColor(clYellow);
  c.Ellipse(270, 16, 460, 130);

  // A masked blit: a picture with a white background drawn through its mask.
  TBitmap pic;
  pic.SetPixelFormat(pf24bit);
  pic.SetSize(64, 64);
  pic.Canvas().Brush().SetColor(clWhite);
  pic.Canvas().FillRect(Rect(0, 0, 64, 64));
  pic.Canvas().Pen().SetColor(clMaroon);
  pic.Canvas().Brush().SetColor(clRed);
  TPoint star[] = {{32, 2}, {40, 24}, {62, 24}, {44, 38}, {52, 62}, {32, 46}, {12, 62}, {20, 38}, {2, 24}, {24, 24}};
  pic.Canvas().Polygon(star, 10);
  TBitmap mask;
  mask.SetMonochrome(true);
  mask.SetSize(64, 64);
  SetBkColor(pic.Canvas().Handle(), RGB(255, 255, 255));
  BitBlt(mask.Canvas().Handle(), 0, 0, 64, 64, pic.Canvas().Handle(), 0, 0, SRCCOPY);
  // Stripes under the picture show where it is transparent.
  for (int i = 0; i < 8; ++i) {
    c.Brush().SetColor(i % 2 ? clTeal : clAqua);
    c.FillRect(Rect(270 + i * 24, 150, 270 + (i + 1) * 24, 300));
  }
  HDC dc = c.Handle();
  SetTextColor(dc, 0);
  SetBkColor(dc, RGB(255, 255, 255));
  for (int k = 0; k < 2; ++k) {
    int x = 290 + k * 84, y = 160 + k * 40, w = 64 + k * 32;
    SetStretchBltMode(dc, WHITEONBLACK);
    StretchBlt(dc, x, y, w, w, mask.Canvas().Handle(), 0, 0, 64, 64, SRCAND);
    TBitmap cut;
    cut.Assign(&pic);
    BitBlt(cut.Canvas().Handle(), 0, 0, 64, 64, mask.Canvas().Handle(), 0, 0, 0x00220326 /* DSna */);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, w, w, cut.Canvas().Handle(), 0, 0, 64, 64, SRCPAINT);
  }

  // Text in three faces, with styles, DrawText alignment and a prefix.
  c.Brush().SetStyle(bsClear);
  c.Font().SetName("Times New Roman");
  c.Font().SetSize(16);
  c.Font().SetColor(clBlack);
  c.TextOut(16, 110, "Kelvaro \xFC" "ber alles");
  c.Font().SetName("Arial");
  c.Font().SetSize(10);
  c.Font().SetStyle(fsBold);
  c.TextOut(16, 146, "Arial bold, 10 points");
  c.Font().SetStyle(fsItalic | fsUnderline);
  c.TextOut(16, 166, "Italic and underlined");
  c.Font().SetStyle(fsStrikeOut);
  c.Font().SetName("Courier New");
  c.TextOut(16, 186, "Courier, struck out");
  c.Font().SetStyle(0);
  c.Font().SetName("MS Sans Serif");
  c.Font().SetSize(8);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clWindow);
  TRect box = Rect(16, 210, 250, 300);
  c.FillRect(box);
  c.Pen().SetWidth(1);
  c.Pen().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  c.Rectangle(box);
  InflateRect(box, -4, -4);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, "&Centred, with a prefix, wrapped over the lines of the box as the words come.", -1, &box,
           DT_CENTER | DT_WORDBREAK);
  TRect bottom = box;
  DrawText(dc, "Right\taligned", -1, &bottom, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS);

  if (!SavePng(page, argv[1])) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
