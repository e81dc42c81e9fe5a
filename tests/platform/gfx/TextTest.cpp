// Fonts and text: face substitution, sizes, metrics, additive widths, drawing
// rules of ExtTextOut and the layout of DrawText.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GfxTestUtil.h"

using namespace plat;
using gfxtest::Target;

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);

// A negative height asks for character height in pixels at 96 per inch. For example, 12 points
// gives MulDiv(12, 96, 72) = 16, passed as -16.
HFONT Font(const char* face, int points, int weight = FW_NORMAL, bool underline = false, bool strike = false) {
  return CreateFont(-MulDiv(points, 96, 72), 0, 0, 0, weight, 0, underline, strike, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// A white target with a font selected; black text on a transparent background.
struct TextTarget : Target {
  // Selects the font and keeps the previous object. The destructor selects that object back before
  // deleting the font, so the context never holds a deleted font.
  TextTarget(int w, int h, HFONT f) : Target(w, h), font(f) {
    old = SelectObject(dc, font);
    SetTextColor(dc, kBlack);
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextTarget() {
    SelectObject(dc, old);
    DeleteObject(font);
  }
  int Width(const std::string& s) {
    TSize sz;
    GetTextExtentPoint32(dc, s.data(), int(s.size()), &sz);
    return sz.cx;
  }
  TTextMetric Metrics() {
    TTextMetric tm;
    GetTextMetrics(dc, &tm);
    return tm;
  }
  // Bounding box of pixels that are not white.
  TRect Ink() const {
    // Starts inverted (left at width, right at 0), so the first non-white pixel sets every side. A
    // blank target leaves it inverted and therefore empty.
    TRect r{Target::Width(), Target::Height(), 0, 0};
    for (int y = 0; y < Target::Height(); ++y)
      for (int x = 0; x < Target::Width(); ++x)
        if (At(x, y) != kWhite) r = TRect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                                          std::max(r.bottom, y + 1)};
    return r;
  }
  HFONT font;
  HGDIOBJ old;
};

std::string Face(HDC dc) {
  char name[64];
  GetTextFace(dc, sizeof name, name);
  return name;
}
}  // namespace

TEST(Fonts, WindowsFacesMapToLiberationFamilies) {
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {{"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
               {"Arial", "Liberation Sans"},            {"MS Sans Serif", "Liberation Sans"},
               {"Small Fonts", "Liberation Sans"},      {"No Such Face At All", "Liberation Sans"},
               {"", "Liberation Sans"}};
  for (const auto& c : cases) {
    TextTarget t(1, 1, Font(c.face, 10));
    // Unknown and empty face names fall back to the same family as Arial.
    EXPECT_EQ(Face(t.dc), c.family) << c.face;
  }
  TextTarget arial(1, 1, Font("Arial", 12)), unknown(1, 1, Font("Zapf Nothing", 12));
  // Equal widths show the unknown face really uses the fallback font, not merely its name.
  EXPECT_EQ(arial.Width("Substitution"), unknown.Width("Substitution"));
}

TEST(Fonts, PointSizeBecomesNegativePixelHeight) {
  TFont f;
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -16);
  EXPECT_EQ(f.Size(), 12);
  f.SetSize(8);
  // 8 points is 10.67 pixels, and MulDiv rounds that to 11. Size() maps 11 back to 8.
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  for (int pt : {8, 10, 12, 16, 24}) {
    TextTarget t(1, 1, Font("Arial", pt));
    TTextMetric tm = t.Metrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << pt;
    // The requested pixel height is the character height without internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, MulDiv(pt, 96, 72)) << pt;
    EXPECT_EQ(tm.tmOverhang, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
  }
  // A positive height asks for the cell height instead.
  HFONT cell = CreateFont(20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  TextTarget c(1, 1, cell);
  EXPECT_NEAR(c.Metrics().tmHeight, 20, 1);
}

TEST(Fonts, MetricsReportStyleAndPitch) {
  TextTarget mono(1, 1, Font("Courier New", 10, FW_BOLD, true, true));
  TTextMetric tm = mono.Metrics();
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmUnderlined, 1);
  EXPECT_EQ(tm.tmStruckOut, 1);
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit means variable pitch
  // With a fixed pitch, narrow and wide letters take equal advances.
  EXPECT_EQ(mono.Width("iiii"), mono.Width("WWWW"));
  TextTarget sans(1, 1, Font("Arial", 10));
  EXPECT_NE(sans.Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
}

TEST(Text, WidthsAddUpAndEqualWhatIsDrawn) {
  const std::string s = "Widths of Text, AV To \xFC\xE4\xF6\xDF \x80 1234";
  TextTarget whole(400, 40, Font("Times New Roman", 14));
  TextTarget parts(400, 40, Font("Times New Roman", 14));
  int sum = 0;
  for (char c : s) sum += whole.Width(std::string(1, c));
  // The single-character widths sum exactly to the whole string, including the pairs "AV" and "To"
  // and the high bytes, so no pair adjustment changes widths.
  EXPECT_EQ(whole.Width(s), sum);
  EXPECT_EQ(whole.Width(s), whole.Width(s.substr(0, 7)) + whole.Width(s.substr(7)));
  TextOut(whole.dc, 5, 5, s.data(), int(s.size()));
  int x = 5;
  // Drawing in 5-byte pieces, each placed at the measured width of the pieces before it, must give
  // the same pixels as drawing in one call.
  for (size_t i = 0; i < s.size(); i += 5) {
    std::string piece = s.substr(i, 5);
    TextOut(parts.dc, x, 5, piece.data(), int(piece.size()));
    x += parts.Width(piece);
  }
  for (int yy = 0; yy < 40; ++yy)
    for (int xx = 0; xx < 400; ++xx) ASSERT_EQ(whole.At(xx, yy), parts.At(xx, yy)) << xx << "," << yy;
}

TEST(Text, Windows1252BytesFindTheirGlyphs) {
  // Bytes are read as Windows-1252. 0x80 is the euro sign, which Latin-1 leaves unassigned.
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0x93), U'\u201C');
  EXPECT_EQ(Cp1252ToUnicode(0xFC), U'\u00FC');
  TextTarget t(60, 30, Font("Arial", 14));
  EXPECT_EQ(t.Width("\xFC"), t.Width("u"));
  TextOut(t.dc, 2, 2, "\x80", 1);
  TRect ink = t.Ink();
  EXPECT_FALSE(ink.IsEmpty());
  // The euro glyph's ink ends within its advance plus one pixel.
  EXPECT_LE(ink.right, 2 + t.Width("\x80") + 1);
}

TEST(Text, GlyphsAreAntialiasedInGrey) {
  TextTarget t(80, 30, Font("Arial", 12));
  TextOut(t.dc, 2, 2, "Sway", 4);
  int grey = 0, black = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      COLORREF c = t.At(x, y);
      black += c == kBlack;
      // Counts edge pixels with equal red, green and blue, which shows the smoothing uses grey
      // levels only, without colour fringes.
      grey += c != kBlack && c != kWhite && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(grey, 0);
}

TEST(Text, AlignmentPlacesTheTextCell) {
  HFONT f = Font("Arial", 12);
  TextTarget t(200, 60, f);
  TTextMetric tm = t.Metrics();
  int w = t.Width("Cell");
  SetBkMode(t.dc, OPAQUE);
  SetBkColor(t.dc, kRed);
  struct Case {
    UINT align;
    int x, y;
    TRect cell;
  } cases[] = {
      {TA_LEFT | TA_TOP, 10, 5, {10, 5, 10 + w, 5 + tm.tmHeight}},
      {TA_RIGHT | TA_TOP, 100, 5, {100 - w, 5, 100, 5 + tm.tmHeight}},
      {TA_CENTER | TA_BOTTOM, 100, 50, {100 - w / 2, 50 - tm.tmHeight, 100 - w / 2 + w, 50}},
      {TA_LEFT | TA_BASELINE, 10, 40, {10, 40 - tm.tmAscent, 10 + w, 40 + tm.tmDescent}},
  };
  for (const auto& c : cases) {
    Target blank(200, 60);
    // A fresh white target is blitted over the old text before each case.
    BitBlt(t.dc, 0, 0, 200, 60, blank.dc, 0, 0, SRCCOPY);
    SetTextAlign(t.dc, c.align);
    TextOut(t.dc, c.x, c.y, "Cell", 4);
    EXPECT_EQ(t.Ink(), c.cell) << c.align;
    // The opaque background fills the whole cell, so its top-left corner is red even where no
    // glyph ink falls.
    EXPECT_EQ(t.At(c.cell.left, c.cell.top), kRed) << c.align;
  }
}

TEST(Text, ExtTextOutClipsAndFillsTheRectangle) {
  TextTarget t(100, 30, Font("Arial", 16));
  SetBkColor(t.dc, kRed);
  TRect r{10, 5, 30, 20};
  // The text starts at x = 4, left of r. Clipping cuts it to r, and ETO_OPAQUE fills r, so the ink
  // is exactly r.
  ExtTextOut(t.dc, 4, 0, ETO_CLIPPED | ETO_OPAQUE, &r, "WWWW", 4, nullptr);
  EXPECT_EQ(t.Ink(), r);
  EXPECT_EQ(t.At(10, 5), kRed);
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) ink += t.At(x, y) != kRed;
  EXPECT_GT(ink, 0);
  // Explicit advances place each character.
  TextTarget d(100, 30, Font("Arial", 16));
  int dx[] = {30, 30};
  // The second "i" is placed 30 pixels after the first, whatever its natural width.
  ExtTextOut(d.dc, 0, 0, 0, nullptr, "ii", 2, dx);
  TRect ink2 = d.Ink();
  EXPECT_GE(ink2.right, 30);
}

