// Points of a drawn table: which cell or caption a point reaches, with
// what Y, and where the caret lands; points in the spacing, outside the
// body and below the table.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "htmlview/document/UrlTarget.h"

namespace hv::tabletest {
namespace {

using TableHitTest = TableFixture;

TEST_F(TableHitTest, PointsReachCellsAndCaption) {
  // Two cells 40 wide and 20 high with padding 1 and spacing 2: columns
  // of 44 from X 10, one row of 24, a body 90 by 26; a caption 10 high.
  enum TTarget { None, Cell0, Cell1, Caption };
  struct {
    bool OnTop;
    int32_t X, Y;
    TTarget Target;
    int32_t AskedY, CaretY;
  } cases[] = {
      {false, 12, 5, Cell0, 2, 5},
      {false, 11, 5, Cell0, 2, 5},    // spacing left of the cell: the column includes it
      {false, 55, 5, Cell1, 2, 5},
      {false, 99, 5, None, 0, 0},     // spacing right of the last cell
      {false, 12, 25, None, 0, 0},    // spacing below the row
      {false, 12, 30, Caption, 4, 30},
      {false, 5, 5, None, 0, 0},      // left of the body
      {false, 12, 37, None, 0, 0},    // below the table
      {true, 12, 5, Caption, 5, 5},
      {true, 12, 15, Cell0, 2, 15},
      {true, 70, 16, Cell1, 3, 16},
      {true, 101, 15, None, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.OnTop ? "caption on top " : "caption below ") << c.X << "," << c.Y);
    auto t = MakeTable();
    t->CaptionOnTop = c.OnTop;
    auto caption = std::make_unique<TBoxSection>(60, 60, 10, 1);
    TBoxSection* cap = caption.get();
    t->Caption->Cell->AddSection(std::move(caption));
    TCellList& row = AddRow(*t, {{1, 1, 40, 40, 20}, {1, 1, 40, 40, 20}});
    TBoxSection* cells[] = {&BoxOf(*row.Items(0)), &BoxOf(*row.Items(1))};
    Lay(*t, 400);
    Indents.SetEdges(10, 410);
    t->Draw(Canvas(), plat::Rect(0, 0, 800, 600), Indents, 10, 0);
    ASSERT_EQ(t->DrawLeft, 10);
    int32_t caretX = 0, caretY = 0, caretHeight = 0;
    TCell* cell = nullptr;
    bool inText = false;
    const int32_t index = t->PointToIndex(Canvas(), c.X, c.Y, caretX, caretY, caretHeight, cell, inText);
    TBoxSection* expected = c.Target == Cell0 ? cells[0] : c.Target == Cell1 ? cells[1] : c.Target == Caption ? cap : nullptr;
    for (TBoxSection* b : {cells[0], cells[1], cap}) {
      if (b == expected) {
        EXPECT_EQ(b->askedY, c.AskedY);
        EXPECT_EQ(b->askedX, c.X);
      } else {
        EXPECT_EQ(b->askedY, -1) << "a box that should not be asked";
      }
    }
    if (expected) {
      EXPECT_EQ(index, expected->FirstIndex);
      EXPECT_EQ(caretY, c.CaretY);
    } else {
      EXPECT_EQ(index, -1);
    }
  }
}

TEST_F(TableHitTest, FloatingAndFailedTablesAreNotReached) {
  auto floating = MakeTable({{attrALIGN, 0, "right"}});
  AddRow(*floating, {{1, 1, 40, 40, 20}});
  Lay(*floating, 400);
  Indents.SetEdges(0, 400);
  floating->Draw(Canvas(), plat::Rect(0, 0, 800, 600), Indents, 0, 0);
  int32_t x = 0, y = 0, h = 0;
  TCell* cell = nullptr;
  bool inText = false;
  EXPECT_EQ(floating->PointToIndex(Canvas(), floating->DrawLeft + 5, 5, x, y, h, cell, inText), -1);

  auto wide = MakeTable();
  AddRow(*wide, std::vector<TCellSpec>(31));
  EXPECT_THROW(Lay(*wide, 400), EProcessError);
  std::unique_ptr<TUrlTarget> link;
  TFormControlObj* control = nullptr;
  EXPECT_FALSE(wide->GetLinkAt(Canvas(), 5, 5, link, control));
  EXPECT_EQ(wide->PointToIndex(Canvas(), 5, 5, x, y, h, cell, inText), -1);
  EXPECT_EQ(wide->FindText(0, "x", false), -1);
}

}  // namespace
}  // namespace hv::tabletest
