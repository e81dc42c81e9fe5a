/*
 * Keeps a grid of strings whose rows all hold colCount_ cells; reads outside the grid return empty
 * text and writes there are dropped.
 */
#include "controls/StrTable.h"

#include <algorithm>

namespace ctl {

TStringTable::TStringTable(int colCount, int rowCount) : colCount_(0), rowCount_(0) {
  SetColCount(colCount);
  SetRowCount(rowCount);
}

void TStringTable::SetColCount(int value) {
  colCount_ = std::max(value, 0);
  // Every existing row is resized here, and rows added by SetRowCount get colCount_ cells, so all
  // rows keep the same width.
  for (auto& row : rows_) row.resize(size_t(colCount_));
}

void TStringTable::SetRowCount(int value) {
  rowCount_ = std::max(value, 0);
  rows_.resize(size_t(rowCount_), std::vector<std::string>(size_t(colCount_)));
}

std::string TStringTable::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  return rows_[size_t(row)][size_t(col)];
}

void TStringTable::SetCells(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  rows_[size_t(row)][size_t(col)] = text;
}

}  // namespace ctl
