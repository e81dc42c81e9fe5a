#include "htmlview/document/Cell.h"

#include <algorithm>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/UrlTarget.h"

namespace hv {

TCell::TCell(TSectionList* ADocument) : Document(ADocument), Indents(std::make_unique<IndentManager>()) {}

TCell::~TCell() {
  Indents.reset();
  Clear();
}

void TCell::AddSection(std::unique_ptr<TSectionBase> Section) {
  if (!Section) return;
  TSectionBase* s = Section.get();
  Add(Section.release());
  s->FinishForCell();
  s->SetDocument(Document);
}

void TCell::UpdateSectionFonts() {
  for (int i = 0; i < Count(); ++i) Items(i)->RefreshFonts();
}

void TCell::LayoutSection(TSectionBase& Section, plat::TCanvas& Canvas, int32_t Y, int32_t& SectionMax,
                          int32_t& CharIndex, int32_t& Height) {
  SectionMax = 0;
  if (Section.LayoutFailed) {
    Section.TopY = Y;
    Section.FirstIndex = CharIndex;
    return;
  }
  try {
    Height = AddY(Height, std::max(0, Section.Layout(Canvas, Y, *Indents, SectionMax, CharIndex)));
  } catch (const EProcessError& e) {
    // The section stays where it is, empty: anchors, animated pictures and
    // hit tests may still refer to it or to what it holds. Later layouts
    // skip it, so the message comes once.
    Section.LayoutFailed = true;
    Section.Height = 0;
    Section.DrawnHeight = 0;
    Section.TopY = Y;
    SectionMax = 0;
    if (Document) Document->ReportLayoutError(e.Message());
  }
}

int32_t TCell::Layout(plat::TCanvas& Canvas, int32_t Y, int32_t Width, int32_t& MaxWidth, int32_t& CharIndex) {
  Width = ClampPixels(Width);
  Y = AddY(Y, 0);
  Indents->Reset();
  Indents->SetEdges(0, Width);
  Indents->FlowWidth = Width;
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
  return std::max(height, Indents->FloatBottom() - TopY);
}

void TCell::GetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  Min = 0;
  Max = 0;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
    if (s->LayoutFailed) continue;
    int32_t smin = 0, smax = 0;
    s->GetMinMaxWidth(Canvas, smin, smax);
    Min = std::max(Min, smin);
    Max = std::max(Max, smax);
  }
}

int32_t TCell::Draw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, int32_t DrawWidth, int32_t X, int32_t Y) {
  Indents->SetEdges(X, AddY(X, Indents->FlowWidth));
  Indents->TextClipWidth = DrawWidth;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
    if (s->LayoutFailed) {
      s->TopY = Y;
      continue;
    }
    Y = s->Draw(Canvas, ClipRect, *Indents, X, Y);
  }
  return Y;
}

bool TCell::GetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                      TFormControlObj*& FormControl) {
  UrlTarget.reset();
  FormControl = nullptr;
  int32_t top = 0;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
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
  int32_t result = s->PointToIndex(Canvas, X, AddY(Y, -top), CaretX, CaretY, CaretHeight, Cell, InText);
  CaretY = AddY(CaretY, top);
  if (result >= 0 && !Cell) Cell = this;
  return result;
}

bool TCell::IndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y) {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->IndexToPoint(Canvas, Index, X, Y)) return true;
  return false;
}

bool TCell::GetCharAt(int32_t Index, char& Ch, TSectionBase*& Obj) {
  if (Index < FirstIndex || Index > AddY(FirstIndex, TextLength)) return false;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->GetCharAt(Index, Ch, Obj)) return true;
  return false;
}

int32_t TCell::FindText(int32_t Start, std::string_view Text, bool MatchCase) {
  for (int i = 0; i < Count(); ++i) {
    int32_t found = Items(i)->FindText(Start, Text, MatchCase);
    if (found >= 0) return found;
  }
  return -1;
}

void TCell::CopySelection() {
  if (!Document || Document->SelStart >= Document->SelEnd) return;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* s = Items(i);
    if (s->FirstIndex >= Document->SelEnd) break;
    if (AddY(s->FirstIndex, s->TextLength) > Document->SelStart) s->CopySelection();
  }
}

}  // namespace hv
