/*
 * Wraps every section's layout, drawing and queries in a guard on one flag. Each public call
 * forwards to its Do counterpart until a layout has raised EProcessError; afterwards it answers as
 * an empty section, with zero sizes, -1 indexes or false. Layout sets the flag and rethrows, so
 * the cell reports the error while the section keeps its place. The Do defaults describe a plain
 * block that only takes its Height, for kinds that override nothing.
 */
#include "htmlview/document/SectionBase.h"

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/UrlTarget.h"

namespace hv {

void TSectionBase::SetDocument(TSectionList* ADocument) {
  Document = ADocument;
  UpdateMetrics();
}

int32_t TSectionBase::Layout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                             int32_t& CharIndex) {
  // A failed section still records where the flow reached it and which index comes next, leaving
  // CharIndex as it was.
  if (layoutFailed_) {
    TopY = Y;
    FirstIndex = CharIndex;
    MaxWidth = 0;
    return 0;
  }
  try {
    return DoLayout(Canvas, Y, Indents, MaxWidth, CharIndex);
  } catch (const EProcessError&) {
    // Anchors, animated pictures and hit tests may still refer to the
    // section or to what it holds, so it stays where it is, empty.
    layoutFailed_ = true;
    // With Height and DrawnHeight at zero the cell adds nothing for this section, and TopY keeps
    // it at Y.
    Height = 0;
    DrawnHeight = 0;
    TopY = Y;
    MaxWidth = 0;
    // Rethrown only after the flag and sizes are set, so the caller's handler already sees the
    // section failed and any later Layout takes the early return.
    throw;
  }
}

int32_t TSectionBase::Draw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                           int32_t Y) {
  // Only the top is recorded; the Y comes back unchanged because the section has no height.
  if (layoutFailed_) {
    TopY = Y;
    return Y;
  }
  return DoDraw(Canvas, ClipRect, Indents, X, Y);
}

void TSectionBase::GetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  if (layoutFailed_) {
    Min = 0;
    Max = 0;
    return;
  }
  DoGetMinMaxWidth(Canvas, Min, Max);
}

void TSectionBase::CopySelection() {
  if (!layoutFailed_) DoCopySelection();
}

bool TSectionBase::GetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                             TFormControlObj*& FormControl) {
  return !layoutFailed_ && DoGetLinkAt(Canvas, X, Y, UrlTarget, FormControl);
}

bool TSectionBase::GetImageAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY) {
  return !layoutFailed_ && DoGetImageAt(X, Y, Image, IX, IY);
}

int32_t TSectionBase::PointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                                   int32_t& CaretHeight, TCell*& Cell, bool& InText) {
  return layoutFailed_ ? -1 : DoPointToIndex(Canvas, X, Y, CaretX, CaretY, CaretHeight, Cell, InText);
}

int32_t TSectionBase::FindText(int32_t From, std::string_view Text, bool MatchCase) {
  return layoutFailed_ ? -1 : DoFindText(From, Text, MatchCase);
}

bool TSectionBase::IndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y) {
  return !layoutFailed_ && DoIndexToPoint(Canvas, Index, X, Y);
}

bool TSectionBase::GetCharAt(int32_t Index, char& Ch, TSectionBase*& Section) {
  return !layoutFailed_ && DoGetCharAt(Index, Ch, Section);
}

void TSectionBase::MoveDown(int32_t By) {
  // A failed section's layout only sets its top.
  if (layoutFailed_)
    TopY = AddY(TopY, By);
  else
    DoMoveDown(By);
}

void TSectionBase::RefreshFonts() { UpdateMetrics(); }

// Empty by default; SetDocument and RefreshFonts both reach it, so a kind that overrides it is
// updated on both paths.
void TSectionBase::UpdateMetrics() {}

int32_t TSectionBase::DoLayout(plat::TCanvas&, int32_t, IndentManager& Indents, int32_t& MaxWidth, int32_t& CharIndex) {
  // The plain block keeps its Height, paints that tall, and claims the whole flow width the cell
  // set.
  FirstIndex = CharIndex;
  DrawnHeight = Height;
  MaxWidth = Indents.FlowWidth;
  return Height;
}

int32_t TSectionBase::DoDraw(plat::TCanvas&, const plat::TRect&, IndentManager&, int32_t, int32_t Y) {
  TopY = Y;
  // Returns the Y below the block: Y 100 with Height 20 gives 120.
  return AddY(Y, Height);
}

void TSectionBase::DoGetMinMaxWidth(plat::TCanvas&, int32_t& Min, int32_t& Max) {
  Min = 0;
  Max = 0;
}

void TSectionBase::DoCopySelection() {}

bool TSectionBase::DoGetLinkAt(plat::TCanvas&, int32_t, int32_t, std::unique_ptr<TUrlTarget>&, TFormControlObj*&) {
  return false;
}

bool TSectionBase::DoGetImageAt(int32_t, int32_t, TImageObj*&, int32_t&, int32_t&) { return false; }

int32_t TSectionBase::DoPointToIndex(plat::TCanvas&, int32_t, int32_t, int32_t&, int32_t&, int32_t&, TCell*&, bool&) {
  return -1;
}

int32_t TSectionBase::DoFindText(int32_t, std::string_view, bool) { return -1; }

bool TSectionBase::DoIndexToPoint(plat::TCanvas&, int32_t, int32_t&, int32_t&) { return false; }

bool TSectionBase::DoGetCharAt(int32_t, char&, TSectionBase*&) { return false; }

void TSectionBase::DoMoveDown(int32_t) {}

}  // namespace hv
