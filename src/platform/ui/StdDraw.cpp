/*
 * Shared drawing routines for the controls, built from Frame3D, FillRect and single-pixel writes
 * on a TCanvas: button faces, sunken frames and fields, dotted focus rectangles, captions with an
 * embossed disabled look, glyph strips with a transparent colour, and small arrows. Text is
 * measured on a hidden 1x1 bitmap whose canvas takes the caller's font.
 */
#include "platform/ui/StdDraw.h"

#include <algorithm>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Draw3D.h"
#include "platform/gfx/Text.h"

namespace plat {

HDC ReadyDC(TCanvas& c) {
  // TextExtent is called for its effect on the canvas, not for its result, before the handle goes
  // to DrawText.
  c.TextExtent("");
  return c.Handle();
}

void DrawButtonFace(TCanvas& c, TRect& r, bool pressed, bool thickFrame) {
  if (thickFrame) {
    c.Brush().SetColor(clWindowFrame);
    c.Brush().SetStyle(bsSolid);
    // The outer ring is drawn in clWindowFrame, and r is inset by one so that the 3D rings go
    // inside it.
    c.FrameRect(r);
    InflateRect(r, -1, -1);
  }
  if (pressed) {
    // A pressed face has a single shadow ring; a raised face has two rings, highlight and dark
    // shadow outside, light and shadow inside.
    Frame3D(c, r, clBtnShadow, clBtnShadow, 1);
  } else {
    Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(c, r, cl3DLight, clBtnShadow, 1);
  }
  c.Brush().SetColor(clBtnFace);
  c.Brush().SetStyle(bsSolid);
  c.FillRect(r);
}

void DrawSunkenFrame(TCanvas& c, TRect& r) {
  Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
}

void DrawSunkenField(TCanvas& c, TRect& r, bool framed, TColor fill) {
  if (framed) DrawSunkenFrame(c, r);
  c.Brush().SetColor(fill);
  c.Brush().SetStyle(bsSolid);
  c.FillRect(r);
}

void DrawFocusRect(TCanvas& c, const TRect& r) {
  if (r.IsEmpty()) return;
  TColor col = clWindowFrame;
  // Every second pixel is set: for left 0 and right 5, columns 0, 2 and 4 on the top and bottom
  // rows.
  for (int x = r.left; x < r.right; x += 2) {
    c.SetPixels(x, r.top, col);
    c.SetPixels(x, r.bottom - 1, col);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    c.SetPixels(r.left, y, col);
    c.SetPixels(r.right - 1, y, col);
  }
}

void DrawCaption(TCanvas& c, TRect r, const std::string& text, unsigned format, bool enabled) {
  c.Brush().SetStyle(bsClear);
  TColor saved = c.Font().Color();
  if (!enabled) {
    // A disabled caption is drawn twice: a highlight copy one pixel down and to the right, then
    // the text in the shadow colour over it.
    TRect h = r;
    OffsetRect(h, 1, 1);
    c.Font().SetColor(clBtnHighlight);
    DrawText(ReadyDC(c), text.c_str(), static_cast<int>(text.size()), &h, format);
    c.Font().SetColor(clBtnShadow);
  }
  DrawText(ReadyDC(c), text.c_str(), static_cast<int>(text.size()), &r, format);
  c.Font().SetColor(saved);
}

void DrawGlyph(TCanvas& c, int x, int y, TBitmap* glyph, int index, int count, bool enabled) {
  if (!glyph || glyph->Empty()) return;
  if (count < 1) count = 1;
  int w = glyph->Width() / count, h = glyph->Height();
  if (w <= 0) return;
  if (index >= count) index = 0;
  // The transparent colour is taken from the bottom-left pixel of the whole strip, that is, from
  // the first image, whichever index is drawn.
  TColor key = glyph->Canvas().Pixels(0, h - 1);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      TColor px = glyph->Canvas().Pixels(index * w + xx, yy);
      if (px == key || px < 0) continue;
      if (!enabled && count < 2) {
        // A disabled glyph without its own picture: light and dark grey, embossed.
        int lum = (GetRValue(px) * 30 + GetGValue(px) * 59 + GetBValue(px) * 11) / 100;
        if (lum > 192) continue;
        c.SetPixels(x + xx + 1, y + yy + 1, clBtnHighlight);
        c.SetPixels(x + xx, y + yy, clBtnShadow);
        continue;
      }
      c.SetPixels(x + xx, y + yy, px);
    }
}

void DrawArrow(TCanvas& c, const TRect& r, int direction, bool enabled) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // The size is at least 2. A 16x16 rect gives size 4, with rows of 1, 3, 5 and 7 pixels;
  // directions 0, 1 and 2 put the apex at the left, top and right, and any other value puts it at
  // the bottom.
  int size = std::max(2, std::min(r.Width(), r.Height()) / 4);
  TColor col = enabled ? clBtnText : clGrayText;
  for (int i = 0; i < size; ++i) {
    int len = i;
    for (int k = -len; k <= len; ++k) {
      int x = 0, y = 0;
      switch (direction) {
        case 0: x = cx - size / 2 + i; y = cy + k; break;
        case 1: x = cx + k; y = cy - size / 2 + i; break;
        case 2: x = cx + size / 2 - i; y = cy + k; break;
        default: x = cx + k; y = cy + size / 2 - i; break;
      }
      c.SetPixels(x, y, col);
    }
  }
}

}  // namespace plat

namespace plat {

namespace {
TCanvas& ScratchCanvas(const TFont* font) {
  // The bitmap is created once on first use and never freed. Each call assigns its font to the
  // canvas, so the last caller's font stays set.
  static TBitmap* scratch = [] {
    auto* b = new TBitmap();
    b->SetSize(1, 1);
    return b;
  }();
  TCanvas& c = scratch->Canvas();
  c.Font().Assign(font);
  return c;
}
}  // namespace

int MeasureText(const TFont* font, const std::string& text) {
  // Empty text returns 0 without touching the scratch canvas.
  if (text.empty()) return 0;
  return ScratchCanvas(font).TextWidth(text);
}

// "Ag" covers both an ascender and a descender, giving a full line height.
int FontLineHeight(const TFont* font) { return ScratchCanvas(font).TextHeight("Ag"); }

}  // namespace plat
