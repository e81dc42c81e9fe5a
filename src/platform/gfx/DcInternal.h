#pragma once
// Implementation detail of the drawing layer: the pen, brush and context records and
// the helpers that turn logical co-ordinates and colours into device ones.
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/RegionBands.h"
#include "platform/gfx/RegionShape.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Text.h"

namespace plat {

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = 0;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  int charExtra = 0;
  TPoint windowOrg, viewportOrg, brushOrg, pos;
  std::shared_ptr<const RegionShape> clip;  // device co-ordinates; null: none
};

struct DeviceContext {
  uint64_t serial = 0;  // unique per context, so a reused address is told apart
  bool display = false;
  HBITMAP defaultBitmap = nullptr;  // memory contexts: the 1 x 1 monochrome start bitmap
  DcState st;
  std::vector<DcState> saved;

  Surface* surface() const { return st.bitmap ? st.bitmap->surface.get() : nullptr; }
  int dx() const { return st.viewportOrg.x - st.windowOrg.x; }
  int dy() const { return st.viewportOrg.y - st.windowOrg.y; }
};

bool ValidDC(HDC dc);
// The serial of a live context; 0 for null or deleted ones.
uint64_t DcSerial(HDC dc);

// 0x00RRGGBB of a COLORREF as the context shows it (palette index and palette-relative
// flags resolved through the selected palette when the target has a colour table).
uint32_t ResolveXrgb(const DeviceContext* dc, COLORREF c);
// The stored value for a COLORREF on the context's surface.
uint32_t ColorRaw(const DeviceContext* dc, COLORREF c);
inline uint32_t ColorrefToXrgb(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF XrgbToColorref(uint32_t x) {
  return ((x >> 16) & 0xFF) | (x & 0xFF00) | ((x & 0xFF) << 16);
}

// The surface's pixel mask (0xFFFFFF, or 2^bpp - 1 for indexed surfaces).
inline uint32_t RawMask(const Surface& s) {
  return s.Indexed() ? ((1u << s.BitsPerPixel()) - 1) : 0xFFFFFFu;
}

// Visible area of a context in device co-ordinates: the surface, cut by the clip.
struct ClipArea {
  TRect box;                        // bounding box, inside the surface
  const RegionShape* shape = nullptr;  // null when box is the whole visible area
  bool Empty() const { return box.IsEmpty(); }
};
ClipArea GetClipArea(const DeviceContext* dc);

// Calls f(x0, x1) for the visible parts of row y between x0 and x1 (device).
template <class F>
void ForVisibleSpans(const ClipArea& clip, int y, int x0, int x1, F&& f) {
  if (y < clip.box.top || y >= clip.box.bottom) return;
  if (x0 < clip.box.left) x0 = clip.box.left;
  if (x1 > clip.box.right) x1 = clip.box.right;
  if (x0 >= x1) return;
  if (!clip.shape) {
    f(x0, x1);
    return;
  }
  if (clip.shape->kind == RegionShape::Bands) {
    ForBandSpans(clip.shape, y, x0, x1, f);
    return;
  }
  thread_local std::vector<std::pair<int, int>> spans;
  spans.clear();
  RegionRowSpans(clip.shape, y, x0, x1, spans);
  for (auto& s : spans) f(s.first, s.second);
}

// Ternary raster operation over bit patterns P, S and D.
inline uint32_t ApplyRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0x22: return d & ~s;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0xAA: return d;
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xE2: return (d & ~s) | (p & s);
    default: break;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i)
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r;
}
// The ternary code of a binary (pen) mix mode.
uint8_t Rop2ToRop3(int rop2);
inline bool RopUsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool RopUsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// A realised brush: the raw pattern on the target surface. Hatch backgrounds are
// transparent in TRANSPARENT background mode (mask 0 there).
struct Pattern {
  bool none = true;   // null brush
  bool solid = true;  // one value
  uint32_t raw = 0;
  int w = 0, h = 0, ox = 0, oy = 0;
  std::vector<uint32_t> tile;
  std::vector<uint8_t> opaque;  // hatch: 1 where drawn
  uint32_t At(int x, int y) const {
    if (solid) return raw;
    int px = ((x - ox) % w + w) % w, py = ((y - oy) % h + h) % h;
    return tile[size_t(py) * w + px];
  }
  bool Drawn(int x, int y) const {
    if (solid || opaque.empty()) return true;
    int px = ((x - ox) % w + w) % w, py = ((y - oy) % h + h) % h;
    return opaque[size_t(py) * w + px] != 0;
  }
};
Pattern RealizeBrush(const DeviceContext* dc, HBRUSH brush);

// Fills the visible parts of a device span with a brush and ternary code.
void FillSpanPattern(Surface& s, const ClipArea& clip, int y, int x0, int x1, const Pattern& p,
                     uint8_t rop3);
// Combines a pen value into the visible pixel with a binary mix mode.
void PlotRop2(Surface& s, const ClipArea& clip, int x, int y, uint32_t raw, uint8_t rop3);

// Copies rows between surfaces with conversion and a raster code (the core of every
// blit). monoRule: a monochrome source uses the target's text and background colours.
struct BlitColors {
  uint32_t destText = 0, destBk = 0xFFFFFF;  // 0x00RRGGBB of the target context
  uint32_t srcBkRaw = 0;                     // source context background, raw
  bool monoRule = true;
};
void StretchSurface(Surface& dest, const ClipArea& clip, int x, int y, int w, int h,
                    const Surface& src, int sx, int sy, int sw, int sh, uint8_t rop3,
                    const Pattern& pat, int stretchMode, const BlitColors& colors,
                    const uint32_t* keyRaw = nullptr);

// The context's font instance (the stock system font when none is selected).
HFONT CurrentFont(const DeviceContext* dc);

}  // namespace plat

namespace plat {
// A surface of the screen's depth (8-bit screens: the current system palette).
std::unique_ptr<Surface> MakeScreenSurface(int w, int h);
// A TColor as GDI takes it: system colours resolved, palette flags kept.
inline COLORREF ColorrefOf(TColor c) {
  c = ColorToRGB(c);
  uint32_t u = uint32_t(c);
  uint32_t flags = u & 0xFF000000u;
  if (flags != 0 && flags != 0x01000000u && flags != 0x02000000u) u &= 0xFFFFFF;
  return u;
}
}  // namespace plat
