#pragma once
// Tables built in code for the tests: cells that hold one block of a given
// minimum and maximum width and height, attribute lists written inline,
// and a grid written as text to compare normalised shapes with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/IndentManager.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/reader/Attributes.h"
#include "platform/gfx/Bitmap.h"

namespace hv::tabletest {

// A block of fixed widths and height; records where it was laid out.
class TBoxSection : public TSectionBase {
 public:
  TBoxSection(int32_t AMin, int32_t AMax, int32_t AHeight, int32_t AText = 0)
      : min(AMin), max(AMax), height(AHeight), text(AText) {}
  void DoGetMinMaxWidth(plat::TCanvas&, int32_t& Min, int32_t& Max) override {
    ++measures;
    Min = min;
    Max = max;
  }
  int32_t DoLayout(plat::TCanvas&, int32_t Y, IndentManager& Indents, int32_t& MaxWidth, int32_t& CharIndex) override {
    ++layouts;
    TopY = Y;
    FirstIndex = CharIndex;
    CharIndex += text;
    TextLength = text;
    laidWidth = Indents.FlowWidth;
    Height = DrawnHeight = height;
    MaxWidth = max;
    return Height;
  }
  void DoMoveDown(int32_t By) override { TopY += By; }
  int32_t DoPointToIndex(plat::TCanvas&, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY, int32_t& CaretHeight,
                         TCell*&, bool& InText) override {
    askedX = X;
    askedY = Y;
    CaretX = X;
    CaretY = Y;
    CaretHeight = 1;
    InText = true;
    return FirstIndex;
  }
  int32_t min, max, height, text;
  int32_t askedX = -1, askedY = -1;
  int32_t laidWidth = -1;
  int measures = 0, layouts = 0;
};

struct TAttr {
  THtmlSymbol Symbol;
  int32_t Number;
  std::string Text;
};

inline std::unique_ptr<TAttributeList> Attrs(const std::vector<TAttr>& List) {
  auto list = std::make_unique<TAttributeList>();
  for (const TAttr& a : List) list->Emplace<TAttribute>(a.Symbol, a.Number, a.Text);
  return list;
}

// A cell as a test writes it: spans, widths of its block, attributes.
struct TCellSpec {
  TCellSpec(int32_t AColSpan = 1, int32_t ARowSpan = 1, int32_t AMin = 10, int32_t AMax = 10,
            int32_t AHeight = 10, std::vector<TAttr> AMore = {})
      : ColSpan(AColSpan), RowSpan(ARowSpan), Min(AMin), Max(AMax), Height(AHeight), More(std::move(AMore)) {}
  int32_t ColSpan, RowSpan;
  int32_t Min, Max, Height;
  std::vector<TAttr> More;  // further attributes (WIDTH, HEIGHT, BGCOLOR, ...)
  bool Empty = false;       // no block at all
  TCellVAlign VAlign = cvTop;
};

// Each row as one character per position: X a real cell, '-' a filler of a
// column span, '|' a filler of a row span; rows joined by '/'.
inline std::string GridShape(const ThtmlTable& T) {
  std::string s;
  for (int i = 0; i < T.RowCount(); ++i) {
    if (i) s += '/';
    for (int c = 0; c < T.Row(i).Count(); ++c) {
      const TCellObj& o = *T.Row(i).Items(c);
      s += !o.IsFiller() ? 'X' : o.RowSpan == 0 ? '|' : '-';
    }
  }
  return s;
}

class TableFixture : public ::testing::Test {
 protected:
  TableFixture() { Bitmap.SetSize(800, 600); }

  plat::TCanvas& Canvas() { return Bitmap.Canvas(); }

  std::unique_ptr<ThtmlTable> MakeTable(const std::vector<TAttr>& A = {}, TTextAlign Align = taLeftAlign) {
    auto attrs = Attrs(A);
    return std::make_unique<ThtmlTable>(&Doc, attrs.get(), Align, &Doc, 0);
  }

  TCellObj& AddCell(TCellList& Row, const TCellSpec& S) {
    std::vector<TAttr> a = S.More;
    if (S.ColSpan != 1) a.push_back({attrCOLSPAN, S.ColSpan, std::to_string(S.ColSpan)});
    if (S.RowSpan != 1) a.push_back({attrROWSPAN, S.RowSpan, std::to_string(S.RowSpan)});
    auto attrs = Attrs(a);
    TCellObj& obj = Row.Emplace<TCellObj>(&Doc, S.VAlign, attrs.get());
    if (!S.Empty) {
      auto box = std::make_unique<TBoxSection>(S.Min, S.Max, S.Height);
      Boxes.push_back(box.get());
      obj.Cell->AddSection(std::move(box));
    }
    return obj;
  }

  TCellList& AddRow(ThtmlTable& T, const std::vector<TCellSpec>& Cells) {
    TCellList& row = T.AddRow(std::make_unique<TCellList>());
    for (const TCellSpec& c : Cells) AddCell(row, c);
    return row;
  }

  static TBoxSection& BoxOf(const TCellObj& Obj) { return dynamic_cast<TBoxSection&>(*Obj.Cell->Items(0)); }

  // Lays T out alone at the top of a flow of the given width.
  int32_t Lay(ThtmlTable& T, int32_t Width, int32_t Y = 0) {
    Indents.Reset();
    Indents.SetEdges(0, Width);
    Indents.FlowWidth = Width;
    int32_t maxWidth = 0, index = 0;
    return T.Layout(Canvas(), Y, Indents, maxWidth, index);
  }

  std::vector<int32_t> Widths(const ThtmlTable& T) const {
    return std::vector<int32_t>(T.ColumnWidths.begin(), T.ColumnWidths.begin() + T.ColumnCount);
  }

  TSectionList Doc{nullptr};
  plat::TBitmap Bitmap;
  IndentManager Indents;
  std::vector<TBoxSection*> Boxes;  // owned by their cells
};

}  // namespace hv::tabletest
