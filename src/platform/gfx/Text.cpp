// Text output on a device context: metrics, extents, ExtTextOut and DrawText.
#include "platform/gfx/Text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gfx/DcInternal.h"
#include "platform/gfx/FontEngine.h"

namespace plat {

namespace {

FontInstance* Font(const DeviceContext* dc) { return InstanceOf(CurrentFont(dc)); }
const LOGFONT& Logical(const DeviceContext* dc) { return CurrentFont(dc)->logFont; }

// Every width in this file goes through here, so the spacing from SetTextCharacterExtra is added
// to each character: an advance of 7 with an extra of 2 counts as 9.
int Advance(const DeviceContext* dc, FontInstance* fi, unsigned char c) { return fi->Advance(c) + dc->st.charExtra; }

// Sums in 64 bits, so a long string with large advances does not overflow before ClampI narrows
// the result.
int64_t Width(const DeviceContext* dc, FontInstance* fi, const char* s, int n) {
  int64_t w = 0;
  for (int i = 0; i < n; ++i) w += Advance(dc, fi, static_cast<unsigned char>(s[i]));
  return w;
}

// Keeps results within half the int range, so adding a device offset or another clamped value to
// them still fits in an int.
int ClampI(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// Fills [l, r) x [t, b) in device pixels with a raw pixel value. The box is first cut to the clip
// box, then each row goes to FillSpanPattern with the clip.
void FillDeviceRect(DeviceContext* dc, const ClipArea& clip, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t raw) {
  Surface* s = dc->surface();
  if (!s) return;
  Pattern p;
  p.none = false;
  p.raw = raw;
  int64_t y0 = std::max<int64_t>(t, clip.box.top), y1 = std::min<int64_t>(b, clip.box.bottom);
  int64_t x0 = std::max<int64_t>(l, clip.box.left), x1 = std::min<int64_t>(r, clip.box.right);
  // An empty vertical range needs no test here, because the row loop then does not run.
  if (x0 >= x1) return;
  for (int64_t y = y0; y < y1; ++y) FillSpanPattern(*s, clip, int(y), int(x0), int(x1), p, 0xF0);
}

void DrawGlyph(Surface& s, const ClipArea& clip, const GlyphImage& g, int64_t penX, int64_t baseline, uint32_t color,
               uint32_t raw) {
  // A glyph without pixels draws nothing; the caller still applies its advance.
  if (g.width == 0 || g.height == 0) return;
  // g.left is the offset from the pen and g.top the height above the baseline, so the bitmap's
  // top-left lands at (penX + left, baseline - top).
  int64_t gx = penX + g.left, gy = baseline - g.top;
  int64_t y0 = std::max<int64_t>(gy, clip.box.top), y1 = std::min<int64_t>(gy + g.height, clip.box.bottom);
  int64_t x0 = std::max<int64_t>(gx, clip.box.left), x1 = std::min<int64_t>(gx + g.width, clip.box.right);
  if (x0 >= x1 || y0 >= y1) return;
  // Red and blue share one word and green has another, so two multiplies blend all three channels.
  // Each lane's sum stays at or below 255 * 256 and cannot carry into its neighbour.
  const uint32_t crb = color & 0xFF00FF, cg = color & 0x00FF00;
  for (int64_t y = y0; y < y1; ++y) {
    // cov is offset by -gx so that cov[x] can be indexed with the device column x directly.
    const uint8_t* cov = g.coverage.data() + size_t(y - gy) * size_t(g.width) - gx;
    ForVisibleSpans(clip, int(y), int(x0), int(x1), [&](int a, int b) {
      // Palette surfaces are not blended: a pixel takes the raw text value when coverage is at
      // least 128 and is otherwise left alone.
      if (s.Indexed()) {
        uint8_t* row = s.Row8(int(y));
        for (int x = a; x < b; ++x)
          if (cov[x] >= 128) row[x] = uint8_t(raw);
        return;
      }
      uint32_t* row = s.Row32(int(y));
      for (int x = a; x < b; ++x) {
        uint32_t al = cov[x];
        if (al == 0) continue;
        if (al == 255) {
          row[x] = color;
          continue;
        }
        uint32_t d = row[x];
        // Widens the weight so that full coverage would weigh exactly 256: 128 becomes 129, and
        // 200 becomes 201.
        al += al >> 7;  // 0..256
        uint32_t inv = 256 - al;
        uint32_t rb = ((crb * al + (d & 0xFF00FF) * inv) >> 8) & 0xFF00FF;
        uint32_t gg = ((cg * al + (d & 0x00FF00) * inv) >> 8) & 0x00FF00;
        // The top byte of a blended pixel is always zero.
        row[x] = rb | gg;
      }
    });
  }
}

// Draws a run at device position (x0 = left of the first cell, baseline); underline
// ranges from prefixes come as [from, to) character indexes.
void DrawRun(DeviceContext* dc, const ClipArea& clip, int64_t x0, int64_t baseline, const char* text, int n,
             const int* dx, bool underlineAll, int ulFrom = -1, int ulTo = -1) {
  Surface* s = dc->surface();
  if (!s || clip.Empty()) return;
  FontInstance* fi = Font(dc);
  const LOGFONT& lf = Logical(dc);
  // The text colour is resolved to XRGB for blending and also converted to the surface's raw form
  // for palette pixels and for the line fills.
  uint32_t color = ResolveXrgb(dc, dc->st.textColor);
  uint32_t raw = s->ToRaw(color);
  int64_t pen = x0;
  // Both start at x0, so an underline range whose indexes are never reached has no positive width,
  // and FillDeviceRect draws nothing.
  int64_t ulStart = x0, ulEnd = x0;
  for (int i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (i == ulFrom) ulStart = pen;
    // The loop stops once the pen is more than 4096 pixels past the clip's right edge; the
    // underline and strike-out then end where the pen stopped.
    if (pen > clip.box.right + 4096) break;
    const GlyphImage& g = fi->Glyph(c);
    // Glyphs wholly left of the clip box are skipped but still advance the pen.
    if (pen + g.left + g.width > clip.box.left) DrawGlyph(*s, clip, g, pen, baseline, color, raw);
    // When dx is given, its advances replace both the glyph advance and the character extra.
    pen += dx ? dx[i] : g.advance + dc->st.charExtra;
    if (i + 1 == ulTo) ulEnd = pen;
  }
  // An underline for the whole run, from the font or the caller, takes precedence over the prefix
  // range; strike-out is drawn independently of both.
  if (underlineAll || lf.lfUnderline)
    FillDeviceRect(dc, clip, x0, baseline + fi->underlinePos, pen, baseline + fi->underlinePos + fi->underlineThickness, raw);
  else if (ulFrom >= 0 && ulTo > ulFrom)
    FillDeviceRect(dc, clip, ulStart, baseline + fi->underlinePos, ulEnd,
                   baseline + fi->underlinePos + fi->underlineThickness, raw);
  if (lf.lfStrikeOut)
    FillDeviceRect(dc, clip, x0, baseline - fi->strikePos, pen, baseline - fi->strikePos + fi->strikeThickness, raw);
}

// Narrows only the clip's bounding box; a box that misses deviceRect becomes all zero.
ClipArea Restrict(ClipArea a, const TRect& deviceRect) {
  TRect b;
  if (!IntersectRect(b, a.box, deviceRect)) b = TRect{};
  a.box = b;
  return a;
}

TRect ToDevice(const DeviceContext* dc, const TRect& r) {
  // Adds the DC's logical-to-device offset in 64 bits, then clamps each edge.
  return TRect{ClampI(int64_t(r.left) + dc->dx()), ClampI(int64_t(r.top) + dc->dy()), ClampI(int64_t(r.right) + dc->dx()),
               ClampI(int64_t(r.bottom) + dc->dy())};
}

}  // namespace

BOOL GetTextMetrics(HDC Dc, TTextMetric* Metrics) {
  if (!ValidDC(Dc) || !Metrics) return false;
  // Size metrics come from the font instance; the italic, underline, strike-out and weight fields
  // are taken from the LOGFONT instead, with a weight of 0 reported as FW_NORMAL.
  FontInstance* fi = Font(Dc);
  const LOGFONT& lf = Logical(Dc);
  *Metrics = fi->tm;
  Metrics->tmItalic = lf.lfItalic ? 1 : 0;
  Metrics->tmUnderlined = lf.lfUnderline ? 1 : 0;
  Metrics->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  Metrics->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  return true;
}

BOOL GetTextExtentPoint32(HDC Dc, const char* Text, int Count, TSize* Size) {
  // A null Text is allowed only with a zero Count. The height is the font's full cell height
  // whatever the characters are.
  if (!ValidDC(Dc) || !Size || Count < 0 || (!Text && Count > 0)) return false;
  FontInstance* fi = Font(Dc);
  Size->cx = ClampI(Width(Dc, fi, Text, Count));
  Size->cy = fi->tm.tmHeight;
  return true;
}

BOOL GetTextExtentExPoint(HDC Dc, const char* Text, int Count, int MaxExtent, int* Fit, int* Dx, TSize* Size) {
  if (!ValidDC(Dc) || Count < 0 || (!Text && Count > 0)) return false;
  FontInstance* fi = Font(Dc);
  int64_t w = 0;
  int fit = 0;
  bool stopped = false;
  // Example: advances 7, 7, 7 with MaxExtent 15 give Dx 7, 14, 21 and Fit 2, while Size still
  // covers all three characters.
  for (int i = 0; i < Count; ++i) {
    w += Advance(Dc, fi, static_cast<unsigned char>(Text[i]));
    if (Dx) Dx[i] = ClampI(w);
    // Once one prefix exceeds MaxExtent, stopped keeps Fit from growing, even if a negative
    // character extra brings later sums back under the limit.
    if (!stopped && w <= MaxExtent)
      fit = i + 1;
    else
      stopped = true;
  }
  if (Fit) *Fit = fit;
  if (Size) *Size = TSize{ClampI(w), fi->tm.tmHeight};
  return true;
}

int GetTextFace(HDC Dc, int Count, char* Name) {
  if (!ValidDC(Dc)) return 0;
  std::string face = Font(Dc)->family;
  // Without a buffer, the result is the length plus one for the terminating zero; with a buffer,
  // it is the number of bytes copied, not counting the zero.
  if (!Name) return int(face.size()) + 1;
  if (Count <= 0) return 0;
  // At most Count - 1 bytes are copied so the zero always fits: a 10-character face with Count 4
  // copies 3.
  size_t n = std::min(face.size(), size_t(Count - 1));
  std::memcpy(Name, face.data(), n);
  Name[n] = 0;
  return int(n);
}

UINT SetTextAlign(HDC Dc, UINT Align) {
  if (!ValidDC(Dc)) return 0xFFFFFFFFu;
  // The swap stores the new alignment and leaves the old one in Align to be returned; an invalid
  // DC gives all bits set.
  std::swap(Dc->st.textAlign, Align);
  return Align;
}
UINT GetTextAlign(HDC Dc) { return ValidDC(Dc) ? Dc->st.textAlign : 0xFFFFFFFFu; }
int SetTextCharacterExtra(HDC Dc, int Extra) {
  // An invalid DC gives the int with only the sign bit set.
  if (!ValidDC(Dc)) return int(0x80000000u);
  std::swap(Dc->st.charExtra, Extra);
  return Extra;
}

BOOL ExtTextOut(HDC Dc, int X, int Y, UINT Options, const TRect* Rect, const char* Text, UINT Count, const int* Dx) {
  if (!ValidDC(Dc) || (!Text && Count > 0)) return false;
  // Count is capped at 2^24 characters before it is used as an int.
  int n = int(std::min<UINT>(Count, 1u << 24));
  FontInstance* fi = Font(Dc);
  int64_t w = 0;
  // With Dx, the width is the sum of the given advances, and the character extra plays no part.
  if (Dx)
    for (int i = 0; i < n; ++i) w += Dx[i];
  else
    w = Width(Dc, fi, Text, n);
  UINT align = Dc->st.textAlign;
  int64_t x = X, y = Y;
  // With TA_UPDATECP, drawing starts at the DC's current position, and X and Y are ignored.
  if (align & TA_UPDATECP) x = Dc->st.pos.x, y = Dc->st.pos.y;
  int64_t left = x;
  // TA_CENTER's bits include TA_RIGHT's, so this mask separates the three cases: a width of 100 at
  // x 50 gives left 0 when centred and -50 when right-aligned.
  switch (align & TA_CENTER) {
    case TA_CENTER: left = x - w / 2; break;
    case TA_RIGHT: left = x - w; break;
    default: break;
  }
  int64_t baseline = y;
  // TA_BASELINE likewise contains TA_BOTTOM's bit; top alignment, the default, puts the baseline
  // one ascent below y.
  switch (align & TA_BASELINE) {
    case TA_BASELINE: baseline = y; break;
    case TA_BOTTOM: baseline = y - fi->tm.tmDescent; break;
    default: baseline = y + fi->tm.tmAscent; break;
  }
  // Only left- and right-aligned runs move the current position, to the run's right or left edge;
  // centred text leaves it. This happens before the surface check, so it applies even with no
  // surface.
  if (align & TA_UPDATECP) {
    if ((align & TA_CENTER) == TA_LEFT) Dc->st.pos.x = ClampI(left + w);
    if ((align & TA_CENTER) == TA_RIGHT) Dc->st.pos.x = ClampI(left);
  }
  Surface* s = Dc->surface();
  // With no surface nothing is drawn, but the call still succeeds.
  if (!s) return true;
  ClipArea clip = GetClipArea(Dc);
  int64_t dx = Dc->dx(), dy = Dc->dy();
  // The opaque fill is cut to the clip before ETO_CLIPPED narrows it, so the rectangle itself
  // bounds the fill.
  if (Rect && (Options & ETO_OPAQUE) && !Rect->IsEmpty()) {
    TRect r = ToDevice(Dc, *Rect);
    FillDeviceRect(Dc, clip, r.left, r.top, r.right, r.bottom, ColorRaw(Dc, Dc->st.bkColor));
  }
  if (Rect && (Options & ETO_CLIPPED)) clip = Restrict(clip, ToDevice(Dc, *Rect));
  // In OPAQUE mode, the cell from one ascent above to one descent below the baseline, across the
  // run's width, is filled before the glyphs are drawn.
  if (Dc->st.bkMode == OPAQUE && n > 0)
    FillDeviceRect(Dc, clip, left + dx, baseline - fi->tm.tmAscent + dy, left + w + dx, baseline + fi->tm.tmDescent + dy,
                   ColorRaw(Dc, Dc->st.bkColor));
  // Both coordinates are moved into device space here by adding the DC offset.
  DrawRun(Dc, clip, left + dx, baseline + dy, Text, n, Dx, false);
  return true;
}

BOOL TextOut(HDC Dc, int X, int Y, const char* Text, int Count) {
  // A negative Count is rejected, because the cast to UINT would turn it into a huge count.
  if (Count < 0) return false;
  return ExtTextOut(Dc, X, Y, 0, nullptr, Text, UINT(Count), nullptr);
}

// --- DrawText ---

namespace {

struct Line {
  std::string text;  // prefixes removed, tabs kept
  int ulIndex = -1;  // character underlined by a prefix
};

// Removes "&" prefixes: "&x" marks x, "&&" stands for "&".
Line StripPrefixes(const std::string& s, bool noPrefix) {
  Line l;
  if (noPrefix) {
    l.text = s;
    return l;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    // A lone "&" at the end matches neither branch and is dropped.
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      // When several prefixes mark characters, the last one wins: "&a&b" keeps "ab" with index 1.
      if (s[i] != '&') l.ulIndex = int(l.text.size());
      l.text += s[i];
    } else if (s[i] != '&') {
      l.text += s[i];
    }
  }
  return l;
}

struct Measurer {
  DeviceContext* dc;
  FontInstance* fi;
  bool expandTabs;
  int tabWidth;
  // Advances of each character when the line starts at 0.
  std::vector<int> Advances(const std::string& s) const {
    std::vector<int> adv(s.size());
    int64_t x = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      auto c = static_cast<unsigned char>(s[i]);
      int a;
      // Example with tabWidth 56: a tab at x 30 advances 26, to the stop at 56, and a tab at x 56
      // advances a full 56, to 112. Without DT_EXPANDTABS, a tab takes its glyph's advance.
      if (c == '\t' && expandTabs && tabWidth > 0)
        a = int(((x / tabWidth) + 1) * tabWidth - x);
      else
        a = Advance(dc, fi, c);
      adv[i] = a;
      x += a;
    }
    return adv;
  }
  int64_t Width(const std::string& s) const {
    int64_t w = 0;
    for (int a : Advances(s)) w += a;
    return w;
  }
};

// Breaks one paragraph into lines no wider than maxWidth at blanks; a word wider than
// the line stays whole on its own line.
std::vector<std::string> WrapParagraph(const std::string& p, const Measurer& m, int64_t maxWidth) {
  std::vector<std::string> out;
  std::vector<int> adv = m.Advances(p);
  size_t start = 0, n = p.size();
  // An empty paragraph still gives one empty line, so blank lines keep their height.
  if (n == 0) out.push_back(std::string());
  while (start < n) {
    int64_t x = 0;
    // Example: "ab cd" with advances of 10 and maxWidth 35 breaks at 'c' (x 40) and yields "ab"
    // and "cd".
    size_t i = start, lastBreak = std::string::npos;
    for (; i < n; ++i) {
      if (p[i] == ' ') lastBreak = i;
      x += adv[i];
      // Only a non-blank character past the width causes a break, and only after a blank has been
      // seen. Trailing blanks may therefore overhang, and a long word runs on until the next
      // blank.
      if (x > maxWidth && p[i] != ' ' && lastBreak != std::string::npos) break;
    }
    if (i >= n) {
      out.push_back(p.substr(start));
      break;
    }
    // Break at the last blank; blanks around the break are dropped.
    size_t lineEnd = lastBreak;
    while (lineEnd > start && p[lineEnd - 1] == ' ') --lineEnd;
    out.push_back(p.substr(start, lineEnd - start));
    // The next line starts after the blank where the line broke and after any blanks that follow
    // it.
    start = lastBreak + 1;
    while (start < n && p[start] == ' ') ++start;
  }
  return out;
}

}  // namespace

