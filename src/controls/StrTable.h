#pragma once
// A hidden table of strings: rows and columns of text kept for the program's own bookkeeping.
// It is never shown; it only stores cells addressed by column and row.
#include <string>
#include <vector>

namespace ctl {

class TStringTable {
 public:
  explicit TStringTable(int colCount = 1, int rowCount = 1);

  int ColCount() const { return colCount_; }
  void SetColCount(int value);
  int RowCount() const { return rowCount_; }
  // Growing adds empty rows; shrinking drops the last rows with their text.
  void SetRowCount(int value);

  // The text of a cell; a cell outside the table reads as empty.
  std::string Cells(int col, int row) const;
  // Writing outside the table is ignored, as a grid ignores cells it does not have.
  void SetCells(int col, int row, const std::string& text);

 private:
  int colCount_;
  int rowCount_;
  std::vector<std::vector<std::string>> rows_;  // rows_[row][col]
};

}  // namespace ctl
