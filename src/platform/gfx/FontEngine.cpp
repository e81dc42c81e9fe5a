/*
 * Turns logical font records into shared font instances. A face name is mapped onto a Liberation
 * family, fontconfig picks the file, and FreeType supplies the metrics and glyph bitmaps.
 * GetFontInstance builds one instance per family, clamped height, boldness and italic, and keeps
 * it in a map for the life of the process. It fills the text metrics from the face's OS/2 and
 * general metrics, scaled to the pixel em. A font handle reaches its instance through InstanceOf,
 * and Load renders each byte's glyph on first use, under the same mutex that guards instance
 * creation.
 */
#include "platform/gfx/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace plat {

namespace {

// The FreeType library is created once, on first use; if that fails it stays null for good, and
// callers must test it before opening faces.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct FileMatch {
  std::string file;
  int index = 0;
};

// Results are cached per family and style, including failed lookups, whose file name stays empty,
// so each combination asks fontconfig at most once.
FileMatch FindFile(const std::string& family, bool bold, bool italic) {
  static std::map<std::tuple<std::string, bool, bool>, FileMatch> cache;
  auto key = std::make_tuple(family, bold, italic);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  FileMatch m;
  // fontconfig is initialised only once; if that fails, every lookup returns an empty match and
  // text falls back to the estimated metrics in GetFontInstance.
  static bool ready = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);  // hands fontconfig's caches back, so leak checks stay quiet
    return true;
  }();
  if (ready) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only scalable faces are asked for, since glyphs are rendered at any pixel em.
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Config and default substitution must run before FcFontMatch, or the pattern lacks the
    // defaults that matching relies on.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) m.file = reinterpret_cast<char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) m.index = index;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  cache[key] = m;
  return m;
}

int Scale(long units, int em, int upem) {
  // Rounds font units to pixels. For example, 1854 units at em 11 with 2048 units per em gives
  // 20394 / 2048 = 9.96, so 10. The max guards against a zero units-per-em value.
  return int(std::lround(double(units) * em / std::max(1, upem)));
}

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1.
const char32_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

std::mutex& EngineLock() {
  static std::mutex m;
  return m;
}

}  // namespace

// Bytes 0x80 to 0x9F are looked up in the table; every other byte keeps its own value as the code
// point.
char32_t Cp1252ToUnicode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char32_t(c); }

