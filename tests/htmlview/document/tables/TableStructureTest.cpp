// Tables built in code: their attributes, the grid that spans become, the
// background colours handed down, and the column limit.
#include <gtest/gtest.h>

#include <climits>

#include "TableFixture.h"

namespace hv::tabletest {
namespace {

using TableStructure = TableFixture;

// Each case gives the attributes and what the table should hold after reading them: out-of-range
// padding and spacing are capped (INT_MAX gives 50 and 40) and negative ones fall back to the
// defaults 1 and 2, a negative HSPACE is taken by its size up to 20, and a percent width is kept
// per mille (50% gives 500) while one above 100% becomes 0.
TEST_F(TableStructure, AttributesAreReadAndClamped) {
  struct {
    std::vector<TAttr> Attributes;
    int32_t Padding, Spacing, HSpace, Width;
    bool PerMille, Border, Floating;
    uint8_t Align;
  } cases[] = {
      {{}, 1, 2, 5, 0, false, false, false, taLeftAlign},
      {{{attrCELLPADDING, INT_MAX, "2147483647"}, {attrCELLSPACING, INT_MAX, "2147483647"}},
       50, 40, 5, 0, false, false, false, taLeftAlign},
      {{{attrCELLPADDING, -3, "-3"}, {attrCELLSPACING, -1, "-1"}}, 1, 2, 5, 0, false, false, false, taLeftAlign},
      {{{attrCELLPADDING, 0, "0"}, {attrCELLSPACING, 0, "0"}}, 0, 0, 5, 0, false, false, false, taLeftAlign},
      // A border needs two more pixels of spacing, even at spacing 0.
      {{{attrBORDER, 1, ""}, {attrCELLSPACING, 0, "0"}}, 1, 2, 5, 0, false, true, false, taLeftAlign},
      {{{attrBORDER, 5, "5"}}, 1, 4, 5, 0, false, true, false, taLeftAlign},
      {{{attrBORDER, 0, "0"}}, 1, 2, 5, 0, false, false, false, taLeftAlign},
      {{{attrHSPACE, INT_MIN, "-2147483648"}}, 1, 2, 20, 0, false, false, false, taLeftAlign},
      {{{attrHSPACE, -7, "-7"}}, 1, 2, 7, 0, false, false, false, taLeftAlign},
      {{{attrWIDTH, 50, "50%"}}, 1, 2, 5, 500, true, false, false, taLeftAlign},
      {{{attrWIDTH, 150, "150%"}}, 1, 2, 5, 0, true, false, false, taLeftAlign},
      {{{attrWIDTH, INT_MAX, "2147483647"}}, 1, 2, 5, 32767, false, false, false, taLeftAlign},
      {{{attrWIDTH, INT_MIN, "-2147483648"}}, 1, 2, 5, -32767, false, false, false, taLeftAlign},
      {{{attrALIGN, 0, "center"}}, 1, 2, 5, 0, false, false, false, taCenterAlign},
      {{{attrALIGN, 0, "Right"}}, 1, 2, 5, 0, false, false, true, taRightAlign},
      {{{attrALIGN, 0, "LEFT"}}, 1, 2, 5, 0, false, false, true, taLeftAlign},
      {{{attrALIGN, 0, "justify"}}, 1, 2, 5, 0, false, false, false, taLeftAlign},
  };
  // MakeTable reads the attributes when it builds the table, so every field can be checked at once
  // with no layout.
  for (const auto& c : cases) {
    auto t = MakeTable(c.Attributes);
    SCOPED_TRACE(testing::Message() << "padding " << c.Padding << " spacing " << c.Spacing << " width " << c.Width);
    EXPECT_EQ(t->CellPadding, c.Padding);
    EXPECT_EQ(t->CellSpacing, c.Spacing);
    EXPECT_EQ(t->HSpace, c.HSpace);
    EXPECT_EQ(t->GivenWidth, c.Width);
    EXPECT_EQ(t->GivenWidthIsPerMille, c.PerMille);
    EXPECT_EQ(t->HasBorder, c.Border);
    // Only ALIGN left or right, in any letter case, makes the table float; center and unknown
    // words such as justify do not.
    EXPECT_EQ(t->Floating, c.Floating);
    EXPECT_EQ(t->Align, c.Align);
  }
}

// Cell attributes follow their own rules: a COLSPAN or ROWSPAN below 1 becomes 1, a percent width
// outside 1..100 is dropped to 0, and a negative HEIGHT is kept as given while a huge one is
// capped at 32767.
TEST_F(TableStructure, CellAttributes) {
  struct {
    std::vector<TAttr> Attributes;
    int32_t ColSpan, RowSpan, Width;
    bool PerMille;
    int32_t Height;
  } cases[] = {
      {{}, 1, 1, 0, false, 0},
      {{{attrCOLSPAN, 3, "3"}, {attrROWSPAN, 2, "2"}}, 3, 2, 0, false, 0},
      {{{attrCOLSPAN, 0, "0"}, {attrROWSPAN, -4, "-4"}}, 1, 1, 0, false, 0},
      {{{attrWIDTH, 40, "40%"}}, 1, 1, 400, true, 0},
      {{{attrWIDTH, 0, "0%"}}, 1, 1, 0, false, 0},
      {{{attrWIDTH, 101, "101%"}}, 1, 1, 0, false, 0},
      {{{attrWIDTH, 0, "0"}}, 1, 1, 0, false, 0},
      {{{attrWIDTH, INT_MAX, "2147483647"}}, 1, 1, 32767, false, 0},
      {{{attrHEIGHT, -20, "-20"}}, 1, 1, 0, false, -20},
      {{{attrHEIGHT, INT_MAX, "2147483647"}}, 1, 1, 0, false, 32767},
  };
  for (const auto& c : cases) {
    auto attrs = Attrs(c.Attributes);
    // The valign handed to the constructor is expected back unchanged, since the attributes here
    // carry none.
    TCellObj cell(&Doc, cvMiddle, attrs.get());
    EXPECT_EQ(cell.ColSpan, c.ColSpan);
    EXPECT_EQ(cell.RowSpan, c.RowSpan);
    EXPECT_EQ(cell.GivenWidth, c.Width);
    EXPECT_EQ(cell.GivenWidthIsPerMille, c.PerMille);
    EXPECT_EQ(cell.GivenHeight, c.Height);
    EXPECT_EQ(cell.VAlign, cvMiddle);
  }
}

// Shape lists rows split by '/', with X for a real cell and, in these cases, '-' right of a
// colspan and '|' below a rowspan; Columns counts the widest row once fillers are in place.
TEST_F(TableStructure, SpansBecomeAGrid) {
  struct {
    const char* Name;
    std::vector<std::vector<TCellSpec>> Rows;
    const char* Shape;
    int32_t Columns;
    std::vector<int32_t> RowSpans;  // of the real cells, row by row
  } cases[] = {
      {"plain", {{{}, {}}, {{}, {}}}, "XX/XX", 2, {1, 1, 1, 1}},
      {"colspan then three", {{{2}, {}}, {{}, {}, {}}}, "X-X/XXX", 3, {1, 1, 1, 1, 1}},
      {"rowspan clamped to the rows left", {{{}, {}}, {{1, 5}, {}}, {{}, {}}}, "XX/XX/|XX", 3, {1, 1, 2, 1, 1, 1}},
      {"rowspan with colspan reserves the rectangle", {{{2, 2}, {}}, {{}}}, "X-X/||X", 3, {2, 1, 1}},
      {"huge rowspan in the last row", {{{}, {}}, {{1, INT_MAX}, {}}}, "XX/XX", 2, {1, 1, 1, 1}},
      {"rowspan zero", {{{1, 0}}, {{}}}, "X/X", 1, {1, 1}},
      {"huge rowspan over short rows", {{{1, INT_MAX}}, {}, {{}}}, "X/|/|X", 2, {3, 1}},
      // The cell pushed right of the counted columns still may not span
      // past the last row.
      {"pushed cell", {{{1, 2}, {}}, {{}, {1, 99}}}, "XX/|XX", 3, {2, 1, 1, 1}},
      {"only spanning cells", {{{2}}, {{2}}}, "X-/X-", 2, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = MakeTable();
    for (const auto& r : c.Rows) AddRow(*t, r);
    // Rowspans are clamped and fillers inserted only here, so the grid and the spans are read
    // after this call.
    t->Normalize();
    EXPECT_TRUE(t->Normalized);
    EXPECT_EQ(GridShape(*t), c.Shape);
    EXPECT_EQ(t->ColumnCount, c.Columns);
    // Only real cells are collected, so each RowSpans list holds one entry per cell the case
    // declared; in the clamped case the rowspan 5 in the second of three rows becomes 2.
    std::vector<int32_t> spans;
    for (int i = 0; i < t->RowCount(); ++i)
      for (int k = 0; k < t->Row(i).Count(); ++k)
        if (!t->Row(i).Items(k)->IsFiller()) {
          spans.push_back(t->Row(i).Items(k)->RowSpan);
          // No cell may reach past the last row, however large its declared rowspan.
          EXPECT_LE(i + spans.back(), t->RowCount());
        }
    EXPECT_EQ(spans, c.RowSpans);
    // A second call leaves the grid alone.
    t->Normalize();
    // The shape is compared again to show that a repeated Normalize inserts no further fillers.
    EXPECT_EQ(GridShape(*t), c.Shape);
  }
}

// Thirty columns is the most a table may have, counted after colspans and the fillers of rowspans
// from above; the last case has 30 cells that a rowspan above pushes one column right, so 31.
TEST_F(TableStructure, ColumnLimit) {
  struct {
    const char* Name;
    std::vector<std::vector<TCellSpec>> Rows;
    bool Fails;
  } cases[] = {
      {"30 cells", {std::vector<TCellSpec>(30)}, false},
      {"31 cells", {std::vector<TCellSpec>(31)}, true},
      {"colspan 30", {{{30}}}, false},
      {"colspan 31", {{{31}}}, true},
      {"huge colspan", {{{INT_MAX}}, {{INT_MAX}, {INT_MAX}}}, true},
      {"row spans push a row past the limit",
       {{{1, 2}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        std::vector<TCellSpec>(30)},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = MakeTable();
    for (const auto& r : c.Rows) AddRow(*t, r);
    if (c.Fails) {
      try {
        // Normalize throws instead of returning a result, and the table stays not normalized.
        t->Normalize();
        ADD_FAILURE() << "no error";
      } catch (const EProcessError& e) {
        EXPECT_EQ(e.Message(), "Table has too many Columns");
      }
      EXPECT_FALSE(t->Normalized);
      // A huge COLSPAN stops making fillers once its row is past the limit.
      for (int i = 0; i < t->RowCount(); ++i) EXPECT_LE(t->Row(i).Count(), 32);
      // Asked again, it fails again and adds nothing.
      const std::string shape = GridShape(*t);
      EXPECT_THROW(t->Normalize(), EProcessError);
      EXPECT_EQ(GridShape(*t), shape);
      int32_t mn = 0, mx = 0;
      EXPECT_THROW(t->GetMinMaxWidth(Canvas(), mn, mx), EProcessError);
    } else {
      // Exactly 30 columns passes, whether from 30 cells or from one colspan of 30.
      EXPECT_NO_THROW(t->Normalize());
      EXPECT_EQ(t->ColumnCount, 30);
    }
  }
}

// The colour a cell ends up with: its own BGCOLOR first, then its row's, then the table's, then
// the enclosing cell's; the plain row shows which of the last two reaches it.
TEST_F(TableStructure, BackgroundsAreHandedDown) {
  const plat::TColor cellColour = 0x0000FF, rowColour = 0x00FF00, tableColour = 0xFF0000, outer = 0x123456;
  struct {
    bool TableColour, EnclosingColour;
    // Expected colour of: the coloured cell, the other cell of the coloured
    // row, a cell of the plain row; -1 for none.
    int64_t Own, Row, Plain;
  } cases[] = {
      {true, false, cellColour, rowColour, tableColour},
      {false, false, cellColour, rowColour, -1},
      {false, true, cellColour, rowColour, outer},
      {true, true, cellColour, rowColour, tableColour},
  };
  for (const auto& c : cases) {
    // The enclosing cell gets a colour only in the cases that test whether a colour outside the
    // table is handed down.
    TCell enclosing(&Doc);
    if (c.EnclosingColour) {
      enclosing.HasBgColor = true;
      enclosing.BgColor = outer;
    }
    auto attrs = Attrs(c.TableColour ? std::vector<TAttr>{{attrBGCOLOR, 0, "#0000FF"}} : std::vector<TAttr>{});
    ThtmlTable t(&Doc, attrs.get(), taLeftAlign, &enclosing, 0);
    TCellList& coloured = AddRow(t, {{1, 1, 10, 10, 10, {{attrBGCOLOR, 0, "red"}}}, {}});
    ReadRowAttributes(coloured, Attrs({{attrBGCOLOR, 0, "lime"}}).get());
    AddRow(t, {{}, {}});
    t.Normalize();
    // The colour is masked to its low 24 bits before comparing, and -1 stands for a cell without a
    // background.
    auto colour = [](const TCellObj& o) { return o.Cell->HasBgColor ? int64_t(o.Cell->BgColor & 0xFFFFFF) : -1; };
    EXPECT_EQ(colour(*t.Row(0).Items(0)), c.Own);
    EXPECT_EQ(colour(*t.Row(0).Items(1)), c.Row);
    EXPECT_EQ(colour(*t.Row(1).Items(0)), c.Plain);
    EXPECT_EQ(colour(*t.Row(1).Items(1)), c.Plain);
  }
}

}  // namespace
}  // namespace hv::tabletest
