// Lines and filled shapes: pen outlines and brush interiors, mixed with ROP2.
#include <algorithm>
#include <cstdlib>

#include "platform/gfx/Dc.h"
#include "platform/gfx/DcInternal.h"
#include "platform/gfx/RegionShape.h"

namespace plat {

namespace {

// A pen resolved against a context: none means nothing is drawn, raw and bkRaw are the pen and
// background colours as stored surface values, and opaqueGaps says dash gaps are painted in bkRaw.
struct PenInfo {
  bool none = true;
  int width = 1;
  int style = PS_SOLID;
  uint32_t raw = 0;
  uint32_t bkRaw = 0;
  bool opaqueGaps = false;
};

// Returns the default, with none set, when there is no pen, the pen is PS_NULL or there is no
// surface. A width below 1 becomes 1, and a pen wider than 1 is drawn solid unless it is
// PS_INSIDEFRAME.
PenInfo RealizePen(const DeviceContext* dc) {
  PenInfo p;
  HPEN pen = dc->st.pen;
  if (!pen || pen->lp.lopnStyle == PS_NULL || !dc->surface()) return p;
  p.none = false;
  p.width = std::max(1, pen->lp.lopnWidth.x);
  p.style = int(pen->lp.lopnStyle);
  if (p.width > 1 && p.style != PS_INSIDEFRAME) p.style = PS_SOLID;  // wide pens are solid
  p.raw = ColorRaw(dc, pen->lp.lopnColor);
  p.bkRaw = ColorRaw(dc, dc->st.bkColor);
  p.opaqueGaps = dc->st.bkMode == OPAQUE;
  return p;
}

// Dash patterns in pixels: on, off, on, off...
const int* DashPattern(int style, int& n) {
  static const int dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6}, dashdotdot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: n = 2; return dash;
    case PS_DOT: n = 2; return dot;
    case PS_DASHDOT: n = 4; return dashdot;
    case PS_DASHDOTDOT: n = 6; return dashdotdot;
    // Any other style gives n = 0 and null, which Plot treats as a solid line.
    default: n = 0; return nullptr;
  }
}

// Draws pen lines by stepping pixel by pixel. The dash position lives in the drawer, so successive
// Line calls on one drawer continue the pattern across joints. The pen, mix code and clip area are
// taken once, at construction.
class LineDrawer {
 public:
  LineDrawer(DeviceContext* dc) : dc_(dc), pen_(RealizePen(dc)), clip_(GetClipArea(dc)) {
    rop_ = Rop2ToRop3(dc->st.rop2);
    dash_ = DashPattern(pen_.style, dashCount_);
    solid_.raw = pen_.raw;
    solid_.none = false;
  }
  bool Active() const { return !pen_.none && dc_->surface() && !clip_.Empty(); }

