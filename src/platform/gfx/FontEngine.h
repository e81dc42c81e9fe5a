#pragma once
// Implementation detail of text: font instances found through fontconfig and drawn
// by FreeType at 96 dpi, with the Windows faces mapped onto the Liberation families,
// metrics in the text-metric form and a glyph cache per instance (one slot per
// Windows-1252 byte, so a warm lookup is an array index).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Text.h"

namespace plat {

struct GlyphImage {
  bool loaded = false;
  int left = 0, top = 0;  // bitmap origin relative to the pen position on the baseline (top: up)
  int width = 0, height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;  // width x height, 0..255
};

struct FontInstance {
  void* face = nullptr;  // FT_Face; null when no font file could be found
  std::string family;    // the Liberation family in use
  std::string file;
  int em = 0;  // pixels per em
  bool bold = false, italic = false;
  bool synthBold = false, synthItalic = false;
  TTextMetric tm;
  int underlinePos = 1, underlineThickness = 1;  // below the baseline
  int strikePos = 3, strikeThickness = 1;        // above the baseline
  GlyphImage glyphs[256];

  const GlyphImage& Glyph(unsigned char c) {
    GlyphImage& g = glyphs[c];
    if (!g.loaded) Load(c);
    return g;
  }
  int Advance(unsigned char c) { return Glyph(c).advance; }

 private:
  void Load(unsigned char c);
};

// The Liberation family for a Windows face name (and pitch and family bits).
std::string SubstituteFace(const std::string& face, BYTE pitchAndFamily);
// The shared instance for a logical font; never null.
FontInstance* GetFontInstance(const LOGFONT& lf);
// The instance of a font handle (made on first use).
FontInstance* InstanceOf(HFONT f);

}  // namespace plat
