// Laying tables out: row heights with spans and given heights, where the
// content sits in its cell, caption, alignment and floating, character
// numbering, and nesting that costs one extra measuring per level.
#include <gtest/gtest.h>

#include <climits>

#include "TableFixture.h"
#include "htmlview/document/DocNumbers.h"

namespace hv::tabletest {
namespace {

using TableLayout = TableFixture;

std::vector<int32_t> RowHeights(const ThtmlTable& T) {
  std::vector<int32_t> h;
  for (int i = 0; i < T.RowCount(); ++i) h.push_back(T.Row(i).RowHeight);
  return h;
}

TEST_F(TableLayout, RowHeights) {
  // Padding 1 and spacing 2: every row is 4 taller than its tallest need.
  struct {
    const char* Name;
    std::vector<std::vector<TCellSpec>> Rows;
    std::vector<int32_t> Heights;
    int32_t TableHeight;  // rows and one more spacing below
  } cases[] = {
      {"tallest cell", {{{1, 1, 10, 10, 10}, {1, 1, 10, 10, 30}}, {{1, 1, 10, 10, 5}}}, {34, 9}, 45},
      // 45 + 4 needed over rows of 14 each: 21 more, 10 to each and the
      // odd pixel to the lower row.
      {"rowspan taller than its rows", {{{}, {1, 2, 10, 10, 45}}, {{}}}, {24, 25}, 51},
      {"rowspan that fits", {{{1, 1, 10, 10, 30}, {1, 2, 10, 10, 20}}, {{1, 1, 10, 10, 30}}}, {34, 34}, 70},
      {"rowspan over three rows", {{{1, 3, 10, 10, 100}, {}}, {{}}, {{}}}, {34, 34, 36}, 106},
      {"height larger than content", {{{1, 1, 10, 10, 10, {{attrHEIGHT, 100, "100"}}}}}, {102}, 104},
      {"height smaller than content", {{{1, 1, 10, 10, 50, {{attrHEIGHT, 20, "20"}}}}}, {54}, 56},
      {"empty row", {{{}}, {}, {{}}}, {14, 4, 14}, 34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = MakeTable();
    for (const auto& r : c.Rows) AddRow(*t, r);
    EXPECT_EQ(Lay(*t, 400), c.TableHeight);
    EXPECT_EQ(RowHeights(*t), c.Heights);
    EXPECT_EQ(t->BodyHeight, c.TableHeight);
  }
}

TEST_F(TableLayout, ContentSitsByVerticalAlignment) {
  // A row made 54 tall by its neighbour; the short cell's content (10) has
  // 40 pixels free inside its rectangle.
  struct {
    TCellVAlign VAlign;
    int32_t Top;
  } cases[] = {{cvTop, 3}, {cvMiddle, 23}, {cvBottom, 43}};
  for (const auto& c : cases) {
    auto t = MakeTable();
    TCellList& row = t->AddRow(std::make_unique<TCellList>());
    TCellSpec shortCell(1, 1, 10, 10, 10);
    shortCell.VAlign = c.VAlign;
    TCellObj& a = AddCell(row, shortCell);
    AddCell(row, {1, 1, 10, 10, 50});
    Lay(*t, 400, 100);
    EXPECT_EQ(BoxOf(a).TopY, 100 + c.Top);
    // The bottom sits CellPadding above the rectangle's bottom edge.
    if (c.VAlign == cvBottom) {
      EXPECT_EQ(BoxOf(a).TopY + 10 + t->CellPadding, 100 + a.SpanHeight);
    }
  }
}

TEST_F(TableLayout, CaptionAlignmentAndFloating) {
  struct {
    const char* Name;
    std::vector<TAttr> Attributes;
    bool CaptionOnTop;
    int32_t CaptionWidth;
    int32_t Flow, AlignOffset, BodyOffset, BodyTop;
  } cases[] = {
      {"plain", {}, true, 0, 50, 0, 0, 0},
      {"centred", {{attrALIGN, 0, "center"}}, true, 0, 50, 100, 100, 0},
      {"right, floating", {{attrALIGN, 0, "right"}}, true, 0, 0, 200, 200, 0},
      {"left, floating", {{attrALIGN, 0, "left"}}, true, 0, 0, 0, 0, 0},
      // The body (200 wide) is centred under a caption of 300.
      {"wide caption on top", {}, true, 300, 70, 0, 50, 20},
      {"wide caption below", {}, false, 300, 70, 0, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = MakeTable(c.Attributes);
    t->CaptionOnTop = c.CaptionOnTop;
    // A cell of exactly 200 with the default padding and spacing: the body
    // is 198 + 2.
    AddRow(*t, {{1, 1, 194, 194, 44}});
    if (c.CaptionWidth) t->Caption->Cell->AddSection(std::make_unique<TBoxSection>(c.CaptionWidth, c.CaptionWidth, 20));
    EXPECT_EQ(Lay(*t, 400), c.Flow);
    EXPECT_EQ(t->BodyWidth, 200);
    EXPECT_EQ(t->AlignOffset, c.AlignOffset);
    EXPECT_EQ(t->BodyOffset, c.BodyOffset);
    EXPECT_EQ(t->DrawnHeight, 50 + (c.CaptionWidth ? 20 : 0));
    EXPECT_EQ(BoxOf(*t->Row(0).Items(0)).TopY, c.BodyTop + 3);
    if (t->Floating) {
      // The text beside it flows around the box and its HSPACE.
      if (t->Align == taRightAlign)
        EXPECT_EQ(Indents.RightAt(10), 400 - (200 + 5 + 1));
      else
        EXPECT_EQ(Indents.LeftAt(10), 200 + 5 + 1);
    }
  }
}

TEST_F(TableLayout, CharactersRunThroughCellsAndCaption) {
  for (bool onTop : {true, false}) {
    auto t = MakeTable();
    t->CaptionOnTop = onTop;
    auto caption = std::make_unique<TBoxSection>(10, 10, 10, 5);
    TBoxSection* cap = caption.get();
    t->Caption->Cell->AddSection(std::move(caption));
    TCellList& r0 = t->AddRow(std::make_unique<TCellList>());
    TCellList& r1 = t->AddRow(std::make_unique<TCellList>());
    std::vector<TBoxSection*> cells;
    for (TCellList* row : {&r0, &r0, &r1}) {
      TCellObj& o = AddCell(*row, {});
      o.Cell->Clear();
      auto box = std::make_unique<TBoxSection>(10, 10, 10, 3);
      cells.push_back(box.get());
      o.Cell->AddSection(std::move(box));
    }
    Indents.Reset();
    Indents.SetEdges(0, 400);
    int32_t maxWidth = 0, index = 100;
    t->Layout(Canvas(), 0, Indents, maxWidth, index);
    EXPECT_EQ(index, 114);
    EXPECT_EQ(t->FirstIndex, 100);
    EXPECT_EQ(t->TextLength, 14);
    const int32_t first = onTop ? 105 : 100;
    EXPECT_EQ(cells[0]->FirstIndex, first);
    EXPECT_EQ(cells[1]->FirstIndex, first + 3);
    EXPECT_EQ(cells[2]->FirstIndex, first + 6);
    EXPECT_EQ(cap->FirstIndex, onTop ? 100 : 109);
    EXPECT_EQ(maxWidth, t->OuterWidth);
  }
}

TEST_F(TableLayout, HugeHeightsSaturate) {
  // Many rows each asking for the largest height: sums stay in range.
  auto t = MakeTable({{attrCELLPADDING, INT_MAX, "x"}, {attrCELLSPACING, INT_MAX, "x"}});
  for (int i = 0; i < 200; ++i)
    AddRow(*t, {{1, INT_MAX, 10, 10, INT_MAX, {{attrHEIGHT, INT_MAX, "x"}}}, {1, 1, 10, 10, INT_MAX}});
  const int32_t h = Lay(*t, 400, kMaxDocY - 5);
  EXPECT_GT(h, 0);
  EXPECT_LE(h, kMaxDocY);
  for (int i = 0; i < t->RowCount(); ++i) EXPECT_GE(t->Row(i).RowHeight, 0);
}

// Tables nested in the one cell of the table around them.
std::unique_ptr<ThtmlTable> Nest(TSectionList& Doc, int Depth, TBoxSection*& Innermost) {
  auto inner = std::make_unique<ThtmlTable>(&Doc, nullptr, taLeftAlign, nullptr, 0);
  auto obj = std::make_unique<TCellObj>(&Doc, cvTop, nullptr);
  if (Depth == 1) {
    auto box = std::make_unique<TBoxSection>(10, 20, 10);
    Innermost = box.get();
    obj->Cell->AddSection(std::move(box));
  } else {
    auto deeper = Nest(Doc, Depth - 1, Innermost);
    deeper->EnclosingCell = obj->Cell.get();
    obj->Cell->AddSection(std::move(deeper));
  }
  inner->AddRow(std::make_unique<TCellList>()).AddCell(std::move(obj));
  return inner;
}

TEST_F(TableLayout, NestingMeasuresOncePerLevel) {
  struct {
    int Depth;
  } cases[] = {{1}, {2}, {5}, {20}};
  for (const auto& c : cases) {
    TBoxSection* innermost = nullptr;
    auto t = Nest(Doc, c.Depth, innermost);
    const int32_t h = Lay(*t, 600);
    // Each level adds its padding and spacing around the one below.
    EXPECT_EQ(h, 10 + 6 * c.Depth);
    // Laid out once, however deep: every enclosing level keeps the layout
    // and moves it to its place.
    EXPECT_EQ(innermost->layouts, 1) << c.Depth;
    // Its minimum and maximum are worked out once per layout, however many
    // levels ask for them.
    EXPECT_EQ(innermost->measures, 1) << c.Depth;
    EXPECT_EQ(innermost->TopY, 3 * c.Depth);
  }
}

}  // namespace
}  // namespace hv::tabletest