  // From (x0, y0) towards (x1, y1) in device co-ordinates, leaving out the end point.
  void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (!Active()) return;
    int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Skip the part before the visible area on long lines cheaply: bound the steps.
    int64_t steps = std::max(dx, dy);
    // lim is the clip box's width plus height plus room for the pen. An endpoint closer than that
    // to the box counts as near.
    int64_t lim = int64_t(clip_.box.right - clip_.box.left) + int64_t(clip_.box.bottom - clip_.box.top) +
                  4 * int64_t(pen_.width) + 8;
    // Lines of more than 2^20 steps, or of more than 4096 steps with both ends far away, are not
    // stepped in full. For example, a 10000-step line passing from far left to far right of a
    // 100x100 clip goes to ClipLong instead of plotting 10000 points.
    if (steps > (int64_t(1) << 20) || (steps > 4096 && !Near(x0, y0, lim) && !Near(x1, y1, lim))) {
      ClipLong(x0, y0, x1, y1);  // only the part that can reach the visible box
      return;
    }
    // Error-term stepping: err tracks the distance from the ideal line, and each step moves x, y
    // or both. The loop runs max(dx, dy) times, so the end point is never plotted.
    int64_t err = dx - dy, x = x0, y = y0;
    for (int64_t i = 0; i < steps; ++i) {
      Plot(x, y);
      int64_t e2 = 2 * err;
      if (e2 > -dy) err -= dy, x += sx;
      if (e2 < dx) err += dx, y += sy;
    }
  }

 private:
  bool Near(int64_t x, int64_t y, int64_t lim) const {
    return x > clip_.box.left - lim && x < clip_.box.right + lim && y > clip_.box.top - lim &&
           y < clip_.box.bottom + lim;
  }
  // Very long lines: sample only the steps that can reach the visible box.
  void ClipLong(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // Clips the parameter t in [0, 1] against the box widened by margin on each axis, one axis at
    // a time. It then plots only the integer steps between t0*len and t1*len, each rounded to the
    // nearest pixel. The dash pattern advances only for these sampled steps.
    double len = double(std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)));
    double margin = pen_.width + 2;
    double t0 = 0, t1 = 1;
    auto clipAxis = [&](double p0, double d, double lo, double hi) {
      // A zero direction on an axis keeps the whole range when the start lies inside it, and
      // rejects the line otherwise.
      if (d == 0) return p0 >= lo && p0 <= hi;
      double a = (lo - p0) / d, b = (hi - p0) / d;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a), t1 = std::min(t1, b);
      return t0 <= t1;
    };
    if (!clipAxis(double(x0), double(x1 - x0), clip_.box.left - margin, clip_.box.right + margin)) return;
    if (!clipAxis(double(y0), double(y1 - y0), clip_.box.top - margin, clip_.box.bottom + margin)) return;
    // b gets 1 added so the step at t1 is included. The loop still stops before len, so the end
    // point is left out as in Line.
    int64_t a = int64_t(t0 * len), b = int64_t(t1 * len) + 1;
    for (int64_t i = std::max<int64_t>(0, a); i < std::min<int64_t>(int64_t(len), b); ++i) {
      double t = double(i) / len;
      Plot(int64_t(double(x0) + t * double(x1 - x0) + 0.5), int64_t(double(y0) + t * double(y1 - y0) + 0.5));
    }
  }

  // The dash position advances on every call, before the range check and whether or not the pixel
  // lies inside the clip, so the pattern stays aligned along the line.
  void Plot(int64_t x, int64_t y) {
    bool on = true;
    if (dash_) {
      on = (dashIndex_ % 2) == 0;
      // With the dot pattern {3, 3}, calls 0 to 2 are on and calls 3 to 5 are off, then the
      // pattern repeats.
      if (++dashPos_ >= dash_[dashIndex_]) dashPos_ = 0, dashIndex_ = (dashIndex_ + 1) % dashCount_;
      if (!on && !pen_.opaqueGaps) return;
    }
    uint32_t raw = on ? pen_.raw : pen_.bkRaw;
    // Points beyond half the int range are dropped, so the int casts and the width offsets below
    // cannot overflow.
    if (x < INT32_MIN / 2 || x > INT32_MAX / 2 || y < INT32_MIN / 2 || y > INT32_MAX / 2) return;
    Surface& s = *dc_->surface();
    if (pen_.width <= 1) {
      PlotRop2(s, clip_, int(x), int(y), raw, rop_);
      return;
    }
    // A wide pen stamps a w by w square around the point as w span fills. For example, width 3 at
    // (10, 10) covers 9..11 in both axes, and width 4 covers 8..11.
    Pattern p = solid_;
    p.raw = raw;
    int w = pen_.width, x0 = int(x) - w / 2, y0 = int(y) - w / 2;
    for (int yy = y0; yy < y0 + w; ++yy) FillSpanPattern(s, clip_, yy, x0, x0 + w, p, rop_ == 0xCC ? 0xF0 : rop_);
  }

  DeviceContext* dc_;
  PenInfo pen_;
  ClipArea clip_;
  uint8_t rop_;
  Pattern solid_;
  const int* dash_ = nullptr;
  int dashCount_ = 0, dashIndex_ = 0, dashPos_ = 0;
};

