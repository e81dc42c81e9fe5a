// Raster operations between surfaces: BitBlt, StretchBlt and PatBlt with ternary
// codes, format conversion and the monochrome rules.
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/gfx/Dc.h"
#include "platform/gfx/DcInternal.h"

namespace plat {

namespace {

// Turns source values into target values. Lives on the stack of one blit: the table
// for indexed sources is inline, so a plain copy allocates nothing.
class Converter {
 public:
  Converter(const Surface& src, const Surface& dst, const BlitColors& c) : dst_(dst) {
    bool srcMono = src.Monochrome(), dstMono = dst.Monochrome();
    if (src.Indexed()) {
      lutSize_ = size_t(1) << src.BitsPerPixel();
      bool sameTable = dst.Indexed() && src.BitsPerPixel() == dst.BitsPerPixel() && src.Colors() == dst.Colors();
      identity_ = sameTable || (srcMono && dstMono);
      for (size_t i = 0; i < lutSize_; ++i) {
        uint32_t v;
        if (identity_)
          v = uint32_t(i);
        else if (srcMono && c.monoRule)
          v = dst.ToRaw(i == 0 ? c.destText : c.destBk);
        else if (dstMono)
          v = i == c.srcBkRaw ? 1 : 0;
        else
          v = dst.ToRaw(src.RawToRGB(uint32_t(i)));
        lut_[i] = v;
      }
    } else {
      dstMono_ = dstMono;
      srcBk_ = c.srcBkRaw;
      identity_ = !dst.Indexed();
    }
  }
  bool Identity() const { return identity_; }
  // Whole rows of an indexed source go through the table.
  bool ByTable() const { return lutSize_ != 0; }
  void TableRow(const uint8_t* s, uint32_t* out, int n) const {
    if (lutSize_ == 2) {
      // Two entries (a mask) are chosen by arithmetic, which runs on many pixels at once.
      const uint32_t zero = lut_[0], flip = lut_[0] ^ lut_[1];
      for (int i = 0; i < n; ++i) out[i] = zero ^ (flip & (0u - uint32_t(s[i] & 1)));
      return;
    }
    for (int i = 0; i < n; ++i) out[i] = lut_[s[i] & (lutSize_ - 1)];
  }
  uint32_t operator()(uint32_t v) {
    if (lutSize_) return lut_[v & (lutSize_ - 1)];
    if (identity_) return v;
    if (dstMono_) return v == srcBk_ ? 1 : 0;
    auto it = cache_.find(v);
    if (it != cache_.end()) return it->second;
    uint32_t r = dst_.ToRaw(v);
    if (cache_.size() < 65536) cache_.emplace(v, r);
    return r;
  }