TEST(Text, UnderlineAndStrikeOutAreSolidLines) {
  TextTarget u(100, 30, Font("Arial", 12, FW_NORMAL, true, false));
  TTextMetric tm = u.Metrics();
  int w = u.Width("under");
  TextOut(u.dc, 5, 2, "under", 5);
  int fullRows = 0;
  // Underline rows lie between the baseline and the cell bottom. At least one must be black across
  // the whole advance, and the pixel just past it must stay white.
  for (int y = 2 + tm.tmAscent; y < 2 + tm.tmHeight; ++y) {
    bool full = true;
    for (int x = 5; x < 5 + w; ++x) full = full && u.At(x, y) == kBlack;
    fullRows += full;
    EXPECT_EQ(u.At(5 + w, y), kWhite);
  }
  EXPECT_GE(fullRows, 1);
  TextTarget s(100, 30, Font("Arial", 12, FW_NORMAL, false, true));
  TextOut(s.dc, 5, 2, "strike", 6);
  int ws = s.Width("strike"), struck = 0;
  // The strike-out line is sought above the baseline, using the metrics of the same-size font.
  for (int y = 2; y < 2 + tm.tmAscent; ++y) {
    bool full = true;
    for (int x = 5; x < 5 + ws; ++x) full = full && s.At(x, y) == kBlack;
    struck += full;
  }
  EXPECT_GE(struck, 1);
}