int DrawText(HDC Dc, const char* Text, int Count, TRect* Rect, UINT Format) {
  if (!ValidDC(Dc) || !Rect || (!Text && Count != 0)) return 0;
  // Count -1 reads up to the terminating zero.
  std::string text = Count < 0 ? std::string(Text) : std::string(Text, Text + Count);
  FontInstance* fi = Font(Dc);
  const TTextMetric& tm = fi->tm;
  int lineHeight = tm.tmHeight + ((Format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // Under DT_TABSTOP, bits 8..15 of Format give the tab stop in characters, and zero falls back to
  // eight. Example: 4 with an average character width of 7 gives a stop every 28 pixels.
  int tabChars = (Format & DT_TABSTOP) ? int((Format >> 8) & 0xFF) : 8;
  if (tabChars == 0) tabChars = 8;
  Measurer m{Dc, fi, (Format & DT_EXPANDTABS) != 0, tabChars * int(tm.tmAveCharWidth)};
  bool noPrefix = (Format & DT_NOPREFIX) != 0;
  int64_t rectW = int64_t(Rect->right) - Rect->left;

  // Paragraphs, then lines.
  std::vector<std::string> raw;
  if (Format & DT_SINGLELINE) {
    raw.push_back(text);
  } else {
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      // "\r\n" ends one paragraph, and a lone "\r" or "\n" also ends one each, so "a\r\nb\n" gives
      // "a", "b" and a final empty paragraph.
      if (c == '\r' || c == '\n') {
        raw.push_back(cur);
        cur.clear();
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        cur += c;
      }
    }
    // The text after the last break, even when empty, is always a paragraph.
    raw.push_back(cur);
  }
  std::vector<Line> lines;
  for (auto& p : raw) {
    Line stripped = StripPrefixes(p, noPrefix);
    if ((Format & DT_WORDBREAK) && !(Format & DT_SINGLELINE)) {
      // Wrap on the visible text; keep the prefix mark on the line that holds it.
      auto parts = WrapParagraph(stripped.text, m, rectW);
      size_t pos = 0;
      for (auto& part : parts) {
        // The wrapped parts are substrings of the stripped text, in order, so searching from pos
        // finds each part's offset and moves the underline index onto it. In "Open file" marked at
        // 5, the part "file" found at 5 gets index 0.
        size_t at = stripped.text.find(part, pos);
        if (at == std::string::npos) at = pos;
        Line l;
        l.text = part;
        if (stripped.ulIndex >= int(at) && stripped.ulIndex < int(at + part.size())) l.ulIndex = stripped.ulIndex - int(at);
        lines.push_back(l);
        pos = at + part.size();
      }
    } else {
      lines.push_back(stripped);
    }
  }
  // Characters are dropped from the end until the text plus "..." fits, possibly down to "..."
  // alone; the widths include tab expansion.
  if ((Format & DT_END_ELLIPSIS) && (Format & DT_SINGLELINE) && !lines.empty() && m.Width(lines[0].text) > rectW) {
    std::string& t = lines[0].text;
    while (!t.empty() && m.Width(t + "...") > rectW) t.pop_back();
    t += "...";
  }
  if (Format & DT_SINGLELINE) lines.resize(1);

  int64_t maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, m.Width(l.text));
  int64_t totalH = int64_t(lineHeight) * int64_t(lines.size());

  // DT_CALCRECT sets right and bottom from the widest line and the number of lines, then returns
  // before anything is drawn.
  if (Format & DT_CALCRECT) {
    Rect->right = ClampI(int64_t(Rect->left) + maxW);
    Rect->bottom = ClampI(int64_t(Rect->top) + totalH);
    return ClampI(totalH);
  }

  int64_t top = Rect->top;
  // Vertical placement applies only to single-line text; multi-line text always starts at the top.
  if (Format & DT_SINGLELINE) {
    if (Format & DT_VCENTER)
      top = Rect->top + (int64_t(Rect->bottom) - Rect->top - totalH) / 2;
    else if (Format & DT_BOTTOM)
      top = int64_t(Rect->bottom) - totalH;
  }
  if (!(Format & DT_PREFIXONLY)) {
    Surface* s = Dc->surface();
    if (s) {
      ClipArea clip = GetClipArea(Dc);
      if (!(Format & DT_NOCLIP)) clip = Restrict(clip, ToDevice(Dc, *Rect));
      int64_t y = top;
      for (auto& l : lines) {
        int64_t w = m.Width(l.text);
        int64_t x = Rect->left;
        // A centred or right-aligned line wider than the rectangle starts left of it.
        if (Format & DT_CENTER)
          x = Rect->left + (rectW - w) / 2;
        else if (Format & DT_RIGHT)
          x = int64_t(Rect->right) - w;
        // adv holds the expanded tab widths, so passing it as dx gives each blank that stands in
        // for a tab the tab's advance.
        std::vector<int> adv = m.Advances(l.text);
        // Tabs draw as blank advance.
        std::string shown = l.text;
        for (auto& c : shown)
          if (c == '\t') c = ' ';
        int64_t dx = x + Dc->dx(), base = y + tm.tmAscent + Dc->dy();
        // The background cell is tmHeight tall, even when lineHeight adds external leading.
        if (Dc->st.bkMode == OPAQUE && !shown.empty())
          FillDeviceRect(Dc, clip, dx, y + Dc->dy(), dx + w, y + Dc->dy() + tm.tmHeight, ColorRaw(Dc, Dc->st.bkColor));
        // Tab advances replace the blank's own width.
        bool hide = (Format & DT_HIDEPREFIX) != 0;
        // The underline covers only the marked character, [ulIndex, ulIndex + 1); with
        // DT_HIDEPREFIX or no mark, an index of -1 turns it off.
        DrawRun(Dc, clip, dx, base, shown.data(), int(shown.size()), adv.data(), false, hide ? -1 : l.ulIndex,
                hide ? -1 : l.ulIndex + 1);
        y += lineHeight;
      }
    }
  }
  // With vertical placement, the returned height is measured from Rect's top to the text's bottom,
  // so it includes the offset added by centring or bottom alignment.
  if ((Format & DT_SINGLELINE) && (Format & (DT_VCENTER | DT_BOTTOM))) return ClampI(top - Rect->top + totalH);
  return ClampI(totalH);
}

}  // namespace plat
