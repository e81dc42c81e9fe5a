#pragma once
// What one table layout has measured, kept until it ends. The outermost
// table opens the round when its layout (or its measuring) starts and ends
// it when that returns; the tables nested in it join the round through
// their document. Within a round the content of the tables does not change,
// so each cell's minimum and maximum width and each table's own minimum and
// maximum are worked out once, however often the levels above ask: without
// this, text nested d tables deep would be measured d times. The cells'
// moves to their places are made when the round's opener ends its layout.
// Layout runs on the UI thread only, one round per document at a time.
#include <cstdint>
#include <unordered_map>

#include "platform/gfx/Canvas.h"

namespace hv {

class TCell;
class TCellObj;
class TSectionList;
class ThtmlTable;

class TTableLayoutRound {
 public:
  // Joins the round under way in Document, or opens one when there is none
  // (or no document).
  explicit TTableLayoutRound(TSectionList* Document);
  ~TTableLayoutRound();
  TTableLayoutRound(const TTableLayoutRound&) = delete;
  TTableLayoutRound& operator=(const TTableLayoutRound&) = delete;

  // The minimum and maximum width of the content of Cell.
  void CellMinMax(TCell& Cell, plat::TCanvas& Canvas, int32_t& Min, int32_t& Max);
  // The height of the content of Obj laid out at Width only to learn it,
  // from Y 0, once per width in the round, for tables that lay each cell
  // out twice; CharIndex is a scratch index the layout moves on.
  int32_t MeasuredHeight(TCellObj& Obj, plat::TCanvas& Canvas, int32_t Width, int32_t& CharIndex);
  // True while a cell is laid out only to learn its height: the tables in
  // it (and so the tables in their cells) report their height and place
  // nothing, as their cells are placed when the enclosing cell is.
  bool MeasuringOnly() const { return shared_.measuring_ > 0; }
  // Whether this one opened the round: the outermost table, or one without
  // a document.
  bool Opened() const { return &shared_ == this; }

  // A table's own minimum and maximum width, once the table has kept them.
  bool KnownTableMinMax(const ThtmlTable& Table, int32_t& Min, int32_t& Max) const;
  void KeepTableMinMax(const ThtmlTable& Table, int32_t Min, int32_t Max);

 private:
  struct TMinMax {
    int32_t Min, Max;
  };
  struct THeightAt {
    int32_t Width, Height;
  };

  TSectionList* document_;
  TTableLayoutRound& shared_;  // the round's opener: *this when it opened the round
  // Kept by the opener alone.
  std::unordered_map<const TCell*, TMinMax> cellWidths_;
  std::unordered_map<const TCellObj*, THeightAt> heights_;
  std::unordered_map<const ThtmlTable*, TMinMax> tableWidths_;
  int measuring_ = 0;
};

}  // namespace hv
