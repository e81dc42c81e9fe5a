#pragma once
// A table cell as the table sees it (its spans, given sizes, alignment and
// the measures of the last layout, around a cell of sections), and a table
// row: the row's cells in order with the row's own height and colour.
#include <cstdint>
#include <memory>
#include <utility>

#include "htmlview/document/Cell.h"
#include "htmlview/util/FreeList.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Object.h"

namespace hv {

class TAttributeList;
class TSectionList;

enum TCellVAlign : uint8_t { cvTop = 0, cvMiddle = 1, cvBottom = 2 };

class TCellObj : public plat::TObject {
 public:
  // Attributes may be null: a plain cell.
  TCellObj(TSectionList* Document, TCellVAlign AVAlign, const TAttributeList* Attributes);
  ~TCellObj() override;
  TCellObj(const TCellObj&) = delete;
  TCellObj& operator=(const TCellObj&) = delete;

  // A cell that only holds a grid position covered by a neighbour's span.
  bool IsFiller() const { return ColSpan == 0; }
  void UpdateCellFonts();

  int32_t ColSpan = 1;  // 0 for a filler
  int32_t RowSpan = 1;  // 0 for a filler standing in for a row span
  int32_t SpanWidth = 0;
  int32_t SpanHeight = 0;
  int32_t ContentHeight = 0;
  int32_t GivenHeight = 0;
  int32_t ContentOffset = 0;
  TCellVAlign VAlign = cvTop;
  int32_t GivenWidth = 0;  // pixels, or per-mille
  bool GivenWidthIsPerMille = false;
  std::unique_ptr<TCell> Cell;  // its colour is the cell's background
};

// One row of a table; owns its cells.
class TCellList : public TFreeList {
 public:
  TCellObj* Items(int index) const { return ItemAs<TCellObj>(index); }
  // Takes the cell, at the end or at Index; a cell the list cannot take is
  // freed.
  void AddCell(std::unique_ptr<TCellObj> Cell) { Add(std::move(Cell)); }
  void InsertCell(int Index, std::unique_ptr<TCellObj> Cell) { Insert(Index, std::move(Cell)); }

  int32_t RowHeight = 0;
  int32_t SpannedHeight = 0;  // tallest extent of a cell starting in this row
  bool HasBgColor = false;
  plat::TColor BgColor = 0;
};

// The BGCOLOR of a TR.
void ReadRowAttributes(TCellList& Row, const TAttributeList* Attributes);

}  // namespace hv