// Fills a shape (device co-ordinates) with a brush and ROP2, row by row.
void FillShape(DeviceContext* dc, const RegionShape* shape, const Pattern& p, uint8_t rop3) {
  // Switches to the banded form when Banded gives one. Only the rows of the clip box's
  // intersection with the shape box are walked. The span buffer is reused across rows.
  Surface* s = dc->surface();
  if (!s || !shape || p.none) return;
  if (const RegionShape* b = Banded(shape)) shape = b;
  ClipArea clip = GetClipArea(dc);
  TRect box;
  if (!IntersectRect(box, clip.box, shape->box)) return;
  std::vector<std::pair<int, int>> spans;
  for (int y = box.top; y < box.bottom; ++y) {
    spans.clear();
    RegionRowSpans(shape, y, box.left, box.right, spans);
    for (auto& sp : spans) FillSpanPattern(*s, clip, y, sp.first, sp.second, p, rop3);
  }
}

// The ternary code for pen and brush output under the context's ROP2 (P is the
// pen or brush value).
uint8_t MixCode(const DeviceContext* dc) { return Rop2ToRop3(dc->st.rop2); }

// A solid pattern in the pen colour, or a none pattern when the pen would draw nothing; used to
// paint figure outlines as filled rings.
Pattern PenPattern(const DeviceContext* dc) {
  Pattern p;
  PenInfo pen = RealizePen(dc);
  if (pen.none) return p;
  p.none = false;
  p.raw = pen.raw;
  return p;
}

// Gives 0 for no pen or a PS_NULL pen and at least 1 otherwise. Unlike RealizePen, it does not
// look at the surface.
int PenWidth(const DeviceContext* dc) {
  HPEN pen = dc->st.pen;
  if (!pen || pen->lp.lopnStyle == PS_NULL) return 0;
  return std::max(1, pen->lp.lopnWidth.x);
}

// Counts only dash styles on pens at most 1 wide, since RealizePen draws wider non-PS_INSIDEFRAME
// pens solid.
bool PenIsDashed(const DeviceContext* dc) {
  HPEN pen = dc->st.pen;
  return pen && pen->lp.lopnStyle >= PS_DASH && pen->lp.lopnStyle <= PS_DASHDOTDOT && pen->lp.lopnWidth.x <= 1;
}

void Normalize(int64_t& l, int64_t& t, int64_t& r, int64_t& b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
}

// Draws a closed figure: outline = outer minus inner in the pen, inner in the brush.
// With a null pen the brush fills the figure one pixel smaller at the right and bottom.
template <class MakeShape>
BOOL DrawFigure(HDC Dc, int L, int T, int R, int B, MakeShape make) {
  if (!ValidDC(Dc) || !Dc->surface()) return false;
  // Converts logical to device co-ordinates in 64 bits, so extreme int inputs plus the offset
  // cannot overflow.
  int64_t l = int64_t(L) + Dc->dx(), t = int64_t(T) + Dc->dy(), r = int64_t(R) + Dc->dx(), b = int64_t(B) + Dc->dy();
  Normalize(l, t, r, b);
  uint8_t mix = MixCode(Dc);
  Pattern brush = RealizeBrush(Dc, Dc->st.brush);
  int pw = PenWidth(Dc);
  if (pw == 0) {
    // The last argument to make is the inset, which is used by shapes such as RoundRect that
    // shrink their corners.
    ShapePtr fill = make(l, t, r - 1, b - 1, 0);
    FillShape(Dc, fill.get(), brush, mix);
    return true;
  }
  ShapePtr outer = make(l, t, r, b, 0);
  // The inner shape exists only when both sides exceed twice the pen width. For example, pen 3 on
  // a box 6 wide gives null, and FillShape returns at once on a null shape, so no brush is
  // painted.
  ShapePtr inner = (r - l > 2 * pw && b - t > 2 * pw) ? make(l + pw, t + pw, r - pw, b - pw, pw) : nullptr;
  FillShape(Dc, inner.get(), brush, mix);
  if (PenIsDashed(Dc)) return true;  // the caller draws the dashed outline as lines
  ShapePtr ring = CombineShapes(outer, inner, RGN_DIFF);
  FillShape(Dc, ring.get(), PenPattern(Dc), mix);
  return true;
}

}  // namespace