std::string SubstituteFace(const std::string& face, BYTE pitchAndFamily) {
  // Matching ignores case and trailing spaces, so "Arial  " and "ARIAL" both give Liberation Sans.
  std::string f = Lower(face);
  while (!f.empty() && f.back() == ' ') f.pop_back();
  if (f == "times new roman" || f == "times" || f == "liberation serif" || f == "serif") return "Liberation Serif";
  if (f == "courier new" || f == "courier" || f == "liberation mono" || f == "monospace" || f == "fixedsys" ||
      f == "terminal")
    return "Liberation Mono";
  if (f == "arial" || f == "ms sans serif" || f == "small fonts" || f == "liberation sans" || f == "helvetica" ||
      f == "ms shell dlg" || f == "system" || f == "sans-serif")
    return "Liberation Sans";
  // Unknown faces: the pitch and family bits choose, sans serif by default.
  if ((pitchAndFamily & 3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "Liberation Mono";
  // For example, bits 0x31 have pitch 1 (fixed) and give Mono, while 0x12 is variable pitch in the
  // roman family and gives Serif.
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
  return "Liberation Sans";
}

FontInstance* GetFontInstance(const LOGFONT& lf) {
  // Both the instance map and FindFile's cache are function statics, and this lock keeps their
  // creation serial with glyph loading.
  std::lock_guard<std::mutex> lock(EngineLock());
  // The buffer is one byte longer than the face field, so a name that fills all LF_FACESIZE bytes
  // still ends in a zero.
  char name[LF_FACESIZE + 1] = {};
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
  std::string family = SubstituteFace(name, lf.lfPitchAndFamily);
  // Weights from 600 upward count as bold; 400 and 500 do not.
  bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0;
  // A height beyond any screen is limited so that glyph images stay small.
  int64_t h = lf.lfHeight;
  // Widening to 64 bits first keeps the clamp exact for any LONG. For example, lfHeight -5000
  // becomes -2000, an em of 2000 pixels.
  h = std::clamp<int64_t>(h, -2000, 2000);
  static std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<FontInstance>> instances;
  auto key = std::make_tuple(family, int(h), bold, italic);
  auto it = instances.find(key);
  if (it != instances.end()) return it->second.get();

  auto fi = std::make_unique<FontInstance>();
  fi->family = family;
  fi->bold = bold;
  fi->italic = italic;
  FileMatch m = FindFile(family, bold, italic);
  FT_Face face = nullptr;
  if (!m.file.empty() && Library() && FT_New_Face(Library(), m.file.c_str(), m.index, &face) != 0) face = nullptr;
  fi->file = m.file;
  TTextMetric& tm = fi->tm;
  if (face) {
    // A face that reports zero units per em is treated as having 2048.
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    long winAsc = face->ascender, winDesc = -face->descender, avg = 0, strikePos = 0, strikeSize = 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
      // The Windows ascent and descent replace the face's own values only when their sum is
      // positive.
      if (os2->usWinAscent + os2->usWinDescent > 0) winAsc = os2->usWinAscent, winDesc = os2->usWinDescent;
      avg = os2->xAvgCharWidth;
      strikePos = os2->yStrikeoutPosition;
      strikeSize = os2->yStrikeoutSize;
    }
    // A negative height is the em itself. A positive one is a cell height turned into an em: 16
    // with 2048 units per em and a win sum of 2300 gives 16 * 2048 / 2300 = 14.25, so 14. Zero is
    // taken as a 16-pixel cell.
    int em;
    if (h < 0)
      em = int(-h);
    else {
      int cell = h == 0 ? 16 : int(h);
      em = int(std::lround(double(cell) * upem / double(std::max(1L, winAsc + winDesc))));
    }
    em = std::max(1, em);
    fi->em = em;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
    // Bold or italic is synthesised only when the matched face lacks that style.
    fi->synthBold = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    fi->synthItalic = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    tm.tmAscent = Scale(winAsc, em, upem);
    tm.tmDescent = Scale(winDesc, em, upem);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // Internal leading is the part of the cell above the em, never negative.
    tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - em);
    long hheaGap = face->height - (face->ascender - face->descender);
    // The external leading is the hhea line gap less the extra height the win metrics already add
    // over the hhea ones. For example, height 1200, ascender 900, descender -200 and a win sum of
    // 1150 give a gap of 100 - 50 = 50 units.
    long ext = hheaGap - ((winAsc + winDesc) - (face->ascender - face->descender));
    tm.tmExternalLeading = std::max(0, Scale(ext, em, upem));
    // Without an OS/2 average width, half an em is used.
    tm.tmAveCharWidth = std::max(1, Scale(avg ? avg : upem / 2, em, upem));
    tm.tmMaxCharWidth = std::max(1, Scale(face->bbox.xMax - face->bbox.xMin, em, upem));
    fi->underlinePos = std::max(1, Scale(-face->underline_position, em, upem));
    fi->underlineThickness = std::max(1, Scale(face->underline_thickness, em, upem));
    // Without OS/2 strike-out values, the line sits a quarter em up and is as thick as the
    // underline.
    fi->strikePos = std::max(1, Scale(strikePos ? strikePos : upem / 4, em, upem));
    fi->strikeThickness = std::max(1, Scale(strikeSize ? strikeSize : face->underline_thickness, em, upem));
    // The underline is pulled up so that it ends inside the descent.
    if (fi->underlinePos + fi->underlineThickness > tm.tmDescent)
      fi->underlinePos = std::max(1, int(tm.tmDescent) - fi->underlineThickness);
  } else {
    // With no face, the metrics are estimated. Height 16 gives em 14, ascent 14 * 9 / 10 + 1 = 13,
    // descent 4, cell 17 and internal leading 3.
    int em = h < 0 ? int(-h) : h == 0 ? 13 : std::max<int>(1, int(h * 7 / 8));
    fi->em = em;
    tm.tmAscent = em * 9 / 10 + 1;
    tm.tmDescent = em / 4 + 1;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - em);
    tm.tmAveCharWidth = std::max(1, em / 2);
    tm.tmMaxCharWidth = std::max(1, em);
  }
  fi->face = face;
  // Weight 0 (don't care) is reported as normal.
  tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  if (fi->synthBold) tm.tmOverhang = 0;
  BYTE fam = family == "Liberation Serif" ? FF_ROMAN : family == "Liberation Mono" ? FF_MODERN : FF_SWISS;
  // The TMPF_FIXED_PITCH bit is set for the proportional families and clear for Liberation Mono.
  tm.tmPitchAndFamily = BYTE(fam | TMPF_TRUETYPE | TMPF_VECTOR | (family == "Liberation Mono" ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = ANSI_CHARSET;
  FontInstance* raw = fi.get();
  // The map owns the instance from here on and never erases it, so the returned pointer stays
  // valid.
  instances.emplace(key, std::move(fi));
  return raw;
}

void FontInstance::Load(unsigned char c) {
  std::lock_guard<std::mutex> lock(EngineLock());
  GlyphImage& g = glyphs[c];
  // The loaded flag is set before any work, so a glyph that fails to load or render keeps its
  // advance and an empty bitmap and is never tried again.
  if (g.loaded) return;
  g.loaded = true;
  auto* f = static_cast<FT_Face>(face);
  if (!f) {
    // Without a face, control bytes below 32 take no space and others take the average width.
    g.advance = c < 32 ? 0 : tm.tmAveCharWidth;
    return;
  }
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(em));
  FT_UInt index = FT_Get_Char_Index(f, FT_ULong(Cp1252ToUnicode(c)));
  if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) {
    g.advance = tm.tmAveCharWidth;
    return;
  }
  FT_GlyphSlot slot = f->glyph;
  if (synthBold) FT_GlyphSlot_Embolden(slot);
  if (synthItalic) FT_GlyphSlot_Oblique(slot);
  // The advance is in 26.6 fixed point and rounds to the nearest pixel: 704 gives 11, 736 (11.5)
  // gives 12.
  g.advance = int((slot->advance.x + 32) >> 6);
  // If rendering fails, the glyph keeps its advance but has no bitmap.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.coverage.resize(size_t(g.width) * size_t(g.height));
  for (int y = 0; y < g.height; ++y) {
    // Rows are read with the bitmap's own pitch, which may exceed the width.
    const unsigned char* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < g.width; ++x)
        g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = (src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    } else {
      std::memcpy(&g.coverage[size_t(y) * size_t(g.width)], src, size_t(g.width));
    }
  }
}

