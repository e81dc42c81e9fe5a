/*
 * Lays out, draws and queries the sections of one cell, stacked so that each section starts where
 * the previous one's Height ends. Layout resets the indent manager, lays the sections out in order
 * with saturating sums, and records TopY, FirstIndex and TextLength. For cells of at least
 * kIndexedSections sections it then indexes the bands so Draw can binary-search the ones meeting
 * the clip. Adding sections or changing fonts forgets that index until the next Layout. Point
 * queries walk down from top 0 and test Y against each DrawnHeight.
 */
#include "htmlview/document/Cell.h"

#include <algorithm>
#include <utility>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/UrlTarget.h"

namespace hv {

namespace {
// Cells with fewer sections are drawn by walking them all.
constexpr int kIndexedSections = 32;
}  // namespace

TCell::TCell(TSectionList* ADocument) : Document(ADocument), Indents(std::make_unique<IndentManager>()) {}

TCell::~TCell() {
  Indents.reset();
  Clear();
}

void TCell::AddSection(std::unique_ptr<TSectionBase> Section) {
  if (!Section) return;
  TSectionBase* s = Section.get();
  // The band index is stale once a section is added, so Draw walks every section until the next
  // Layout rebuilds it.
  ForgetBands();
  Add(std::move(Section));
  s->FinishForCell();
  s->SetDocument(Document);
}

void TCell::UpdateSectionFonts() {
  // New fonts may change the sizes of the sections.
  ForgetBands();
  for (int i = 0; i < Count(); ++i) Items(i)->RefreshFonts();
}

void TCell::ForgetBands() {
  bandTops_.clear();
  bandReach_.clear();
  bandEnd_ = 0;
}

void TCell::IndexBands() {
  ForgetBands();
  if (Count() < kIndexedSections) return;
  bandTops_.reserve(static_cast<size_t>(Count()));
  bandReach_.reserve(static_cast<size_t>(Count()));
  int32_t top = 0;
  int64_t reach = 0;
  for (int i = 0; i < Count(); ++i) {
    const TSectionBase* s = Items(i);
    // Drawing moves on by each height; with a negative one the bands would
    // not stay in order, and the cell is walked whole instead.
    if (s->Height < 0 || s->DrawnHeight < 0) {
      ForgetBands();
      return;
    }
    // reach is a running maximum, so bandReach_ never decreases, which the lower_bound in Draw
    // needs. Example: heights 10 and 10 with drawn heights 30 and 10 give tops 0, 10 and reaches
    // 30, 30.
    reach = std::max(reach, int64_t(top) + std::max(s->Height, s->DrawnHeight));
    bandTops_.push_back(top);
    // The sum is kept in 64 bits and clamped only when stored.
    bandReach_.push_back(static_cast<int32_t>(std::min<int64_t>(reach, kMaxDocY)));
    top = AddY(top, s->Height);
  }
  bandEnd_ = top;
}

void TCell::LayoutSection(TSectionBase& Section, plat::TCanvas& Canvas, int32_t Y, int32_t& SectionMax,
                          int32_t& CharIndex, int32_t& Height) {
  SectionMax = 0;
  try {
    // A negative result from the section adds nothing, and AddY saturates the running height.
    Height = AddY(Height, std::max(0, Section.Layout(Canvas, Y, *Indents, SectionMax, CharIndex)));
  } catch (const EProcessError& e) {
    // The section is out of the flow from now on and later layouts pass it
    // by, so the message comes once.
    if (Document) Document->ReportLayoutError(e.Message());
  }
}

int32_t TCell::Layout(plat::TCanvas& Canvas, int32_t Y, int32_t Width, int32_t& MaxWidth, int32_t& CharIndex) {
  Width = ClampPixels(Width);
  // AddY with 0 only clamps Y into the document range.
  Y = AddY(Y, 0);
  Indents->Reset();
  Indents->SetEdges(0, Width);
  Indents->FlowWidth = Width;
  pendingMove_ = 0;
  TopY = Y;
  FirstIndex = CharIndex;
  int32_t height = 0;
  MaxWidth = 0;
  for (int i = 0; i < Count(); ++i) {
    int32_t sectionMax = 0;
    LayoutSection(*Items(i), Canvas, AddY(Y, height), sectionMax, CharIndex, height);
    MaxWidth = std::max(MaxWidth, sectionMax);
  }
  TextLength = CharIndex - FirstIndex;
  IndexBands();
  // FloatBottom is a document Y, so TopY is subtracted to compare it with the cell-relative
  // height.
  return std::max(height, Indents->FloatBottom() - TopY);
}

void TCell::SettleMoves(int32_t By) {
  // The noted move is added and then cleared, so it is applied once.
  const int32_t by = AddY(By, pendingMove_);
  pendingMove_ = 0;
  if (by != 0) {
    TopY = AddY(TopY, by);
    Indents->MoveDown(by);
  }
  // Tables in the cell may hold moves of their own even where the cell stays.
  for (int i = 0; i < Count(); ++i) Items(i)->MoveDown(by);
}

void TCell::GetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  Min = 0;
  Max = 0;
  for (int i = 0; i < Count(); ++i) {
    int32_t smin = 0, smax = 0;
    Items(i)->GetMinMaxWidth(Canvas, smin, smax);
    Min = std::max(Min, smin);
    Max = std::max(Max, smax);
  }
}

