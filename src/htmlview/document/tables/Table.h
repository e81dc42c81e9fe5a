#pragma once
// A TABLE as one section of the cell that holds it: rows of cells, each
// cell a cell of sections of its own, and a caption. Spans are turned into
// a rectangular grid once; every layout then chooses column widths for the
// room there is, lays each cell out once and moves it to its place in its
// row, and drawing and hit tests follow what the last layout and drawing did.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "htmlview/document/SectionBase.h"
#include "htmlview/document/TextAlign.h"
#include "htmlview/document/tables/CellObj.h"
#include "platform/gfx/Color.h"

namespace hv {

class TAttributeList;
class TTableLayoutRound;

// Most columns a table may have; one more and its layout fails.
inline constexpr int32_t kMaxTableColumns = 30;
inline constexpr const char* kTooManyColumns = "Table has too many Columns";

class ThtmlTable : public TSectionBase {
 public:
  using TColumnArray = std::array<int32_t, kMaxTableColumns + 1>;

  // Attributes may be null. Align is the alignment in force where the
  // table starts; ListLevel the list nesting it stands in.
  ThtmlTable(TSectionList* ADocument, const TAttributeList* Attributes, TTextAlign AAlign,
             TCell* AEnclosingCell, int32_t AListLevel);
  ~ThtmlTable() override;

  // A new row at the bottom, owned by the table.
  TCellList& AddRow(std::unique_ptr<TCellList> Row);
  int RowCount() const { return static_cast<int>(Rows.size()); }
  TCellList& Row(int i) const { return *Rows[i]; }

  void RefreshFonts() override;

  // Turns spans into filler cells so that position c of every row is
  // column c, and hands background colours down; the grid is built once.
  // Throws EProcessError past kMaxTableColumns columns.
  void Normalize();

  std::vector<std::unique_ptr<TCellList>> Rows;
  std::unique_ptr<TCellObj> Caption;
  bool Normalized = false;
  bool HasBorder = false;
  bool CaptionOnTop = true;
  int32_t BodyOffset = 0;
  int32_t AlignOffset = 0;
  uint8_t Align = 0;  // 0 none, else a TTextAlign
  bool Floating = false;
  int32_t ColumnCount = 0;
  int32_t BodyWidth = 0;
  int32_t OuterWidth = 0;
  int32_t GivenWidth = 0;  // pixels, or per-mille
  bool GivenWidthIsPerMille = false;
  bool HasPixelCellWidth = false;
  int32_t CaptionHeight = 0;
  int32_t BodyHeight = 0;
  int32_t CellPadding = 1;
  int32_t CellSpacing = 2;
  int32_t CaptionMinWidth = 0;
  TColumnArray ColumnWidths{};  // each with the spacing to its left
  TColumnArray ColumnPerMille{};
  int32_t HSpace = 5;
  int32_t ListLevel = 0;
  int32_t DrawLeft = 0;
  bool HasBgColor = false, HasBorderColor = false;
  plat::TColor BgColor = 0, BorderColor = 0;
  TCell* EnclosingCell = nullptr;  // not owned

  // --- width steps (TableWidths.cpp), public for tests ---
  struct TWidthTotals {
    int32_t Min = 0, Max = 0;
  };
  TWidthTotals ColumnMinMax(plat::TCanvas& Canvas, TColumnArray& MinCols, TColumnArray& MaxCols);
  TWidthTotals ColumnMinMaxPerMille(plat::TCanvas& Canvas, TColumnArray& MinCols, TColumnArray& MaxCols,
                                    int32_t RefWidth);
  void DistributeWidth(plat::TCanvas& Canvas, int32_t W, TColumnArray& MinCols, TColumnArray& MaxCols);
  void FitColumnsToWidth(const TColumnArray& MaxCols, const TColumnArray& MinCols, int32_t W);
  // Chooses ColumnWidths for a table with Avail pixels of room.
  void ChooseColumnWidths(plat::TCanvas& Canvas, int32_t Avail);
  // The percent columns take their shares of W as their minimum and maximum.
  void GiveColumnsTheirShares(int32_t W, TColumnArray& MinCols, TColumnArray& MaxCols) const;

  // Tables lay each cell out once. Set, they measure every cell first and
  // lay it out again at its place, the slower way the tests compare with.
  static inline bool LayOutCellsTwice = false;

 protected:
  int32_t DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                   int32_t& CharIndex) override;
  int32_t DoDraw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                 int32_t Y) override;
  void DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) override;
  void DoCopySelection() override;
  bool DoGetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                   TFormControlObj*& FormControl) override;
  bool DoGetImageAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY) override;
  int32_t DoPointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                         int32_t& CaretHeight, TCell*& Cell, bool& InText) override;
  int32_t DoFindText(int32_t From, std::string_view Text, bool MatchCase) override;
  bool DoIndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y) override;
  bool DoGetCharAt(int32_t Index, char& Ch, TSectionBase*& Section) override;
  void DoMoveDown(int32_t By) override;

 private:
  // Every real cell's measure, in passes of growing column span.
  template <typename Apply>
  void ForEachCellMeasure(plat::TCanvas& Canvas, Apply&& apply);
  // Lays every real cell out at its width, row by row as their text is
  // numbered, each at the top of its row as far as the rows above are
  // known; H receives the row heights.
  void LayCellsOut(plat::TCanvas& Canvas, int32_t Y, std::vector<int64_t>& H, int32_t& CharIndex);
  // The row heights from every cell measured at its width.
  void MeasureRowHeights(TTableLayoutRound& Round, plat::TCanvas& Canvas, std::vector<int64_t>& H);
  // Sets where the content of each cell of the row starting at Y stands;
  // the cells laid out already note the move there, else they are laid
  // out there with LayOutWith.
  void PlaceRowCells(TCellList& Row, plat::TCanvas* LayOutWith, int32_t Y, int32_t& CharIndex);
  void SetSpanWidths(TCellList& Row);
  int32_t DrawBody(plat::TCanvas& Canvas, const plat::TRect& ClipRect, int32_t BX, int32_t BodyY);
  // The cell under (X, Y), Y from the body's top; null when none.
  TCellObj* CellAt(int32_t X, int32_t Y, int32_t& RowTop) const;
  // Where a point of the table goes, as last drawn (Y from the table's top):
  // the content of the caption or of the body cell under it, and how far
  // below the table's top that content starts; no cell when none is hit.
  struct TTableHit {
    TCell* Cell = nullptr;
    bool InCaption = false;
    int64_t Shift = 0;
    // Y from that content's top; a caption hit lies within the table already.
    int32_t LocalY(int32_t Y) const;
  };
  TTableHit HitAt(int32_t X, int32_t Y) const;
  // Hands the content of the caption and of each cell to Visit in the order
  // their characters are numbered, up to the first for which Visit returns
  // true; says whether one did.
  template <typename Visit>
  bool VisitInTextOrder(Visit&& visit);

  bool tooManyColumns_ = false;
};

}  // namespace hv