// Draws from the current position, leaving out the target point, then stores the target in logical
// co-ordinates as the new position.
BOOL LineTo(HDC Dc, int X, int Y) {
  if (!ValidDC(Dc)) return false;
  LineDrawer d(Dc);
  TPoint p = Dc->st.pos;
  d.Line(int64_t(p.x) + Dc->dx(), int64_t(p.y) + Dc->dy(), int64_t(X) + Dc->dx(), int64_t(Y) + Dc->dy());
  Dc->st.pos = TPoint{X, Y};
  return true;
}

BOOL Polyline(HDC Dc, const TPoint* Points, int Count) {
  if (!ValidDC(Dc) || !Points || Count < 2) return false;
  LineDrawer d(Dc);
  // One drawer serves all segments, so the dash pattern runs on across vertices. Each segment
  // leaves out its end point, which the next segment starts on.
  for (int i = 0; i + 1 < Count; ++i)
    d.Line(int64_t(Points[i].x) + Dc->dx(), int64_t(Points[i].y) + Dc->dy(), int64_t(Points[i + 1].x) + Dc->dx(),
           int64_t(Points[i + 1].y) + Dc->dy());
  return true;
}

BOOL Polygon(HDC Dc, const TPoint* Points, int Count) {
  if (!ValidDC(Dc) || !Points || Count < 2) return false;
  // Converts the points to device co-ordinates once. The copy is filled with the brush under the
  // context's fill mode, then outlined, including the closing edge from the last point to the
  // first.
  std::vector<TPoint> dev(Points, Points + Count);
  for (auto& p : dev) p.x += Dc->dx(), p.y += Dc->dy();
  ShapePtr fill = MakePolygonShape(dev.data(), Count, Dc->st.polyFillMode);
  FillShape(Dc, fill.get(), RealizeBrush(Dc, Dc->st.brush), MixCode(Dc));
  LineDrawer d(Dc);
  for (int i = 0; i < Count; ++i) {
    const TPoint& a = dev[size_t(i)];
    const TPoint& b = dev[size_t((i + 1) % Count)];
    d.Line(a.x, a.y, b.x, b.y);
  }
  return true;
}

