#pragma once
// A document font: a platform font that remembers the size the document
// asked for, so that a change of the viewer's base size can scale it again.
#include <cstdint>

#include "platform/gfx/Font.h"

namespace hv {

class TSectionList;

class TMyFont : public plat::TFont {
 public:
  // Copies the nominal size and pitch kind of another document font, then
  // face, size, style, colour and character set.
  void Assign(const plat::TPersistent* Source) override;
  // The same from another document font, without asking its class: a
  // document copies fonts for every run and every nested tag.
  void AssignFont(const TMyFont& Source);
  // Points as the document gave them, scaled by the base size / 12.
  void SetNominalSize(const TSectionList& Document, int32_t Points);
  // Face, character set and size from the document's defaults, the given
  // colour (palette-relative); the style stays.
  void ResetFromDefaults(const TSectionList& Document, plat::TColor Color);

  int32_t NominalPoints = 0;
  bool IsFixedPitch = false;  // PRE, TT, CODE, KBD, SAMP
};

// Points × base size / 12, rounded, within a drawable range.
int32_t ScaledPoints(int32_t Points, int32_t BaseSize);

}  // namespace hv
