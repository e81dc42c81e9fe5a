// Column widths of tables built in code, as tables of cases with the
// widths worked out by hand: proportional, fixed, percent and mixed
// columns, spans, tables with their own WIDTH, and the table's own
// minimum and maximum.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TableFixture.h"

namespace hv::tabletest {
namespace {

const std::vector<TAttr> kTight = {{attrCELLPADDING, 0, "0"}, {attrCELLSPACING, 0, "0"}};

std::vector<TAttr> Tight(std::vector<TAttr> More) {
  More.insert(More.begin(), kTight.begin(), kTight.end());
  return More;
}

using TRows = std::vector<std::vector<TCellSpec>>;

class TableWidths : public TableFixture {
 protected:
  // The rows as one normalised table without padding or spacing.
  std::unique_ptr<ThtmlTable> TightTable(const TRows& Rows) {
    auto t = MakeTable(kTight);
    for (const auto& r : Rows) AddRow(*t, r);
    t->Normalize();
    return t;
  }

  // The entries of a per-column array for the table's columns.
  static std::vector<int32_t> Columns(const ThtmlTable::TColumnArray& A, const ThtmlTable& T) {
    return std::vector<int32_t>(A.begin(), A.begin() + T.ColumnCount);
  }
};

TEST_F(TableWidths, ChosenForTheRoom) {
  // Two columns: a (min 10, max 100) and b (min 20, max 50), no padding or
  // spacing, so each column is exactly its cell.
  const TAttr fixed80{attrWIDTH, 80, "80"}, half{attrWIDTH, 50, "50%"}, full{attrWIDTH, 100, "100%"};
  struct {
    const char* Name;
    std::vector<TAttr> Table;
    std::vector<TAttr> A, B;
    int32_t Avail;
    std::vector<int32_t> Widths;
  } cases[] = {
      // Shares rounded as running sums add up to the room exactly.
      {"between min and max: shared by slack", {}, {}, {}, 100, {63, 37}},
      {"room for both maxima", {}, {}, {}, 200, {100, 50}},
      {"less than the minima", {}, {}, {}, 20, {10, 20}},
      {"fixed column", {}, {fixed80}, {}, 120, {80, 40}},
      {"fixed column, much room", {}, {fixed80}, {}, 300, {80, 50}},
      {"fixed column, no room", {}, {fixed80}, {}, 50, {80, 20}},
      {"half the table: narrower than the room", {}, {half}, {}, 400, {100, 100}},
      {"half the table: percentage shrinks", {}, {half}, {}, 150, {75, 50}},
      {"table 300 pixels", {{attrWIDTH, 300, "300"}}, {}, {}, 600, {212, 88}},
      {"table half of 400", {{attrWIDTH, 50, "50%"}}, {}, {}, 400, {137, 63}},
      {"table 150% counts as no width", {{attrWIDTH, 150, "150%"}}, {}, {}, 100, {63, 37}},
      {"table 300 with a half column", {{attrWIDTH, 300, "300"}}, {half}, {}, 600, {150, 150}},
      // A column of 100% beside text: the share shrinks until the text
      // column keeps its minimum.
      {"full column beside text", {}, {full}, {}, 400, {380, 20}},
      {"fixed column in a table of 300", {{attrWIDTH, 300, "300"}}, {fixed80}, {}, 600, {80, 220}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = MakeTable(Tight(c.Table));
    AddRow(*t, {{1, 1, 10, 100, 10, c.A}, {1, 1, 20, 50, 10, c.B}});
    t->ChooseColumnWidths(Canvas(), c.Avail);
    EXPECT_EQ(Widths(*t), c.Widths);
  }
}

TEST_F(TableWidths, SpansShareTheirMeasure) {
  struct {
    const char* Name;
    TRows Rows;
    std::vector<int32_t> Min, Max;
  } cases[] = {
      {"only a spanning cell", {{{2, 1, 10, 100}}, {{2, 1, 10, 100}}}, {5, 5}, {50, 50}},
      // The span's extra goes to the columns in proportion to their own.
      {"span over narrow columns",
       {{{1, 1, 10, 10}, {1, 1, 30, 30}}, {{2, 1, 80, 200}}},
       {20, 60},
       {50, 150}},
      {"span that fits adds nothing", {{{1, 1, 40, 40}, {1, 1, 40, 40}}, {{2, 1, 50, 60}}}, {40, 40}, {40, 40}},
      {"three columns, span over the last two",
       {{{1, 1, 10, 10}, {1, 1, 10, 10}, {1, 1, 10, 10}}, {{}, {2, 1, 40, 40}}},
       {10, 20, 20},
       {10, 20, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = TightTable(c.Rows);
    ThtmlTable::TColumnArray mn{}, mx{};
    const auto totals = t->ColumnMinMax(Canvas(), mn, mx);
    EXPECT_EQ(Columns(mn, *t), c.Min);
    EXPECT_EQ(Columns(mx, *t), c.Max);
    int32_t sumMin = 0, sumMax = 0;
    for (int32_t v : c.Min) sumMin += v;
    for (int32_t v : c.Max) sumMax += v;
    EXPECT_EQ(totals.Min, sumMin);
    EXPECT_EQ(totals.Max, sumMax);
  }
}

TEST_F(TableWidths, PercentSharesOfSpans) {
  // A spanning cell with a share of its own over columns without one hands
  // its share out evenly; over columns with shares it scales them.
  struct {
    const char* Name;
    TRows Rows;
    std::vector<int32_t> PerMille;
  } cases[] = {
      {"span share over plain columns", {{{}, {}}, {{2, 1, 10, 10, 10, {{attrWIDTH, 60, "60%"}}}}}, {300, 300}},
      {"span share scales column shares",
       {{{1, 1, 10, 10, 10, {{attrWIDTH, 10, "10%"}}}, {1, 1, 10, 10, 10, {{attrWIDTH, 30, "30%"}}}},
        {{2, 1, 10, 10, 10, {{attrWIDTH, 80, "80%"}}}}},
       {200, 600}},
      {"span share smaller than the columns'",
       {{{1, 1, 10, 10, 10, {{attrWIDTH, 30, "30%"}}}, {}}, {{2, 1, 10, 10, 10, {{attrWIDTH, 50, "50%"}}}}},
       {300, 200}},
      {"pixel width as share of the reference", {{{1, 1, 10, 10, 10, {{attrWIDTH, 100, "100"}}}, {}}}, {250, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = TightTable(c.Rows);
    ThtmlTable::TColumnArray mn{}, mx{};
    t->ColumnMinMaxPerMille(Canvas(), mn, mx, 400);
    EXPECT_EQ(Columns(t->ColumnPerMille, *t), c.PerMille);
  }
}

TEST_F(TableWidths, TableMinimumAndMaximum) {
  struct {
    const char* Name;
    std::vector<TAttr> Table;
    int32_t CaptionMin;
    int32_t Min, Max;
  } cases[] = {
      // Padding 1 and spacing 2 add 4 to every cell, the body 2 more.
      {"defaults", {}, 0, 40, 160},
      {"caption wider than the body", {}, 100, 100, 160},
      {"caption wider than everything", {}, 300, 300, 300},
      {"pixel width", {{attrWIDTH, 300, "300"}}, 0, 300, 300},
      {"pixel width below the minimum", {{attrWIDTH, 10, "10"}}, 0, 40, 160},
      {"percent width", {{attrWIDTH, 50, "50%"}}, 0, 40, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = MakeTable(c.Table);
    AddRow(*t, {{1, 1, 10, 100}, {1, 1, 20, 50}});
    if (c.CaptionMin > 0) t->Caption->Cell->AddSection(std::make_unique<TBoxSection>(c.CaptionMin, c.CaptionMin, 5));
    int32_t mn = 0, mx = 0;
    t->GetMinMaxWidth(Canvas(), mn, mx);
    EXPECT_EQ(mn, c.Min);
    EXPECT_EQ(mx, c.Max);
    EXPECT_EQ(t->CaptionMinWidth, c.CaptionMin);
  }
}

TEST_F(TableWidths, ATableWhoseMinimaFitStaysWithinItsRoom) {
  // Random tables of plain, percent and pixel columns and spans: when the
  // table's minimum fits the room, the columns chosen fit it too.
  std::mt19937 random(4117);
  auto pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random); };
  for (int n = 0; n < 2000; ++n) {
    const int32_t padding = pick(0, 4), spacing = pick(0, 4);
    auto t = MakeTable({{attrCELLPADDING, padding, std::to_string(padding)},
                        {attrCELLSPACING, spacing, std::to_string(spacing)}});
    const int columns = pick(1, 6), rows = pick(1, 4);
    for (int r = 0; r < rows; ++r) {
      std::vector<TCellSpec> cells;
      for (int c = 0; c < columns;) {
        const int span = pick(0, 5) == 0 ? pick(1, columns - c) : 1;
        const int32_t mn = pick(1, 150), mx = mn + pick(0, 300);
        std::vector<TAttr> more;
        if (const int kind = pick(0, 9); kind < 4) {
          const int percent = pick(1, 100);
          more.push_back({attrWIDTH, percent, std::to_string(percent) + "%"});
        } else if (kind < 5) {
          const int pixels = pick(5, 200);
          more.push_back({attrWIDTH, pixels, std::to_string(pixels)});
        }
        cells.emplace_back(span, 1, mn, mx, 10, more);
        c += span;
      }
      AddRow(*t, cells);
    }
    const int32_t avail = pick(40, 800);
    int32_t mn = 0, mx = 0;
    t->GetMinMaxWidth(Canvas(), mn, mx);
    if (mn > avail) continue;
    t->ChooseColumnWidths(Canvas(), avail);
    int64_t body = spacing;
    for (int32_t w : Widths(*t)) body += w;
    ASSERT_LE(body, avail) << "table " << n << ": minimum " << mn << ", widths " << testing::PrintToString(Widths(*t));
  }
}

TEST_F(TableWidths, HugeSizesStayInRange) {
  // Every size at its largest: the sums over thirty columns and the shares
  // neither overflow nor go negative.
  auto t = MakeTable({{attrWIDTH, INT_MAX, "2147483647"}, {attrCELLPADDING, INT_MAX, "x"}});
  std::vector<TCellSpec> row(30, TCellSpec{1, 1, INT_MAX, INT_MAX, INT_MAX, {{attrWIDTH, INT_MAX, "2147483647"}}});
  AddRow(*t, row);
  AddRow(*t, {{30, 1, INT_MAX, INT_MAX, INT_MAX, {{attrWIDTH, 100, "100%"}}}});
  int32_t mn = 0, mx = 0;
  t->GetMinMaxWidth(Canvas(), mn, mx);
  EXPECT_GT(mn, 0);
  EXPECT_GE(mx, mn);
  t->ChooseColumnWidths(Canvas(), INT_MAX);
  for (int32_t w : Widths(*t)) EXPECT_GE(w, 0);
}

}  // namespace
}  // namespace hv::tabletest