int32_t TCell::Draw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, int32_t DrawWidth, int32_t X, int32_t Y) {
  // Layout set the edges from 0, so drawing shifts them to X each time.
  Indents->SetEdges(X, AddY(X, Indents->FlowWidth));
  Indents->TextClipWidth = DrawWidth;
  int first = 0, last = Count();
  const int32_t cellY = Y;
  // The index is used only while it has one entry per section; otherwise every section is drawn.
  if (Document && bandTops_.size() == static_cast<size_t>(Count()) && Count() > 0) {
    // The sections above the clip reach no lower than its top, those below
    // start at or under its bottom: none of them would paint anything.
    const int64_t shift = int64_t(Document->ScrollTop) - Y;
    const int64_t clipTop = ClipRect.top + shift, clipBottom = ClipRect.bottom + shift;
    first = static_cast<int>(std::lower_bound(bandReach_.begin(), bandReach_.end(), clipTop) - bandReach_.begin());
    last = static_cast<int>(std::lower_bound(bandTops_.begin() + first, bandTops_.end(), clipBottom) -
                            bandTops_.begin());
    if (first < Count()) Y = AddY(cellY, bandTops_[static_cast<size_t>(first)]);
  }
  // With nothing in the clip, no section is drawn, but the cell's full bottom is still returned.
  if (first >= last) return AddY(cellY, bandEnd_);
  for (int i = first; i < last; ++i) Y = Items(i)->Draw(Canvas, ClipRect, *Indents, X, Y);
  // When drawing stopped before the last section, the bottom comes from the index, so callers see
  // the same end as after a full draw.
  return last < Count() ? AddY(cellY, bandEnd_) : Y;
}

bool TCell::GetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                      TFormControlObj*& FormControl) {
  UrlTarget.reset();
  FormControl = nullptr;
  int32_t top = 0;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
    // Hits are tested against DrawnHeight while top advances by Height, so a section painting
    // below its band still answers, and the earlier section wins where bands overlap.
    if (top <= Y && Y < AddY(top, s->DrawnHeight) && s->GetLinkAt(Canvas, X, Y - top, UrlTarget, FormControl))
      return true;
    top = AddY(top, s->Height);
  }
  return false;
}

bool TCell::GetImageAt(int32_t X, int32_t Y, TImageObj*& Obj, int32_t& IX, int32_t& IY) {
  Obj = nullptr;
  int32_t top = 0;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
    if (top <= Y && Y < AddY(top, s->DrawnHeight) && s->GetImageAt(X, Y - top, Obj, IX, IY)) return true;
    top = AddY(top, s->Height);
  }
  return false;
}

TSectionBase* TCell::SectionAtY(int32_t Y, int32_t& Top, int& Index) const {
  int32_t top = 0;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
    int32_t end = AddY(top, s->Height);
    // Sections of zero or negative height never hold Y. Example: heights 10, 0, 5 and Y 12 give
    // the third section with Top 10.
    if (end > Y && s->Height > 0) {
      Top = top;
      Index = i;
      return s;
    }
    top = end;
  }
  return nullptr;
}

int32_t TCell::PointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                            int32_t& CaretHeight, TCell*& Cell, bool& InText) {
  int32_t top = 0;
  int index = 0;
  TSectionBase* s = SectionAtY(Y, top, index);
  if (!s) return -1;
  // The section gets Y relative to its own top, and CaretY is turned back into cell-relative Y.
  int32_t result = s->PointToIndex(Canvas, X, AddY(Y, -top), CaretX, CaretY, CaretHeight, Cell, InText);
  CaretY = AddY(CaretY, top);
  // When no nested cell was named by the section, the hit belongs to this cell.
  if (result >= 0 && !Cell) Cell = this;
  return result;
}

bool TCell::IndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y) {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->IndexToPoint(Canvas, Index, X, Y)) return true;
  return false;
}

bool TCell::GetCharAt(int32_t Index, char& Ch, TSectionBase*& Obj) {
  // The bounds are inclusive, so the index just past the cell's text still reaches the sections.
  if (Index < FirstIndex || Index > AddY(FirstIndex, TextLength)) return false;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->GetCharAt(Index, Ch, Obj)) return true;
  return false;
}

int32_t TCell::FindText(int32_t Start, std::string_view Text, bool MatchCase) {
  for (int i = 0; i < Count(); ++i) {
    // Sections are asked in order, and the first match from Start is returned.
    int32_t found = Items(i)->FindText(Start, Text, MatchCase);
    if (found >= 0) return found;
  }
  return -1;
}

void TCell::CopySelection() {
  if (!Document || Document->SelStart >= Document->SelEnd) return;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
    // The walk relies on sections following in text order: it stops at the first one starting at
    // or past SelEnd and copies only those overlapping the selection.
    if (s->FirstIndex >= Document->SelEnd) break;
    if (AddY(s->FirstIndex, s->TextLength) > Document->SelStart) s->CopySelection();
  }
}

}  // namespace hv
