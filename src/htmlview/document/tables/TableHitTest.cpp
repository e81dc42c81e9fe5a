// Point and text lookups of a table: a point goes to the caption or to the
// cell under it, as last drawn; text lookups visit the caption and the
// cells in the order their characters are numbered.
#include <memory>

#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/tables/TableMath.h"

namespace hv {

TCellObj* ThtmlTable::CellAt(int32_t X, int32_t Y, int32_t& RowTop) const {
  int64_t top = 0;
  for (const auto& rowPtr : Rows) {
    if (top > Y) break;  // cells start in their own row: none further down holds Y
    const TCellList& row = *rowPtr;
    int64_t cx = DrawLeft;
    for (int c = 0; c < row.Count() && c < ColumnCount; ++c) {
      TCellObj* obj = row.Items(c);
      if (cx <= X && X < cx + obj->SpanWidth && top <= Y && Y < top + obj->SpanHeight) {
        RowTop = ClampToDocY(top);
        return obj;
      }
      cx += ColumnWidths[c];
    }
    top += row.RowHeight;
  }
  return nullptr;
}

ThtmlTable::TTableHit ThtmlTable::HitAt(int32_t X, int32_t Y) const {
  const int64_t capLeft = int64_t(DrawLeft) - BodyOffset + AlignOffset;
  const bool inBody = DrawLeft <= X && X <= int64_t(DrawLeft) + BodyWidth;
  const bool inCaption = capLeft <= X && X <= capLeft + OuterWidth;
  const TTableHit none;
  const TTableHit caption{Caption->Cell.get(), true, CaptionOnTop ? 0 : BodyHeight};
  int64_t bodyTop = 0;
  if (CaptionOnTop) {
    if (Y < CaptionHeight) return inCaption ? caption : none;
    bodyTop = CaptionHeight;
  } else if (Y >= BodyHeight) {
    return inCaption ? caption : none;
  }
  if (!inBody) return none;
  int32_t rowTop = 0;
  TCellObj* obj = CellAt(X, ClampToDocY(Y - bodyTop), rowTop);
  if (!obj) return none;
  return {obj->Cell.get(), false, bodyTop + rowTop + CellPadding + CellSpacing + obj->ContentOffset};
}

int32_t ThtmlTable::TTableHit::LocalY(int32_t Y) const {
  return InCaption ? int32_t(Y - Shift) : ClampToDocY(Y - Shift);
}

bool ThtmlTable::DoGetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                             TFormControlObj*& FormControl) {
  if (Y > DrawnHeight) return false;
  const TTableHit hit = HitAt(X, Y);
  return hit.Cell && hit.Cell->GetLinkAt(Canvas, X, hit.LocalY(Y), UrlTarget, FormControl);
}

bool ThtmlTable::DoGetImageAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY) {
  if (Y > DrawnHeight) return false;
  const TTableHit hit = HitAt(X, Y);
  return hit.Cell && hit.Cell->GetImageAt(X, hit.LocalY(Y), Image, IX, IY);
}

int32_t ThtmlTable::DoPointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                                   int32_t& CaretHeight, TCell*& Cell, bool& InText) {
  if (Y > Height) return -1;
  const TTableHit hit = HitAt(X, Y);
  if (!hit.Cell) return -1;
  const int32_t r = hit.Cell->PointToIndex(Canvas, X, hit.LocalY(Y), CaretX, CaretY, CaretHeight, Cell, InText);
  // The caret comes back in the table's own Y.
  if (!(hit.InCaption && CaptionOnTop)) CaretY = ClampToDocY(CaretY + hit.Shift);
  return r;
}

// The caption stands before the body in character order when it is on top
// and after it otherwise; the cells go row by row, left to right.
template <typename Visit>
bool ThtmlTable::VisitInTextOrder(Visit&& visit) {
  if (CaptionOnTop && visit(*Caption->Cell)) return true;
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c)
      if (visit(*row->Items(c)->Cell)) return true;
  return !CaptionOnTop && visit(*Caption->Cell);
}

bool ThtmlTable::DoIndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y) {
  if (TextLength == 0 || Index > int64_t(FirstIndex) + TextLength) return false;
  return VisitInTextOrder([&](TCell& cell) { return cell.IndexToPoint(Canvas, Index, X, Y); });
}

bool ThtmlTable::DoGetCharAt(int32_t Index, char& Ch, TSectionBase*& Section) {
  if (TextLength == 0 || Index < FirstIndex || Index > int64_t(FirstIndex) + TextLength) return false;
  if (Caption->Cell->GetCharAt(Index, Ch, Section)) return true;
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c)
      if (row->Items(c)->Cell->GetCharAt(Index, Ch, Section)) return true;
  return false;
}

int32_t ThtmlTable::DoFindText(int32_t From, std::string_view Text, bool MatchCase) {
  int32_t found = -1;
  const bool hit = VisitInTextOrder([&](TCell& cell) { return (found = cell.FindText(From, Text, MatchCase)) >= 0; });
  return hit ? found : -1;
}

void ThtmlTable::DoCopySelection() {
  VisitInTextOrder([](TCell& cell) {
    cell.CopySelection();
    return false;
  });
}

}  // namespace hv
