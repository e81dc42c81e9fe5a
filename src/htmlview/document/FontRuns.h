#pragma once
// The runs of a text section: from which character on a font applies, its
// measured heights, the widths of its characters and the link its text
// belongs to. Metrics are read once per distinct font and kept, so layout and
// drawing never ask the device.
#include <array>
#include <cstdint>
#include <memory>

#include "htmlview/document/MyFont.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/util/FreeList.h"

namespace hv {

enum TScriptShift : uint8_t { ssNormal = 0, ssSubscript = 1, ssSuperscript = 2 };

// How far each of the 256 characters moves the pen in one font, as the
// device measures it; the width of a text is the sum of its characters'.
struct TGlyphWidths {
  std::array<int32_t, 256> Advance{};
  // No advance is negative: a text fits a width when its whole width does,
  // so a measured word can be skipped without looking at its characters.
  bool NoneNegative = true;
  int32_t Of(char C) const { return Advance[static_cast<unsigned char>(C)]; }
};

class TFontObj : public plat::TObject {
 public:
  // Takes a copy of the font (a default font for nil); every later change
  // of it measures the run again.
  TFontObj(const TMyFont* Font, int32_t AStartIndex);
  TFontObj(std::unique_ptr<TMyFont> Font, int32_t AStartIndex) : TFontObj(Font.get(), AStartIndex) {}
  ~TFontObj() override;
  TFontObj(const TFontObj&) = delete;
  TFontObj& operator=(const TFontObj&) = delete;

  TMyFont& RunFont() { return runFont_; }
  const TMyFont& RunFont() const { return runFont_; }
  void MeasureFont();
  // The document's defaults, in the link colour when the run is a link.
  void ResetRunFont(const TSectionList& Document);
  int32_t OverhangOf() const { return OverhangPixels; }
  // The character widths of the run's font, shared by every run in that font.
  const TGlyphWidths& Widths() const { return *widths_; }
  // Changes whenever the run's font is measured again, so that widths kept
  // from before can tell they are out of date.
  uint64_t MetricsStamp() const { return metricsStamp_; }
  int32_t LineHeightAndDescent(int32_t& Descent) const {
    Descent = DescentPixels;
    return LineHeight;
  }

  int32_t StartIndex = 0;
  int32_t LineHeight = 0;  // height plus external leading
  int32_t CellHeight = 0;
  int32_t OverhangPixels = 0;
  int32_t DescentPixels = 0;
  TScriptShift ScriptShift = ssNormal;
  TUrlTarget Link;  // empty address: not a link

 private:
  // Held in the run itself: a document has a run for every font change.
  TMyFont runFont_;
  std::shared_ptr<const TGlyphWidths> widths_;
  uint64_t metricsStamp_ = 0;
  bool holdMeasuring_ = false;
};

// A section's runs in ascending StartIndex, the first at 0; owns them.
class TFontList : public TFreeList {
 public:
  TFontObj* Items(int index) const { return ItemAs<TFontObj>(index); }

  void ResetRunFonts(const TSectionList& Document);
  // The run that holds character P (the last run past the last start) and
  // its position; nil and -1 for an empty list.
  TFontObj* RunAt(int32_t P, int& Index) const;
  // The font of that run and its overhang; nil and 0 for an empty list.
  TMyFont* RunFontAt(int32_t P, int32_t& Overhang) const;
  // How far the font stays the same from P: up to the next run, or the end of the text.
  int32_t CharsToNextRun(int32_t P, int32_t TextLength) const;
};

}  // namespace hv