FontInstance* InstanceOf(HFONT f) {
  if (!f) return nullptr;
  // The instance is looked up once per handle and kept there; it belongs to the engine and
  // outlives the handle.
  if (!f->instance) f->instance = GetFontInstance(f->logFont);
  return f->instance;
}

GdiFont::GdiFont(const LOGFONT& lf) : GdiObject(GdiKind::Font), logFont(lf) {
  // The last byte of the face name is forced to zero, so the stored record always holds a
  // terminated name.
  logFont.lfFaceName[LF_FACESIZE - 1] = 0;
}
GdiFont::~GdiFont() = default;

// A null record gives a null handle.
HFONT CreateFontIndirect(const LOGFONT* lf) { return lf ? new GdiFont(*lf) : nullptr; }

HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic, DWORD Underline,
                 DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision, DWORD Quality,
                 DWORD PitchAndFamily, const char* FaceName) {
  LOGFONT lf;
  lf.lfHeight = Height;
  lf.lfWidth = Width;
  lf.lfEscapement = Escapement;
  lf.lfOrientation = Orientation;
  lf.lfWeight = Weight;
  lf.lfItalic = BYTE(Italic != 0);
  lf.lfUnderline = BYTE(Underline != 0);
  lf.lfStrikeOut = BYTE(StrikeOut != 0);
  lf.lfCharSet = BYTE(CharSet);
  lf.lfOutPrecision = BYTE(OutPrecision);
  lf.lfClipPrecision = BYTE(ClipPrecision);
  lf.lfQuality = BYTE(Quality);
  lf.lfPitchAndFamily = BYTE(PitchAndFamily);
  // The face field starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays
  // terminated; a null FaceName leaves it empty.
  if (FaceName) std::strncpy(lf.lfFaceName, FaceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

}  // namespace plat
