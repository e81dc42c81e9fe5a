// Column widths: each column's minimum, maximum and percentage share from
// the cells in it (narrow spans first, so a wide span sees the narrow
// columns in place), then the widths chosen for the room there is.
#include <algorithm>
#include <cstdint>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/tables/TableMath.h"
#include "htmlview/document/tables/TableRound.h"

namespace hv {

namespace {

constexpr int32_t kMinTableWidth = 20;
// What a table needs for its other columns when percentages claim it all.
constexpr int32_t kFullPercentRest = 30000;

int32_t Sum(const ThtmlTable::TColumnArray& a, int32_t from, int32_t to) {
  int64_t s = 0;
  for (int32_t k = from; k < to; ++k) s += a[k];
  return ClampToDocY(s);
}

// Each column between its minimum and maximum, in proportion to what W
// leaves above the minima: the minima when W is no more than their sum,
// the maxima when W holds them all. The shares are rounded as running
// sums, so that together they give out exactly what W leaves, never a
// pixel more.
void SplitProportionally(ThtmlTable::TColumnArray& Widths, int32_t Count, int32_t W,
                         const ThtmlTable::TColumnArray& MinCols, const ThtmlTable::TColumnArray& MaxCols,
                         ThtmlTable::TWidthTotals Totals) {
  int64_t slack = 0;
  int32_t given = 0;
  for (int32_t c = 0; c < Count; ++c) {
    if (Totals.Min >= W) {
      Widths[c] = MinCols[c];
    } else if (Totals.Max <= W || Totals.Max == Totals.Min) {
      Widths[c] = MaxCols[c];
    } else {
      slack += MaxCols[c] - MinCols[c];
      const int32_t upTo = MulDivS(slack, W - Totals.Min, Totals.Max - Totals.Min);
      Widths[c] = ClampToDocY(int64_t(MinCols[c]) + upTo - given);
      given = upTo;
    }
  }
}

// The steps of choosing column widths, in the order the layout takes them.

// The room the columns have: the table's own width where it gives one,
// else Avail, less the spacing at the right.
int32_t RoomForColumns(const ThtmlTable& Table, int32_t Avail) {
  Avail = ClampPixels(Avail);
  int32_t w = Avail;
  if (Table.GivenWidth >= 1) w = Table.GivenWidthIsPerMille ? MulDivS(Avail, Table.GivenWidth, 1000) : Table.GivenWidth;
  return std::max(w - Table.CellSpacing, kMinTableWidth);
}

// Where W is enough, the columns take the narrowest width at which each
// percent column's share holds its maximum and the others hold theirs in
// what the percentages leave; false, with nothing set, where it is not.
bool TakeWidthThatHoldsMaxima(ThtmlTable& Table, int32_t W, int32_t PerMilleTotal,
                              const ThtmlTable::TColumnArray& MaxCols) {
  int64_t restMax = 0, need = 0;
  for (int32_t c = 0; c < Table.ColumnCount; ++c) {
    if (Table.ColumnPerMille[c] > 0)
      need = std::max<int64_t>(need, MulDivS(MaxCols[c], 1000, Table.ColumnPerMille[c]));
    else
      restMax += MaxCols[c];
  }
  const int64_t restNeed = PerMilleTotal < 1000 ? MulDivS(restMax, 1000, 1000 - PerMilleTotal)
                           : restMax > 0        ? kFullPercentRest
                                                : 0;
  const int64_t needed = std::max(need, restNeed);
  if (W < needed) return false;
  const int32_t rest = MulDivS(needed, 1000 - PerMilleTotal, 1000);
  for (int32_t c = 0; c < Table.ColumnCount; ++c)
    Table.ColumnWidths[c] = Table.ColumnPerMille[c] > 0 ? MulDivS(needed, Table.ColumnPerMille[c], 1000)
                            : restMax > 0               ? MulDivS(MaxCols[c], rest, restMax)
                                                        : 0;
  return true;
}

// Percentages that leave too little of W for the other columns shrink
// until every column keeps its minimum; each round lowers at least one
// share. True when the percent columns then take their shares (MinCols and
// MaxCols changed), false when no percentage is left.
bool ShrinkPercentagesToFit(ThtmlTable& Table, int32_t W, ThtmlTable::TColumnArray& MinCols,
                            ThtmlTable::TColumnArray& MaxCols) {
  for (int round = 0; round < 1000 * (kMaxTableColumns + 1); ++round) {
    int64_t other = 0, pw = 0;
    bool anyPercent = false;
    for (int32_t c = 0; c < Table.ColumnCount; ++c) {
      if (Table.ColumnPerMille[c] > 0) {
        const int32_t share = MulDivS(W, Table.ColumnPerMille[c], 1000) - 1;
        if (MinCols[c] > share) {
          Table.ColumnPerMille[c] = 0;
          other += MinCols[c];
        } else {
          pw += share;
          anyPercent = true;
        }
      } else {
        other += MinCols[c];
      }
    }
    if (!anyPercent) return false;
    if (W >= pw + other) {
      Table.GiveColumnsTheirShares(W, MinCols, MaxCols);
      return true;
    }
    for (int32_t c = 0; c < Table.ColumnCount; ++c)
      if (Table.ColumnPerMille[c] > 0)
        Table.ColumnPerMille[c] = int32_t(int64_t(Table.ColumnPerMille[c]) * (W - other) / pw);
  }
  return false;
}

}  // namespace

template <typename Apply>
void ThtmlTable::ForEachCellMeasure(plat::TCanvas& Canvas, Apply&& apply) {
  const int32_t padding = 2 * CellPadding + CellSpacing;
  TTableLayoutRound round(Document);
  bool more = true;
  for (int32_t n = 1; more && n <= kMaxTableColumns; ++n) {
    more = false;
    for (const auto& row : Rows) {
      for (int c = 0; c < row->Count() && c < ColumnCount; ++c) {
        TCellObj& obj = *row->Items(c);
        if (obj.ColSpan > n) more = true;
        if (obj.ColSpan != n) continue;
        int32_t mn = 0, mx = 0;
        round.CellMinMax(*obj.Cell, Canvas, mn, mx);
        mn = ClampPixels(mn) + padding;
        mx = ClampPixels(mx) + padding;
        const int32_t last = std::min<int32_t>(c + n, ColumnCount);
        apply(obj, c, last, mn, mx);
      }
    }
  }
}

ThtmlTable::TWidthTotals ThtmlTable::ColumnMinMax(plat::TCanvas& Canvas, TColumnArray& MinCols, TColumnArray& MaxCols) {
  MinCols.fill(0);
  MaxCols.fill(0);
  const int32_t padding = 2 * CellPadding + CellSpacing;
  ForEachCellMeasure(Canvas, [&](TCellObj& obj, int32_t c, int32_t last, int32_t mn, int32_t mx) {
    const int32_t n = last - c;
    if (obj.ColSpan == 1) {
      if (obj.GivenWidth > 0 && !obj.GivenWidthIsPerMille) {
        mn = std::max(mn, obj.GivenWidth + padding);
        mx = mn;
      }
      MinCols[c] = std::max(MinCols[c], mn);
      MaxCols[c] = std::max(MaxCols[c], mx);
      return;
    }
    if (n <= 0) return;
    auto grow = [&](TColumnArray& cols, int32_t need) {
      const int32_t have = Sum(cols, c, last);
      if (have >= need) return;
      for (int32_t k = c; k < last; ++k)
        cols[k] = have == 0 ? need / n : ClampToDocY(int64_t(cols[k]) + MulDivS(cols[k], need - have, have));
    };
    grow(MinCols, mn);
    grow(MaxCols, mx);
  });
  return {Sum(MinCols, 0, ColumnCount), Sum(MaxCols, 0, ColumnCount)};
}

ThtmlTable::TWidthTotals ThtmlTable::ColumnMinMaxPerMille(plat::TCanvas& Canvas, TColumnArray& MinCols,
                                                          TColumnArray& MaxCols, int32_t RefWidth) {
  MinCols.fill(0);
  MaxCols.fill(0);
  ColumnPerMille.fill(0);
  ForEachCellMeasure(Canvas, [&](TCellObj& obj, int32_t c, int32_t last, int32_t mn, int32_t mx) {
    int32_t q = 0;
    if (obj.GivenWidth > 0) {
      if (obj.GivenWidthIsPerMille)
        q = obj.GivenWidth;
      else if (RefWidth > 0)
        q = std::min<int32_t>(1000, MulDivS(obj.GivenWidth, 1000, RefWidth));
    }
    if (obj.ColSpan == 1) {
      MaxCols[c] = std::max(MaxCols[c], mx);
      MinCols[c] = std::max(MinCols[c], mn);
      ColumnPerMille[c] = std::max(ColumnPerMille[c], q);
      return;
    }
    const int32_t n = last - c;
    if (n <= 0) return;
    const int32_t sMin = Sum(MinCols, c, last), sMax = Sum(MaxCols, c, last);
    const int32_t s = Sum(ColumnPerMille, c, last);
    int32_t f = 0;
    for (int32_t k = c; k < last; ++k) f += ColumnPerMille[k] == 0;
    const int32_t eMin = mn - sMin, eMax = mx - sMax;
    if (q > 0 || s > 0) {
      const int32_t share = f > 0 ? std::max(0, (q - s) / f) : 0;
      if (f == 0 && q > s) {
        for (int32_t k = c; k < last; ++k) ColumnPerMille[k] = MulDivS(ColumnPerMille[k], q, s);
      } else if (share > 0) {
        for (int32_t k = c; k < last; ++k)
          if (ColumnPerMille[k] == 0) ColumnPerMille[k] = share;
      }
      const int32_t t = std::max(s, q);
      if (eMin > 0) {
        if (f > 0) {
          int64_t z = 0;
          for (int32_t k = c; k < last; ++k)
            if (ColumnPerMille[k] == 0) z += MaxCols[k];
          for (int32_t k = c; k < last; ++k)
            if (ColumnPerMille[k] == 0)
              MinCols[k] = ClampToDocY(int64_t(MinCols[k]) + (z > 0 ? MulDivS(eMin, MaxCols[k], z) : eMin / f));
        } else {
          for (int32_t k = c; k < last; ++k) MinCols[k] = std::max(MinCols[k], MulDivS(mn, ColumnPerMille[k], t));
        }
      }
      if (eMax > 0) {
        if (f > 0) {
          for (int32_t k = c; k < last; ++k)
            if (ColumnPerMille[k] == 0) MaxCols[k] = ClampToDocY(int64_t(MaxCols[k]) + eMax / f);
        } else {
          for (int32_t k = c; k < last; ++k) MaxCols[k] = std::max(MaxCols[k], MulDivS(mx, ColumnPerMille[k], t));
        }
      }
    } else {
      if (eMin > 0)
        for (int32_t k = c; k < last; ++k) MinCols[k] = sMin > 0 ? MulDivS(mn, MinCols[k], sMin) : mn / n;
      if (eMax > 0)
        for (int32_t k = c; k < last; ++k) MaxCols[k] = sMax > 0 ? MulDivS(mx, MaxCols[k], sMax) : mx / n;
    }
  });
  return {Sum(MinCols, 0, ColumnCount), Sum(MaxCols, 0, ColumnCount)};
}

void ThtmlTable::DistributeWidth(plat::TCanvas& Canvas, int32_t W, TColumnArray& MinCols, TColumnArray& MaxCols) {
  const TWidthTotals t = ColumnMinMax(Canvas, MinCols, MaxCols);
  SplitProportionally(ColumnWidths, ColumnCount, W, MinCols, MaxCols, t);
}

void ThtmlTable::FitColumnsToWidth(const TColumnArray& MaxCols, const TColumnArray& MinCols, int32_t W) {
  std::array<bool, kMaxTableColumns + 1> pinned{};
  int64_t s = 0, slack = 0;
  int32_t n = 0;
  for (int32_t c = 0; c < ColumnCount; ++c) {
    if (ColumnPerMille[c] > 0) {
      const int32_t w = MulDivS(W, ColumnPerMille[c], 1000);
      if (w > MinCols[c]) {
        ColumnWidths[c] = w;
        s += ColumnPerMille[c];
      } else {
        ColumnWidths[c] = MinCols[c];
        pinned[c] = true;
      }
    } else {
      ColumnWidths[c] = MinCols[c];
      ++n;
      slack += MaxCols[c] - MinCols[c];
    }
  }
  int64_t d = int64_t(Sum(ColumnWidths, 0, ColumnCount)) - W;
  auto unpinnedPercent = [&](int32_t c) { return ColumnPerMille[c] > 0 && !pinned[c]; };
  if (d < 0) {
    const int64_t room = -d;
    if (n > 0) {
      for (int32_t c = 0; c < ColumnCount; ++c)
        if (ColumnPerMille[c] == 0)
          ColumnWidths[c] += slack > 0 ? MulDivS(room, MaxCols[c] - MinCols[c], slack) : int32_t(room / n);
    } else if (s > 0) {
      for (int32_t c = 0; c < ColumnCount; ++c)
        if (unpinnedPercent(c)) ColumnWidths[c] += MulDivS(room, ColumnPerMille[c], s);
    }
  } else if (d > 0) {
    for (int pass = 0; pass < 4; ++pass) {
      bool pinnedAny = false;
      for (int32_t c = 0; c < ColumnCount; ++c) {
        if (!unpinnedPercent(c) || s <= 0) continue;
        if (ColumnWidths[c] - MulDivS(d, ColumnPerMille[c], s) < MinCols[c]) {
          pinned[c] = true;
          pinnedAny = true;
          s -= ColumnPerMille[c];
          d -= ColumnWidths[c] - MinCols[c];
          ColumnWidths[c] = MinCols[c];
        }
      }
      if (!pinnedAny) break;
    }
    if (s > 0)
      for (int32_t c = 0; c < ColumnCount; ++c)
        if (unpinnedPercent(c)) ColumnWidths[c] -= MulDivS(d, ColumnPerMille[c], s);
  }
  d = int64_t(Sum(ColumnWidths, 0, ColumnCount)) - W;
  if (d > 0) {
    for (int32_t c = 0; c < ColumnCount; ++c)
      if (!pinned[c]) {
        ColumnWidths[c] = ClampToDocY(ColumnWidths[c] - d);
        break;
      }
  } else if (ColumnCount > 0) {
    ColumnWidths[0] = ClampToDocY(ColumnWidths[0] - d);
  }
}

void ThtmlTable::GiveColumnsTheirShares(int32_t W, TColumnArray& MinCols, TColumnArray& MaxCols) const {
  const TColumnArray floor = MinCols;
  for (int32_t c = 0; c < ColumnCount; ++c)
    if (ColumnPerMille[c] > 0) MinCols[c] = MaxCols[c] = std::max(floor[c], MulDivS(W, ColumnPerMille[c], 1000));
  // Shares rounded up can claim a few pixels more than the room; the
  // percent columns give them back, down to their own minima, so that a
  // table whose minima fit stays within its room.
  int64_t over = int64_t(Sum(MinCols, 0, ColumnCount)) - W;
  for (int32_t c = 0; c < ColumnCount && over > 0; ++c) {
    if (ColumnPerMille[c] == 0) continue;
    const int32_t back = int32_t(std::min<int64_t>(over, MinCols[c] - floor[c]));
    MinCols[c] = MaxCols[c] = MinCols[c] - back;
    over -= back;
  }
}

void ThtmlTable::ChooseColumnWidths(plat::TCanvas& Canvas, int32_t Avail) {
  const bool hasWidth = GivenWidth >= 1;
  const int32_t w = RoomForColumns(*this, Avail);
  Normalize();
  ColumnWidths.fill(0);
  TColumnArray minCols{}, maxCols{};
  if (HasPixelCellWidth && !hasWidth) {
    DistributeWidth(Canvas, w, minCols, maxCols);
    return;
  }
  TWidthTotals t = ColumnMinMaxPerMille(Canvas, minCols, maxCols, w);
  if (w <= t.Min) {
    ColumnWidths = minCols;
    return;
  }
  if (hasWidth) {
    FitColumnsToWidth(maxCols, minCols, w);
    return;
  }
  const int32_t perMilleTotal = Sum(ColumnPerMille, 0, ColumnCount);
  if (perMilleTotal > 0 && perMilleTotal <= 1000) {
    if (TakeWidthThatHoldsMaxima(*this, w, perMilleTotal, maxCols)) return;
    if (ShrinkPercentagesToFit(*this, w, minCols, maxCols))
      t = {Sum(minCols, 0, ColumnCount), Sum(maxCols, 0, ColumnCount)};
  }
  SplitProportionally(ColumnWidths, ColumnCount, w, minCols, maxCols, t);
}

void ThtmlTable::DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  Normalize();
  // Every enclosing level asks for these; within one round they are worked out once.
  TTableLayoutRound round(Document);
  if (round.KnownTableMinMax(*this, Min, Max)) return;
  TColumnArray minCols{}, maxCols{};
  TWidthTotals t;
  if (HasPixelCellWidth && GivenWidth == 0)
    t = ColumnMinMax(Canvas, minCols, maxCols);
  else
    t = ColumnMinMaxPerMille(Canvas, minCols, maxCols, GivenWidthIsPerMille ? 0 : GivenWidth);
  Min = ClampToDocY(int64_t(t.Min) + CellSpacing);
  Max = ClampToDocY(int64_t(t.Max) + CellSpacing);
  if (!GivenWidthIsPerMille && GivenWidth > 0) {
    Min = std::max(Min, GivenWidth);
    Max = std::max(Max, GivenWidth);
  }
  int32_t captionMax = 0;
  round.CellMinMax(*Caption->Cell, Canvas, CaptionMinWidth, captionMax);
  Min = std::max(CaptionMinWidth, Min);
  Max = std::max(CaptionMinWidth, Max);
  round.KeepTableMinMax(*this, Min, Max);
}

}  // namespace hv
