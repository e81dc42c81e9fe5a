/*
 * Keeps one shared cache of table measurements per document while a layout is under way. The first
 * round built while the document has none registers itself, and each later one binds shared_ to
 * that opener, so every lookup and store reaches the opener's maps. Cell widths, heights per cell
 * and width, and tables' own widths are each worked out once per round. The opener unregisters in
 * its destructor, so rounds nest as scopes.
 */
#include "htmlview/document/tables/TableRound.h"

#include "htmlview/document/Cell.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/CellObj.h"

namespace hv {

namespace {

TTableLayoutRound* RoundUnderWay(TSectionList* Document) { return Document ? Document->TableRound : nullptr; }

}  // namespace

TTableLayoutRound::TTableLayoutRound(TSectionList* Document)
    : document_(Document), shared_(RoundUnderWay(Document) ? *RoundUnderWay(Document) : *this) {
  // Only an opener with a document registers; a round without one keeps its own caches.
  if (&shared_ == this && document_) document_->TableRound = this;
}

TTableLayoutRound::~TTableLayoutRound() {
  if (&shared_ == this && document_) document_->TableRound = nullptr;
}

void TTableLayoutRound::CellMinMax(TCell& Cell, plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  auto& kept = shared_.cellWidths_;
  if (auto it = kept.find(&Cell); it != kept.end()) {
    Min = it->second.Min;
    Max = it->second.Max;
    return;
  }
  Cell.GetMinMaxWidth(Canvas, Min, Max);
  kept[&Cell] = {Min, Max};
}

int32_t TTableLayoutRound::MeasuredHeight(TCellObj& Obj, plat::TCanvas& Canvas, int32_t Width, int32_t& CharIndex) {
  auto& kept = shared_.heights_;
  // A hit needs the same Width; at another width the cell is laid out again and its entry
  // replaced.
  if (auto it = kept.find(&Obj); it != kept.end() && it->second.Width == Width) return it->second.Height;
  // Kept only once the layout returned: a layout error leaves nothing behind.
  struct TMeasuring {
    int& depth;
    explicit TMeasuring(int& d) : depth(++d) {}
    ~TMeasuring() { --depth; }
  } measuring(shared_.measuring_);
  int32_t scratchMax = 0;
  const int32_t height = Obj.Cell->Layout(Canvas, 0, Width, scratchMax, CharIndex);
  kept[&Obj] = {Width, height};
  return height;
}

bool TTableLayoutRound::KnownTableMinMax(const ThtmlTable& Table, int32_t& Min, int32_t& Max) const {
  const auto& kept = shared_.tableWidths_;
  auto it = kept.find(&Table);
  if (it == kept.end()) return false;
  Min = it->second.Min;
  Max = it->second.Max;
  return true;
}

void TTableLayoutRound::KeepTableMinMax(const ThtmlTable& Table, int32_t Min, int32_t Max) {
  shared_.tableWidths_[&Table] = {Min, Max};
}

}  // namespace hv
