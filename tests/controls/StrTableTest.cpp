/*
 * TStringTable is addressed as Cells(column, row), built from a column count and a row count. Rows
 * are added or dropped only through SetRowCount.
 */
#include "controls/StrTable.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

TEST(StringTable, AppendingRowsKeepsTheHeader) {
  // Two columns and one header row.
  TStringTable list(2, 1);
  list.SetCells(0, 0, "Pfad");
  list.SetCells(1, 0, "vorhanden");
  // Appending a row: RowCount + 1, then the cells of the new last row.
  list.SetRowCount(list.RowCount() + 1);
  list.SetCells(0, list.RowCount() - 1, "C:\\Programme\\");
  list.SetCells(1, list.RowCount() - 1, "1");
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.Cells(0, 0), "Pfad");
  EXPECT_EQ(list.Cells(1, 0), "vorhanden");
  EXPECT_EQ(list.Cells(0, 1), "C:\\Programme\\");
  EXPECT_EQ(list.Cells(1, 1), "1");
}

TEST(StringTable, ShrinkingDropsRowsAndGrowingBringsThemBackEmpty) {
  TStringTable list(1, 3);
  list.SetCells(0, 1, "a.txt");
  list.SetCells(0, 2, "b.txt");
  // Shrinking discards rows 1 and 2, so growing back to 3 brings them back holding "" and not the
  // old names.
  list.SetRowCount(1);
  list.SetRowCount(3);
  EXPECT_EQ(list.Cells(0, 1), "");
  EXPECT_EQ(list.Cells(0, 2), "");
}

TEST(StringTable, CellsOutsideTheTableReadEmptyAndIgnoreWrites) {
  TStringTable list(1, 1);
  list.SetCells(3, 0, "x");
  list.SetCells(0, 5, "x");
  list.SetCells(-1, -1, "x");
  EXPECT_EQ(list.Cells(3, 0), "");
  EXPECT_EQ(list.Cells(0, 5), "");
  EXPECT_EQ(list.Cells(-1, 0), "");
  // A negative count leaves the table with no rows, not a negative count.
  list.SetRowCount(-4);
  EXPECT_EQ(list.RowCount(), 0);
}

}  // namespace
}  // namespace ctl
