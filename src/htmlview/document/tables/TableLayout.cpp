// Laying a table out: column widths first, then every cell measured at its
// width to find the row heights (spanning cells after the rows they span
// have their own heights), then the cells placed, the caption above or
// below, and the box aligned or floated.
#include <algorithm>
#include <utility>
#include <vector>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/tables/TableMath.h"
#include "htmlview/document/tables/TableRound.h"

namespace hv {

namespace {

int32_t ContentWidth(const TCellObj& Obj, int32_t CellPadding, int32_t CellSpacing) {
  return ClampPixels(int64_t(Obj.SpanWidth) - 2 * CellPadding - CellSpacing);
}

}  // namespace

void ThtmlTable::SetSpanWidths(TCellList& Row) {
  for (int c = 0; c < Row.Count() && c < ColumnCount; ++c) {
    TCellObj& obj = *Row.Items(c);
    if (obj.IsFiller()) continue;
    int64_t w = 0;
    for (int32_t k = c; k < c + obj.ColSpan && k < ColumnCount; ++k) w += ColumnWidths[k];
    obj.SpanWidth = ClampToDocY(w);
  }
}

int32_t ThtmlTable::MeasureRow(TTableLayoutRound& Round, TCellList& Row, plat::TCanvas& Canvas, int32_t Span,
                               bool& More) {
  SetSpanWidths(Row);
  const int32_t p2 = 2 * CellPadding;
  int32_t need = 0;
  int32_t scratchIndex = 0;
  for (int c = 0; c < Row.Count(); ++c) {
    TCellObj& obj = *Row.Items(c);
    if (obj.IsFiller()) continue;
    if (obj.RowSpan > Span) More = true;
    if (obj.RowSpan != Span) continue;
    obj.ContentHeight = Round.MeasuredHeight(obj, Canvas, ContentWidth(obj, CellPadding, CellSpacing), scratchIndex);
    need = std::max({need, obj.ContentHeight, obj.GivenHeight - p2});
  }
  return need;
}

void ThtmlTable::MeasureRowHeights(TTableLayoutRound& Round, plat::TCanvas& Canvas, std::vector<int64_t>& H) {
  const int rows = RowCount();
  const int64_t extra = 2 * CellPadding + CellSpacing;
  bool more = false;
  for (int i = 0; i < rows; ++i) H[i] = int64_t(MeasureRow(Round, *Rows[i], Canvas, 1, more)) + extra;
  if (!more) return;
  // Spanning cells by span, then by row: only the rows that start such a
  // cell are visited, so a tall span costs nothing for the rows it skips.
  std::vector<std::pair<int32_t, int>> spans;
  for (int i = 0; i < rows; ++i)
    for (int c = 0; c < Rows[i]->Count(); ++c) {
      const TCellObj& obj = *Rows[i]->Items(c);
      if (!obj.IsFiller() && obj.RowSpan > 1) spans.emplace_back(obj.RowSpan, i);
    }
  std::sort(spans.begin(), spans.end());
  spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
  for (const auto& [n, i] : spans) {
    if (i + n > rows) continue;
    bool ignored = false;
    const int64_t h = int64_t(MeasureRow(Round, *Rows[i], Canvas, n, ignored)) + extra;
    int64_t s = 0;
    for (int k = i; k < i + n; ++k) s += H[k];
    if (h <= s) continue;
    const int64_t q = (h - s) / n;
    for (int k = i; k < i + n; ++k) H[k] += q;
    H[i + n - 1] += (h - s) - q * n;
  }
}

void ThtmlTable::PlaceRowCells(TCellList& Row, plat::TCanvas& Canvas, int32_t Y, int32_t& CharIndex) {
  const int64_t p2 = 2 * CellPadding;
  for (int c = 0; c < Row.Count(); ++c) {
    TCellObj& obj = *Row.Items(c);
    if (obj.Cell->Count() == 0) continue;
    const int64_t free = int64_t(obj.SpanHeight) - obj.ContentHeight - p2 - CellSpacing;
    obj.ContentOffset = obj.VAlign == cvTop ? 0 : ClampToDocY(obj.VAlign == cvMiddle ? free / 2 : free);
    int32_t scratchMax = 0;
    obj.Cell->Layout(Canvas, AddY(Y, CellPadding + CellSpacing + obj.ContentOffset),
                     ContentWidth(obj, CellPadding, CellSpacing), scratchMax, CharIndex);
  }
}

int32_t ThtmlTable::DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                             int32_t& CharIndex) {
  TTableLayoutRound round(Document);
  const bool measureOnly = round.MeasuringOnly();
  TopY = Y;
  FirstIndex = CharIndex;
  Indents.SetListLevel(Y, ListLevel);
  const int32_t avail = ClampPixels(int64_t(Indents.RightAt(Y)) - Indents.LeftAt(Y));
  ChooseColumnWidths(Canvas, avail);

  int64_t body = CellSpacing;
  for (int32_t c = 0; c < ColumnCount; ++c) body += ColumnWidths[c];
  BodyWidth = ClampToDocY(body);
  int32_t captionMax = 0;
  round.CellMinMax(*Caption->Cell, Canvas, CaptionMinWidth, captionMax);
  OuterWidth = std::max(BodyWidth, CaptionMinWidth);

  const int rows = RowCount();
  std::vector<int64_t> h(size_t(rows), 0);
  MeasureRowHeights(round, Canvas, h);

  // A measured table's caption is measured too: the scope that made the table
  // measure-only is still open.
  auto layCaption = [&](int32_t AtY) {
    int32_t scratchMax = 0;
    return Caption->Cell->Layout(Canvas, AtY, OuterWidth, scratchMax, CharIndex);
  };
  int64_t height = 0;
  int32_t y = Y;
  if (CaptionOnTop) {
    CaptionHeight = layCaption(Y);
    height = CaptionHeight;
    y = AddY(y, CaptionHeight);
  }
  const int64_t bodyTop = height;
  for (int i = 0; i < rows; ++i) {
    TCellList& row = *Rows[i];
    row.RowHeight = ClampToDocY(h[i]);
    row.SpannedHeight = 0;
    height += row.RowHeight;
    for (int c = 0; c < row.Count(); ++c) {
      TCellObj& obj = *row.Items(c);
      int64_t span = 0;
      for (int k = i; k < i + obj.RowSpan && k < rows; ++k) span += h[k];
      obj.SpanHeight = ClampToDocY(span);
      row.SpannedHeight = std::max(row.SpannedHeight, obj.SpanHeight);
    }
    // A measured table only reports its height; its cells are placed
    // when the enclosing cell is laid out at its place.
    if (!measureOnly) PlaceRowCells(row, Canvas, y, CharIndex);
    y = AddY(y, row.RowHeight);
  }
  height += CellSpacing;
  BodyHeight = ClampToDocY(height - bodyTop);
  if (!CaptionOnTop) {
    CaptionHeight = layCaption(AddY(TopY, BodyHeight));
    height += CaptionHeight;
  }
  Height = ClampToDocY(height);

  AlignOffset = 0;
  if (OuterWidth < avail) {
    if (Align == taCenterAlign) AlignOffset = (avail - OuterWidth) / 2;
    else if (Align == taRightAlign) AlignOffset = avail - OuterWidth;
  }
  AlignOffset = ClampToDocY(int64_t(AlignOffset) + Indents.LeftAt(TopY));
  BodyOffset = ClampToDocY((int64_t(OuterWidth) - BodyWidth) / 2 + AlignOffset);
  TextLength = CharIndex - FirstIndex;
  MaxWidth = OuterWidth;
  DrawnHeight = Height;
  if (Floating) {
    Indents.AddFloat(TopY, ClampToDocY(int64_t(OuterWidth) + HSpace + 1), Height, Align);
    Height = 0;
  }
  return Height;
}

}  // namespace hv