 private:
  const Surface& dst_;
  std::array<uint32_t, 256> lut_{};
  size_t lutSize_ = 0;
  bool identity_ = false, dstMono_ = false;
  uint32_t srcBk_ = 0;
  std::unordered_map<uint32_t, uint32_t> cache_;
};

inline uint32_t ReadRaw(const Surface& s, int x, int y) {
  return s.Indexed() ? s.Row8(y)[x] : s.Row32(y)[x];
}
inline void WriteRaw(Surface& s, int x, int y, uint32_t v) {
  if (s.Indexed())
    s.Row8(y)[x] = uint8_t(v);
  else
    s.Row32(y)[x] = v;
}

// The row loops of the common codes; with Apart the rows are known not to
// overlap, which lets the compiler work on several pixels at once.
template <bool Apart>
void RopRowLoops(uint8_t code, uint32_t* d0, const uint32_t* s0, int n, uint32_t p, uint32_t mask) {
  uint32_t* __restrict d = d0;
  const uint32_t* __restrict s = s0;
  if constexpr (!Apart) {
    // Within one row: a target to the right of its source is walked from the
    // right, so every pixel is read before it is overwritten.
    if (d0 > s0)
      for (int i = n - 1; i >= 0; --i) d0[i] = ApplyRop3(code, p, s0[i], d0[i]) & mask;
    else
      for (int i = 0; i < n; ++i) d0[i] = ApplyRop3(code, p, s0[i], d0[i]) & mask;
    return;
  }
  switch (code) {
    case 0x88: for (int i = 0; i < n; ++i) d[i] &= s[i]; return;
    case 0xEE: for (int i = 0; i < n; ++i) d[i] |= s[i]; return;
    case 0x66: for (int i = 0; i < n; ++i) d[i] ^= s[i]; return;
    case 0x22: for (int i = 0; i < n; ++i) d[i] &= ~s[i]; return;
    case 0x33: for (int i = 0; i < n; ++i) d[i] = ~s[i] & mask; return;
    case 0x44: for (int i = 0; i < n; ++i) d[i] = s[i] & ~d[i] & mask; return;
    case 0xBB: for (int i = 0; i < n; ++i) d[i] = (~s[i] | d[i]) & mask; return;
    case 0x11: for (int i = 0; i < n; ++i) d[i] = ~(s[i] | d[i]) & mask; return;
    default: for (int i = 0; i < n; ++i) d[i] = ApplyRop3(code, p, s[i], d[i]) & mask; return;
  }
}

void RopRow(uint8_t code, uint32_t* d, const uint32_t* s, int n, uint32_t p, uint32_t mask) {
  if (d + n <= s || s + n <= d)
    RopRowLoops<true>(code, d, s, n, p, mask);
  else
    RopRowLoops<false>(code, d, s, n, p, mask);
}

BlitColors ColorsFor(const DeviceContext* dest, const DeviceContext* src) {
  BlitColors c;
  c.destText = ResolveXrgb(dest, dest->st.textColor);
  c.destBk = ResolveXrgb(dest, dest->st.bkColor);
  if (src && src->surface()) c.srcBkRaw = src->surface()->ToRaw(ResolveXrgb(src, src->st.bkColor));
  return c;
}

}  // namespace

void StretchSurface(Surface& dest, const ClipArea& clip, int x, int y, int w, int h, const Surface& src, int sx,
                    int sy, int sw, int sh, uint8_t rop3, const Pattern& pat, int stretchMode,
                    const BlitColors& colors, const uint32_t* keyRaw) {
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return;
  bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
  int64_t X = x, Y = y, W = w, H = h, SX = sx, SY = sy, SW = sw, SH = sh;
  if (W < 0) X += W, W = -W;
  if (H < 0) Y += H, H = -H;
  if (SW < 0) SX += SW, SW = -SW;
  if (SH < 0) SY += SH, SH = -SH;
  // Visible target rows and columns.
  int64_t cx0 = std::max<int64_t>(X, clip.box.left), cx1 = std::min<int64_t>(X + W, clip.box.right);
  int64_t cy0 = std::max<int64_t>(Y, clip.box.top), cy1 = std::min<int64_t>(Y + H, clip.box.bottom);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  if (W > (int64_t(1) << 30) || H > (int64_t(1) << 30) || SW > (int64_t(1) << 30) || SH > (int64_t(1) << 30)) return;
  if (pat.none && RopUsesPattern(rop3)) return;

  Converter conv(src, dest, colors);
  uint32_t mask = RawMask(dest);
  bool shrinkX = SW > W, shrinkY = SH > H;
  bool combine = (stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK) && (shrinkX || shrinkY);
  bool andMode = stretchMode == BLACKONWHITE;
  const bool sameGrid = W == SW && H == SH && !mirrorX && !mirrorY && !keyRaw && conv.Identity() &&
                        src.Indexed() == dest.Indexed() && (pat.solid || !RopUsesPattern(rop3));
  const bool plainCopy = sameGrid && rop3 == 0xCC;
  // One-to-one rows from an indexed source onto a true-colour target (a mask
  // laid on a colour picture): a span is looked up into a small buffer and
  // then combined like a true-colour row.
  const bool tableGrid = W == SW && H == SH && !mirrorX && !mirrorY && !keyRaw && !combine && conv.ByTable() &&
                         !dest.Indexed() && (pat.solid || !RopUsesPattern(rop3));

  // Columns: only the visible ones are mapped, relative to X. Without scaling or
  // mirroring a column maps by an offset, so the tables are built only when stretching.
  const bool oneToOneColumns = W == SW && !mirrorX;
  const int64_t columnShift = SX - X;
  int ncols = int(cx1 - cx0);
  std::vector<int> colFirst, colLast;
  if (!oneToOneColumns) {
    colFirst.resize(size_t(ncols));
    colLast.resize(size_t(ncols));
    for (int i = 0; i < ncols; ++i) {
      int64_t k = cx0 - X + i;
      int64_t a = k * SW / W, b = (k + 1) * SW / W;
      if (b <= a) b = a + 1;
      if (mirrorX) {
        int64_t na = SW - b, nb = SW - a;
        a = na, b = nb;
      }
      colFirst[size_t(i)] = int(SX + a);
      colLast[size_t(i)] = int(SX + b);
    }
  }
  auto firstColumn = [&](int tx) {
    return oneToOneColumns ? int(columnShift + tx) : colFirst[size_t(tx - cx0)];
  };
  auto lastColumn = [&](int tx) {
    return oneToOneColumns ? int(columnShift + tx) + 1 : colLast[size_t(tx - cx0)];
  };

  // A copy of whole rows between surfaces of one width is one block move.
  if (plainCopy && !clip.shape && cx0 == 0 && cx1 == dest.Width() && src.Width() == dest.Width() &&
      columnShift == 0 && SY + (cy0 - Y) >= 0 && SY + (cy1 - Y) <= src.Height()) {
    const int64_t rows = cy1 - cy0, first = SY + (cy0 - Y);
    if (dest.Indexed())
      std::memmove(dest.Row8(int(cy0)), src.Row8(int(first)), size_t(rows) * size_t(dest.Width()));
    else
      std::memmove(dest.Row32(int(cy0)), src.Row32(int(first)), size_t(rows) * size_t(dest.Width()) * 4);
    return;
  }

  // Within one surface a target below its source is walked from the bottom,
  // so that no row is overwritten before it has been read.
  const bool upwards = &src == &dest && Y > SY && !mirrorY;
  for (int64_t step = 0; step < cy1 - cy0; ++step) {
    const int64_t ty = upwards ? cy1 - 1 - step : cy0 + step;
    int64_t k = ty - Y;
    // Rows of the same height map one to one, without two divisions a row.
    int64_t ra = H == SH ? k : k * SH / H, rb = H == SH ? k + 1 : (k + 1) * SH / H;
    if (rb <= ra) rb = ra + 1;
    if (mirrorY) {
      int64_t na = SH - rb, nb = SH - ra;
      ra = na, rb = nb;
    }
    int64_t r0 = SY + ra, r1 = combine && shrinkY ? SY + rb : r0 + 1;
    // Rows outside the source leave the target alone.
    if (r0 < 0) r0 = 0;
    if (r1 > src.Height()) r1 = src.Height();
    if (r0 >= r1) continue;
    int yy = int(ty);
    ForVisibleSpans(clip, yy, int(cx0), int(cx1), [&](int a, int b) {
      if (plainCopy) {
        int s0 = firstColumn(a), s1 = s0 + (b - a);
        int da = a;
        if (s0 < 0) da -= s0, s0 = 0;
        if (s1 > src.Width()) s1 = src.Width();
        if (s0 >= s1) return;
        if (dest.Indexed())
          std::memmove(dest.Row8(yy) + da, src.Row8(int(r0)) + s0, size_t(s1 - s0));
        else
          std::memmove(dest.Row32(yy) + da, src.Row32(int(r0)) + s0, size_t(s1 - s0) * 4);
        return;
      }
      if (sameGrid && !dest.Indexed()) {
        // One-to-one true-colour rows: the raster code is chosen once per span.
        int s0 = firstColumn(a), s1 = s0 + (b - a);
        int da = a;
        if (s0 < 0) da -= s0, s0 = 0;
        if (s1 > src.Width()) s1 = src.Width();
        if (s0 >= s1) return;
        RopRow(rop3, dest.Row32(yy) + da, src.Row32(int(r0)) + s0, s1 - s0, pat.raw, mask);
        return;
      }
      if (tableGrid) {
        int s0 = firstColumn(a), s1 = s0 + (b - a);
        int da = a;
        if (s0 < 0) da -= s0, s0 = 0;
        if (s1 > src.Width()) s1 = src.Width();
        constexpr int kChunk = 256;
        uint32_t looked[kChunk];
        for (int at = s0; at < s1; at += kChunk) {
          const int n = std::min(kChunk, s1 - at);
          conv.TableRow(src.Row8(int(r0)) + at, looked, n);
          RopRow(rop3, dest.Row32(yy) + da + (at - s0), looked, n, pat.raw, mask);
        }
        return;
      }
      for (int tx = a; tx < b; ++tx) {
        int c0 = firstColumn(tx), c1 = combine && shrinkX ? lastColumn(tx) : c0 + 1;
        if (c0 < 0) c0 = 0;
        if (c1 > src.Width()) c1 = src.Width();
        if (c0 >= c1) continue;
        uint32_t s;
        if (!combine) {
          uint32_t raw = ReadRaw(src, c0, int(r0));
          if (keyRaw && raw == *keyRaw) continue;
          s = conv(raw);
        } else {
          s = andMode ? ~0u : 0u;
          bool any = false;
          for (int64_t ry = r0; ry < r1; ++ry)
            for (int rx = c0; rx < c1; ++rx) {
              uint32_t raw = ReadRaw(src, rx, int(ry));
              if (keyRaw && raw == *keyRaw) continue;
              uint32_t v = conv(raw);
              s = andMode ? (s & v) : (s | v);
              any = true;
            }
          if (!any) continue;
        }
        uint32_t d = ReadRaw(dest, tx, yy);
        uint32_t p = RopUsesPattern(rop3) ? pat.At(tx, yy) : 0;
        WriteRaw(dest, tx, yy, ApplyRop3(rop3, p, s, d) & mask);
      }
    });
  }
}

BOOL PatBlt(HDC Dest, int X, int Y, int Width, int Height, DWORD Rop) {
  if (!ValidDC(Dest) || !Dest->surface()) return false;
  uint8_t code = uint8_t(Rop >> 16);
  if (RopUsesSource(code)) return false;
  int64_t x = int64_t(X) + Dest->dx(), y = int64_t(Y) + Dest->dy(), w = Width, h = Height;
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  ClipArea clip = GetClipArea(Dest);
  int64_t y0 = std::max<int64_t>(y, clip.box.top), y1 = std::min<int64_t>(y + h, clip.box.bottom);
  int64_t x0 = std::max<int64_t>(x, clip.box.left), x1 = std::min<int64_t>(x + w, clip.box.right);
  if (x0 >= x1) return true;
  Pattern p = RealizeBrush(Dest, Dest->st.brush);
  if (!RopUsesPattern(code)) p.none = false, p.solid = true, p.raw = 0;
  for (int64_t yy = y0; yy < y1; ++yy) FillSpanPattern(*Dest->surface(), clip, int(yy), int(x0), int(x1), p, code);
  return true;
}

BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, DWORD Rop) {
  if (!ValidDC(Dest) || !Dest->surface()) return false;
  uint8_t code = uint8_t(Rop >> 16);
  if (!RopUsesSource(code)) return PatBlt(Dest, X, Y, Width, Height, Rop);
  if (!ValidDC(Src) || !Src->surface()) return false;
  // Codes without a pattern never look at the brush; not realising it keeps a
  // patterned brush's tile from being built for a plain copy.
  Pattern p;
  if (RopUsesPattern(code)) p = RealizeBrush(Dest, Dest->st.brush);
  int64_t dx = int64_t(X) + Dest->dx(), dy = int64_t(Y) + Dest->dy();
  int64_t sx = int64_t(XSrc) + Src->dx(), sy = int64_t(YSrc) + Src->dy();
  auto fits = [](int64_t v) { return v > -(int64_t(1) << 30) && v < (int64_t(1) << 30); };
  if (!fits(dx) || !fits(dy) || !fits(sx) || !fits(sy)) return false;
  StretchSurface(*Dest->surface(), GetClipArea(Dest), int(dx), int(dy), Width, Height, *Src->surface(), int(sx),
                 int(sy), WidthSrc, HeightSrc, code, p, Dest->st.stretchMode, ColorsFor(Dest, Src));
  return true;
}

BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, DWORD Rop) {
  // Negative extents move the rectangle without mirroring.
  int64_t x = X, y = Y, xs = XSrc, ys = YSrc, w = Width, h = Height;
  if (w < 0) x += w, xs += w, w = -w;
  if (h < 0) y += h, ys += h, h = -h;
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  if (!fits(x) || !fits(y) || !fits(xs) || !fits(ys) || !fits(w) || !fits(h)) return false;
  return StretchBlt(Dest, int(x), int(y), int(w), int(h), Src, int(xs), int(ys), int(w), int(h), Rop);
}

}  // namespace plat
