// Laying a table out: column widths first, then every cell laid out once at
// its width, in the order its text is numbered, at the top of its row as
// far as the rows above are known; the row heights follow from the cells'
// heights (spanning cells after the rows they span have their own
// heights), each cell then moves down to its place in its row, the caption
// goes above or below, and the box is aligned or floated.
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

// The content height Row needs for its cells that span Span rows, each
// cell's height from HeightOf; More is set where a cell spans more.
template <typename HeightOf>
int32_t RowNeed(TCellList& Row, int32_t Span, int32_t CellPadding, bool& More, HeightOf&& heightOf) {
  const int32_t p2 = 2 * CellPadding;
  int32_t need = 0;
  for (int c = 0; c < Row.Count(); ++c) {
    TCellObj& obj = *Row.Items(c);
    if (obj.IsFiller()) continue;
    if (obj.RowSpan > Span) More = true;
    if (obj.RowSpan != Span) continue;
    need = std::max({need, heightOf(obj), obj.GivenHeight - p2});
  }
  return need;
}

// The rows that a cell spans grow until together they hold it: spanning
// cells by span, then by row, so that only the rows that start such a cell
// are visited and a tall span costs nothing for the rows it skips.
template <typename HeightOf>
void GrowRowsForSpans(ThtmlTable& Table, std::vector<int64_t>& H, HeightOf&& heightOf) {
  const int rows = Table.RowCount();
  const int64_t extra = 2 * Table.CellPadding + Table.CellSpacing;
  std::vector<std::pair<int32_t, int>> spans;
  for (int i = 0; i < rows; ++i)
    for (int c = 0; c < Table.Row(i).Count(); ++c) {
      const TCellObj& obj = *Table.Row(i).Items(c);
      if (!obj.IsFiller() && obj.RowSpan > 1) spans.emplace_back(obj.RowSpan, i);
    }
  std::sort(spans.begin(), spans.end());
  spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
  for (const auto& [n, i] : spans) {
    if (i + n > rows) continue;
    bool ignored = false;
    const int64_t h = int64_t(RowNeed(Table.Row(i), n, Table.CellPadding, ignored, heightOf)) + extra;
    int64_t s = 0;
    for (int k = i; k < i + n; ++k) s += H[k];
    if (h <= s) continue;
    const int64_t q = (h - s) / n;
    for (int k = i; k < i + n; ++k) H[k] += q;
    H[i + n - 1] += (h - s) - q * n;
  }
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

void ThtmlTable::LayCellsOut(plat::TCanvas& Canvas, int32_t Y, std::vector<int64_t>& H, int32_t& CharIndex) {
  const int64_t extra = 2 * CellPadding + CellSpacing;
  auto laidHeight = [](const TCellObj& obj) { return obj.ContentHeight; };
  bool more = false;
  int32_t rowTop = Y;
  for (int i = 0; i < RowCount(); ++i) {
    TCellList& row = *Rows[i];
    SetSpanWidths(row);
    for (int c = 0; c < row.Count(); ++c) {
      TCellObj& obj = *row.Items(c);
      if (obj.IsFiller()) continue;
      int32_t scratchMax = 0;
      obj.ContentHeight = obj.Cell->Layout(Canvas, AddY(rowTop, CellPadding + CellSpacing),
                                           ContentWidth(obj, CellPadding, CellSpacing), scratchMax, CharIndex);
    }
    H[i] = int64_t(RowNeed(row, 1, CellPadding, more, laidHeight)) + extra;
    // Where the next row starts unless a span below makes this one taller.
    rowTop = AddY(rowTop, ClampToDocY(H[i]));
  }
  if (more) GrowRowsForSpans(*this, H, laidHeight);
}

void ThtmlTable::MeasureRowHeights(TTableLayoutRound& Round, plat::TCanvas& Canvas, std::vector<int64_t>& H) {
  const int64_t extra = 2 * CellPadding + CellSpacing;
  int32_t scratchIndex = 0;
  auto measuredHeight = [&](TCellObj& obj) {
    obj.ContentHeight = Round.MeasuredHeight(obj, Canvas, ContentWidth(obj, CellPadding, CellSpacing), scratchIndex);
    return obj.ContentHeight;
  };
  bool more = false;
  for (int i = 0; i < RowCount(); ++i) {
    SetSpanWidths(*Rows[i]);
    H[i] = int64_t(RowNeed(*Rows[i], 1, CellPadding, more, measuredHeight)) + extra;
  }
  if (more) GrowRowsForSpans(*this, H, measuredHeight);
}

void ThtmlTable::PlaceRowCells(TCellList& Row, plat::TCanvas* LayOutWith, int32_t Y, int32_t& CharIndex) {
  const int64_t p2 = 2 * CellPadding;
  for (int c = 0; c < Row.Count(); ++c) {
    TCellObj& obj = *Row.Items(c);
    if (obj.IsFiller()) continue;
    const int64_t free = int64_t(obj.SpanHeight) - obj.ContentHeight - p2 - CellSpacing;
    obj.ContentOffset = obj.VAlign == cvTop ? 0 : ClampToDocY(obj.VAlign == cvMiddle ? free / 2 : free);
    const int32_t top = AddY(Y, CellPadding + CellSpacing + obj.ContentOffset);
    if (!LayOutWith) {
      obj.Cell->NoteMoveDown(ClampToDocY(int64_t(top) - obj.Cell->TopY));
      continue;
    }
    int32_t scratchMax = 0;
    obj.Cell->Layout(*LayOutWith, top, ContentWidth(obj, CellPadding, CellSpacing), scratchMax, CharIndex);
  }
}

void ThtmlTable::DoMoveDown(int32_t By) {
  TopY = AddY(TopY, By);
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c)
      if (!row->Items(c)->IsFiller()) row->Items(c)->Cell->SettleMoves(By);
  Caption->Cell->SettleMoves(By);
}

int32_t ThtmlTable::DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                             int32_t& CharIndex) {
  TTableLayoutRound round(Document);
  const bool twoPasses = LayOutCellsTwice;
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
  if (twoPasses) MeasureRowHeights(round, Canvas, h);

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
  if (!twoPasses) LayCellsOut(Canvas, y, h, CharIndex);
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
    if (!twoPasses)
      PlaceRowCells(row, nullptr, y, CharIndex);
    else if (!measureOnly)
      PlaceRowCells(row, &Canvas, y, CharIndex);
    y = AddY(y, row.RowHeight);
  }
  height += CellSpacing;
  BodyHeight = ClampToDocY(height - bodyTop);
  if (!CaptionOnTop) {
    CaptionHeight = layCaption(AddY(TopY, BodyHeight));
    height += CaptionHeight;
  }
  Height = ClampToDocY(height);
  // The cells of the tables nested in this one have noted their moves
  // too; the outermost table makes them all, each cell once.
  if (round.Opened()) DoMoveDown(0);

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
