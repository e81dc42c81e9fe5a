#include "htmlview/document/FontRuns.h"

#include "htmlview/document/SectionList.h"
#include "platform/gfx/DcScope.h"
#include "platform/gfx/Text.h"

namespace hv {

TFontObj::TFontObj(std::unique_ptr<TMyFont> Font, int32_t AStartIndex)
    : StartIndex(AStartIndex), runFont_(std::move(Font)) {
  if (!runFont_) runFont_ = std::make_unique<TMyFont>();
  runFont_->OnChange = [this](plat::TObject*) {
    if (!holdMeasuring_) MeasureFont();
  };
  MeasureFont();
}

TFontObj::~TFontObj() { runFont_->OnChange = nullptr; }

void TFontObj::MeasureFont() {
  plat::ScopedScreenDC screen;
  plat::ScopedSelectObject font(screen.Handle(), runFont_->Handle());
  plat::TTextMetric tm;
  plat::GetTextMetrics(screen.Handle(), &tm);
  CellHeight = tm.tmHeight;
  LineHeight = tm.tmHeight + tm.tmExternalLeading;
  DescentPixels = tm.tmDescent;
  OverhangPixels = tm.tmOverhang;
}

void TFontObj::ResetRunFont(const TSectionList& Document) {
  // The reset changes several properties; measure once for all of them.
  holdMeasuring_ = true;
  try {
    runFont_->ResetFromDefaults(Document, Link.IsLink() ? Document.LinkColor : Document.FontColor);
  } catch (...) {
    holdMeasuring_ = false;
    throw;
  }
  holdMeasuring_ = false;
  MeasureFont();
}

void TFontList::ResetRunFonts(const TSectionList& Document) {
  for (int i = 0; i < Count(); ++i) Items(i)->ResetRunFont(Document);
}

TFontObj* TFontList::RunAt(int32_t P, int& Index) const {
  Index = -1;
  if (Count() == 0) return nullptr;
  for (int i = 0; i < Count(); ++i) {
    int32_t start = Items(i)->StartIndex;
    if (start >= P) {
      Index = (start == P || i == 0) ? i : i - 1;
      return Items(Index);
    }
  }
  Index = Count() - 1;
  return Items(Index);
}

TMyFont* TFontList::RunFontAt(int32_t P, int32_t& Overhang) const {
  int index;
  TFontObj* run = RunAt(P, index);
  Overhang = run ? run->OverhangPixels : 0;
  return run ? &run->RunFont() : nullptr;
}

int32_t TFontList::CharsToNextRun(int32_t P, int32_t TextLength) const {
  int i = 0;
  while (i < Count() && Items(i)->StartIndex < P) ++i;
  if (i < Count() && Items(i)->StartIndex == P) ++i;
  if (i >= Count()) return TextLength - P;
  return Items(i)->StartIndex - P;
}

}  // namespace hv