BOOL Rectangle(HDC Dc, int Left, int Top, int Right, int Bottom) {
  BOOL ok = DrawFigure(Dc, Left, Top, Right, Bottom, [](int64_t l, int64_t t, int64_t r, int64_t b, int) {
    return MakeRectShape(l, t, r, b);
  });
  // With a dashed pen DrawFigure painted only the brush, so the outline is traced here along the
  // last pixel row and column inside (right and bottom minus 1). The fifth point returns to the
  // start, so every edge is drawn.
  if (ok && PenIsDashed(Dc)) {
    int l = std::min(Left, Right), r = std::max(Left, Right) - 1, t = std::min(Top, Bottom),
        b = std::max(Top, Bottom) - 1;
    TPoint pts[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    Polyline(Dc, pts, 5);
  }
  return ok;
}

BOOL Ellipse(HDC Dc, int Left, int Top, int Right, int Bottom) {
  return DrawFigure(Dc, Left, Top, Right, Bottom, [](int64_t l, int64_t t, int64_t r, int64_t b, int) {
    return MakeEllipseShape(l, t, r, b);
  });
}

BOOL RoundRect(HDC Dc, int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight) {
  // Shrinks the corner ellipse by twice the inset, so the inner curve follows the outer one. For
  // example, ellipse width 20 with pen 3 gives 14 inside, and the result never goes below 0.
  return DrawFigure(Dc, Left, Top, Right, Bottom, [&](int64_t l, int64_t t, int64_t r, int64_t b, int inset) {
    return MakeRoundRectShape(l, t, r, b, std::max(0, std::abs(EllipseWidth) - 2 * inset),
                              std::max(0, std::abs(EllipseHeight) - 2 * inset));
  });
}

// Returns 0 on bad arguments or no surface and 1 otherwise, even for an empty rectangle. The brush
// is always copied (0xF0), whatever the ROP2.
int FillRect(HDC Dc, const TRect* R, HBRUSH Brush) {
  if (!ValidDC(Dc) || !R || !Brush || !Dc->surface()) return 0;
  if (R->IsEmpty()) return 1;
  ShapePtr s = MakeRectShape(int64_t(R->left) + Dc->dx(), int64_t(R->top) + Dc->dy(), int64_t(R->right) + Dc->dx(),
                             int64_t(R->bottom) + Dc->dy());
  FillShape(Dc, s.get(), RealizeBrush(Dc, Brush), 0xF0);
  return 1;
}

int FrameRect(HDC Dc, const TRect* R, HBRUSH Brush) {
  if (!ValidDC(Dc) || !R || !Brush) return 0;
  if (R->IsEmpty()) return 1;
  // Four one-pixel sides, with the vertical ones trimmed by one at each end so corners are painted
  // once. For example, (0,0,4,3) paints rows 0 and 2 fully plus pixels (0,1) and (3,1). FillRect
  // skips any side that comes out empty.
  TRect sides[] = {{R->left, R->top, R->right, R->top + 1},
                   {R->left, R->bottom - 1, R->right, R->bottom},
                   {R->left, R->top + 1, R->left + 1, R->bottom - 1},
                   {R->right - 1, R->top + 1, R->right, R->bottom - 1}};
  for (auto& s : sides) FillRect(Dc, &s, Brush);
  return 1;
}

BOOL InvertRect(HDC Dc, const TRect* R) {
  if (!ValidDC(Dc) || !R) return false;
  if (R->IsEmpty()) return true;
  ShapePtr s = MakeRectShape(int64_t(R->left) + Dc->dx(), int64_t(R->top) + Dc->dy(), int64_t(R->right) + Dc->dx(),
                             int64_t(R->bottom) + Dc->dy());
  // A non-none pattern with code 0x55 inverts the destination, so the pattern's colour is never
  // used.
  Pattern none;
  none.none = false;
  FillShape(Dc, s.get(), none, 0x55);
  return true;
}

BOOL FillRgn(HDC Dc, HRGN Rgn, HBRUSH Brush) {
  if (!ValidDC(Dc) || !Rgn || !Brush) return false;
  // The region's shape is moved by the context's offset into a new shape, so the region itself is
  // left as it was.
  ShapePtr s = OffsetShape(Rgn->shape, Dc->dx(), Dc->dy());
  FillShape(Dc, s.get(), RealizeBrush(Dc, Brush), 0xF0);
  return true;
}

BOOL PaintRgn(HDC Dc, HRGN Rgn) { return ValidDC(Dc) && FillRgn(Dc, Rgn, Dc->st.brush); }

BOOL FrameRgn(HDC Dc, HRGN Rgn, HBRUSH Brush, int Width, int Height) {
  if (!ValidDC(Dc) || !Rgn || !Brush || Width < 0 || Height < 0) return false;
  ShapePtr s = OffsetShape(Rgn->shape, Dc->dx(), Dc->dy());
  ShapePtr inner = s;
  // The inner part is what stays covered when the region is moved Width left and right and Height
  // up and down, and the frame is the region minus it. For example, a 10x10 square with Width 2
  // and Height 1 leaves an inner 6x8, so the frame is 2 wide at the sides and 1 at top and bottom.
  inner = CombineShapes(inner, OffsetShape(s, Width, 0), RGN_AND);
  inner = CombineShapes(inner, OffsetShape(s, -Width, 0), RGN_AND);
  inner = CombineShapes(inner, OffsetShape(s, 0, Height), RGN_AND);
  inner = CombineShapes(inner, OffsetShape(s, 0, -Height), RGN_AND);
  ShapePtr ring = CombineShapes(s, inner, RGN_DIFF);
  FillShape(Dc, ring.get(), RealizeBrush(Dc, Brush), 0xF0);
  return true;
}

}  // namespace plat