TEST(Text, ExtentFitCount) {
  TextTarget t(1, 1, Font("Courier New", 10));
  int w = t.Width("a");
  int fit = -1, dx[5];
  TSize size;
  GetTextExtentExPoint(t.dc, "abcde", 5, 3 * w, &fit, dx, &size);
  // In a fixed-pitch font, exactly three characters fit within 3w. The widths in dx are
  // cumulative, and the size covers all five characters even beyond the limit.
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(dx[4], 5 * w);
  EXPECT_EQ(size.cx, 5 * w);
}

TEST(DrawText, HorizontalAndVerticalAlignment) {
  TextTarget t(200, 50, Font("Arial", 10));
  TTextMetric tm = t.Metrics();
  int w = t.Width("Mid");
  SetBkMode(t.dc, OPAQUE);
  SetBkColor(t.dc, kRed);
  const TRect box{20, 5, 180, 45};
  struct Case {
    UINT format;
    int left, top;
  } cases[] = {
      {DT_LEFT | DT_SINGLELINE, 20, 5},
      {DT_CENTER | DT_SINGLELINE, 20 + (160 - w) / 2, 5},
      {DT_RIGHT | DT_SINGLELINE, 180 - w, 5},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 20 + (160 - w) / 2, 5 + (40 - tm.tmHeight) / 2},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 180 - w, 45 - tm.tmHeight},
  };
  for (const auto& c : cases) {
    Target blank(200, 50);
    BitBlt(t.dc, 0, 0, 200, 50, blank.dc, 0, 0, SRCCOPY);
    TRect r = box;
    DrawText(t.dc, "Mid", -1, &r, c.format);
    EXPECT_EQ(t.Ink(), (TRect{c.left, c.top, c.left + w, c.top + tm.tmHeight})) << c.format;
  }
}

