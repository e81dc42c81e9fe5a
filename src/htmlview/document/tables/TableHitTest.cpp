// Point and text lookups of a table: a point goes to the caption or to the
// cell under it, as last drawn; text lookups visit the caption and the
// cells in the order their characters are numbered.
#include <memory>

#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/tables/TableMath.h"

namespace hv {

namespace {

// Where a point of the table lies: the caption (with Y from its top), the
// body (Y from the body's top), or neither.
enum class TPart { None, Caption, Body };

}  // namespace

TCellObj* ThtmlTable::CellAt(int32_t X, int32_t Y, int32_t& RowTop) const {
  int64_t top = 0;
  for (const auto& rowPtr : Rows) {
    if (top > Y) break;  // cells start in their own row: none further down holds Y
    const TCellList& row = *rowPtr;
    int64_t cx = DrawLeft;
    for (int c = 0; c < row.Count() && c < ColumnCount; ++c) {
      TCellObj* obj = row.Items(c);
      if (cx <= X && X < cx + obj->SpanWidth && top <= Y && Y < top + obj->SpanHeight) {
        RowTop = ClampY(top);
        return obj;
      }
      cx += ColumnWidths[c];
    }
    top += row.RowHeight;
  }
  return nullptr;
}

namespace {

template <typename Table>
TPart PartAt(const Table& T, int32_t X, int32_t& Y) {
  const int64_t capLeft = int64_t(T.DrawLeft) - T.BodyOffset + T.AlignOffset;
  const bool inBody = T.DrawLeft <= X && X <= int64_t(T.DrawLeft) + T.BodyWidth;
  const bool inCaption = capLeft <= X && X <= capLeft + T.OuterWidth;
  if (T.CaptionOnTop) {
    if (Y < T.CaptionHeight) return inCaption ? TPart::Caption : TPart::None;
    Y -= T.CaptionHeight;
    return inBody ? TPart::Body : TPart::None;
  }
  if (Y < T.BodyHeight) return inBody ? TPart::Body : TPart::None;
  Y -= T.BodyHeight;
  return inCaption ? TPart::Caption : TPart::None;
}

}  // namespace

bool ThtmlTable::GetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                           TFormControlObj*& FormControl) {
  if (LayoutFailed || Y > DrawnHeight) return false;
  switch (PartAt(*this, X, Y)) {
    case TPart::Caption: return Caption->Cell->GetLinkAt(Canvas, X, Y, UrlTarget, FormControl);
    case TPart::Body: {
      int32_t top = 0;
      TCellObj* obj = CellAt(X, Y, top);
      if (!obj) return false;
      return obj->Cell->GetLinkAt(Canvas, X, ClampY(int64_t(Y) - top - CellPadding - CellSpacing - obj->ContentOffset),
                                  UrlTarget, FormControl);
    }
    case TPart::None: break;
  }
  return false;
}

bool ThtmlTable::GetImageAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY) {
  if (LayoutFailed || Y > DrawnHeight) return false;
  switch (PartAt(*this, X, Y)) {
    case TPart::Caption: return Caption->Cell->GetImageAt(X, Y, Image, IX, IY);
    case TPart::Body: {
      int32_t top = 0;
      TCellObj* obj = CellAt(X, Y, top);
      if (!obj) return false;
      return obj->Cell->GetImageAt(X, ClampY(int64_t(Y) - top - CellPadding - CellSpacing - obj->ContentOffset),
                                   Image, IX, IY);
    }
    case TPart::None: break;
  }
  return false;
}

int32_t ThtmlTable::PointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                                 int32_t& CaretHeight, TCell*& Cell, bool& InText) {
  if (LayoutFailed || Y > Height) return -1;
  switch (PartAt(*this, X, Y)) {
    case TPart::Caption: {
      const int32_t r = Caption->Cell->PointToIndex(Canvas, X, Y, CaretX, CaretY, CaretHeight, Cell, InText);
      if (!CaptionOnTop) CaretY = AddY(CaretY, BodyHeight);
      return r;
    }
    case TPart::Body: {
      int32_t top = 0;
      TCellObj* obj = CellAt(X, Y, top);
      if (!obj) return -1;
      const int64_t offset = int64_t(top) + CellPadding + CellSpacing + obj->ContentOffset;
      const int32_t r =
          obj->Cell->PointToIndex(Canvas, X, ClampY(Y - offset), CaretX, CaretY, CaretHeight, Cell, InText);
      CaretY = ClampY(CaretY + offset + (CaptionOnTop ? CaptionHeight : 0));
      return r;
    }
    case TPart::None: break;
  }
  return -1;
}

bool ThtmlTable::IndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y) {
  if (LayoutFailed || TextLength == 0 || Index > int64_t(FirstIndex) + TextLength) return false;
  if (CaptionOnTop && Caption->Cell->IndexToPoint(Canvas, Index, X, Y)) return true;
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c)
      if (row->Items(c)->Cell->IndexToPoint(Canvas, Index, X, Y)) return true;
  return !CaptionOnTop && Caption->Cell->IndexToPoint(Canvas, Index, X, Y);
}

bool ThtmlTable::GetCharAt(int32_t Index, char& Ch, TSectionBase*& Section) {
  if (LayoutFailed || TextLength == 0 || Index < FirstIndex || Index > int64_t(FirstIndex) + TextLength)
    return false;
  if (Caption->Cell->GetCharAt(Index, Ch, Section)) return true;
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c)
      if (row->Items(c)->Cell->GetCharAt(Index, Ch, Section)) return true;
  return false;
}

int32_t ThtmlTable::FindText(int32_t From, std::string_view Text, bool MatchCase) {
  if (LayoutFailed) return -1;
  int32_t found = -1;
  if (CaptionOnTop && (found = Caption->Cell->FindText(From, Text, MatchCase)) >= 0) return found;
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c)
      if ((found = row->Items(c)->Cell->FindText(From, Text, MatchCase)) >= 0) return found;
  if (!CaptionOnTop) return Caption->Cell->FindText(From, Text, MatchCase);
  return -1;
}

void ThtmlTable::CopySelection() {
  if (LayoutFailed) return;
  if (CaptionOnTop) Caption->Cell->CopySelection();
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c) row->Items(c)->Cell->CopySelection();
  if (!CaptionOnTop) Caption->Cell->CopySelection();
}

}  // namespace hv
