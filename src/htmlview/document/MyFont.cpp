/*
 * Keeps each document font's nominal point size beside the size it is drawn at, so a new base size
 * can rescale it. ScaledPoints derives the drawn size, and SetNominalSize and ResetFromDefaults
 * pass NominalPoints through it.
 */
#include "htmlview/document/MyFont.h"

#include <algorithm>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/SectionList.h"
#include "platform/gfx/Types.h"

namespace hv {

namespace {
// Beyond this a font is larger than any screen; the platform's own height
// arithmetic stays in range below it.
constexpr int32_t kMaxFontPoints = 2000;
}  // namespace

int32_t ScaledPoints(int32_t Points, int32_t BaseSize) {
  // Both inputs are clamped first; at base size 12 the points come back unchanged, and 10 points
  // at base 18 give 15.
  int32_t scaled = plat::MulDiv(ClampPixels(Points), ClampPixels(BaseSize), 12);
  // A zero or negative product still yields size 1.
  return std::clamp(scaled, 1, kMaxFontPoints);
}

void TMyFont::AssignFont(const TMyFont& Source) {
  NominalPoints = Source.NominalPoints;
  IsFixedPitch = Source.IsFixedPitch;
  plat::TFont::AssignFont(Source);
}

void TMyFont::Assign(const plat::TPersistent* Source) {
  if (auto* font = dynamic_cast<const TMyFont*>(Source)) {
    NominalPoints = font->NominalPoints;
    IsFixedPitch = font->IsFixedPitch;
  }
  plat::TFont::Assign(Source);
}

void TMyFont::SetNominalSize(const TSectionList& Document, int32_t Points) {
  NominalPoints = ClampPixels(Points);
  SetSize(ScaledPoints(NominalPoints, Document.FontSize));
}

void TMyFont::ResetFromDefaults(const TSectionList& Document, plat::TColor Color) {
  // The fixed-pitch flag picks the preformatted face over the normal one.
  SetName(IsFixedPitch ? Document.PreFontName : Document.FontName);
  SetCharset(Document.CharSet);
  SetSize(ScaledPoints(NominalPoints, Document.FontSize));
  SetColor(Color | plat::clPaletteRelative);
}

}  // namespace hv