TEST(DrawText, CalcRectPrefixesAndTabs) {
  TextTarget t(1, 1, Font("Arial", 10));
  TTextMetric tm = t.Metrics();
  auto calc = [&](const char* s, UINT format, int width = 1000) {
    TRect r{0, 0, width, 0};
    // With DT_CALCRECT, DrawText only measures. It sets r.bottom and returns the same height.
    int h = DrawText(t.dc, s, -1, &r, format | DT_CALCRECT);
    EXPECT_EQ(h, r.bottom);
    return r;
  };
  EXPECT_EQ(calc("&File", DT_SINGLELINE).right, t.Width("File"));
  // "&&" draws one ampersand and underlines nothing. DT_NOPREFIX keeps the "&" as text.
  EXPECT_EQ(calc("R&&D", DT_SINGLELINE).right, t.Width("R&D"));
  EXPECT_EQ(calc("&File", DT_SINGLELINE | DT_NOPREFIX).right, t.Width("&File"));
  EXPECT_EQ(calc("one\ntwo three", 0).bottom, 2 * tm.tmHeight);
  // "\r\n" counts as one break, and the width is the wider of the two lines.
  EXPECT_EQ(calc("one\r\ntwo", 0).right, std::max(t.Width("one"), t.Width("two")));
  // The tab jumps from "a" to the first stop at 8 average character widths by default. Bits 8 to
  // 15 set 4 with DT_TABSTOP.
  EXPECT_EQ(calc("a\tb", DT_EXPANDTABS | DT_SINGLELINE).right, 8 * tm.tmAveCharWidth + t.Width("b"));
  EXPECT_EQ(calc("a\tb", DT_EXPANDTABS | DT_TABSTOP | (4 << 8) | DT_SINGLELINE).right, 4 * tm.tmAveCharWidth + t.Width("b"));
  // Word breaks happen at blanks; a word wider than the box keeps its own line.
  int w = t.Width("alpha beta");
  // A box exactly as wide as "alpha beta" keeps those two words together and moves "gamma" to a
  // second line.
  TRect wrapped = calc("alpha beta gamma", DT_WORDBREAK, w);
  EXPECT_EQ(wrapped.bottom, 2 * tm.tmHeight);
  // A 10-pixel box is narrower than either word. Each word still gets one line, not one per
  // character.
  EXPECT_EQ(calc("unbreakableword next", DT_WORDBREAK, 10).bottom, 2 * tm.tmHeight);
  EXPECT_EQ(calc("", DT_SINGLELINE).right, 0);
}

TEST(DrawText, PrefixUnderlinesOneCharacter) {
  TextTarget t(120, 30, Font("Arial", 12));
  TTextMetric tm = t.Metrics();
  TRect r{0, 0, 120, 30};
  DrawText(t.dc, "O&pen", -1, &r, DT_SINGLELINE);
  // The underline must start at the advance of "O" and end after the advance of "p".
  int x0 = t.Width("O"), x1 = x0 + t.Width("p");
  // Below the baseline, where the underline sits, a full run covers exactly the p.
  bool found = false;
  for (int y = tm.tmAscent; y < tm.tmHeight && !found; ++y) {
    bool full = true;
    for (int x = x0; x < x1; ++x) full = full && t.At(x, y) == kBlack;
    if (full) {
      found = true;
      EXPECT_NE(t.At(x0 - 1, y), kBlack);
      EXPECT_NE(t.At(x1, y), kBlack);
    }
  }
  EXPECT_TRUE(found);
}

TEST(Canvas, TextOutMovesThePenAndTextRectClips) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(100, 30);
  TCanvas& c = b.Canvas();
  c.Font().SetName("Arial");
  c.Font().SetSize(12);
  c.Brush().SetStyle(bsClear);
  int w = c.TextWidth("Pen");
  c.TextOut(3, 4, "Pen");
  // TextOut leaves the pen position right after the text, on the same y.
  EXPECT_EQ(c.PenPos(), (TPoint{3 + w, 4}));
  EXPECT_EQ(c.TextHeight("Pen"), c.TextExtent("x").cy);
  c.Brush().SetColor(clRed);
  // The text starts at x = 40, outside the rectangle. The red brush fills only (50, 0)-(60, 30),
  // so columns 49 and 60 stay clear while the bottom-left pixel (50, 29) is filled.
  c.TextRect(TRect{50, 0, 60, 30}, 40, 0, "WWWW");
  for (int y = 0; y < 30; ++y) {
    EXPECT_NE(c.Pixels(49, y), clRed);
    EXPECT_NE(c.Pixels(60, y), clRed);
  }
  EXPECT_EQ(c.Pixels(50, 29), clRed);
}
