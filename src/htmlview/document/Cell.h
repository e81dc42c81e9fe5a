#pragma once
// A cell: the sections of one rectangle of the page, laid out one below the
// other, with its own indent manager for list indents and floats. The page
// itself and every table cell and caption hold one. The cell owns its
// sections.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "htmlview/document/IndentManager.h"
#include "htmlview/document/SectionBase.h"
#include "htmlview/util/FreeList.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Color.h"

namespace hv {

class TSectionList;

class TCell : public TFreeList {
 public:
  explicit TCell(TSectionList* ADocument);
  ~TCell() override;

  TSectionBase* Items(int index) const { return ItemAs<TSectionBase>(index); }

  // Takes the section (nil is ignored) and binds it to the document.
  void AddSection(std::unique_ptr<TSectionBase> Section);
  void UpdateSectionFonts();

  // Lays the sections out from Y for Width; returns the cell's height,
  // floats hanging below the last section included.
  virtual int32_t Layout(plat::TCanvas& Canvas, int32_t Y, int32_t Width, int32_t& MaxWidth,
                         int32_t& CharIndex);
  virtual void GetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max);
  // A table lays each cell out once, before it knows where the cell's row
  // ends, and notes how much lower the cell belongs. The outermost table
  // then moves each of its cells down by the move noted for it and for the
  // cells around it, in one walk, so that what lies in nested tables moves
  // once rather than once for each level.
  void NoteMoveDown(int32_t By) { pendingMove_ = By; }
  // Moves the cell's layout down by By and the move noted for it, and the
  // cells of the tables in it with it.
  void SettleMoves(int32_t By);
  // Draws from (X, Y); returns the Y below the last section.
  virtual int32_t Draw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, int32_t DrawWidth, int32_t X,
                       int32_t Y);
  // Point queries; Y counts from the top of this cell.
  virtual bool GetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                         TFormControlObj*& FormControl);
  bool GetImageAt(int32_t X, int32_t Y, TImageObj*& Obj, int32_t& IX, int32_t& IY);
  int32_t PointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                       int32_t& CaretHeight, TCell*& Cell, bool& InText);
  bool IndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y);
  bool GetCharAt(int32_t Index, char& Ch, TSectionBase*& Obj);
  int32_t FindText(int32_t Start, std::string_view Text, bool MatchCase);
  void CopySelection();
  // The section whose band (from the cell's top) holds Y, with the band's
  // start and its index; nil below the last band.
  TSectionBase* SectionAtY(int32_t Y, int32_t& Top, int& Index) const;

  TSectionList* Document;  // the root refers to itself
  int32_t FontSize = 12;   // base font size; kept on the root
  int32_t TopY = 0;
  int32_t FirstIndex = 0;
  int32_t TextLength = 0;
  std::unique_ptr<IndentManager> Indents;
  bool HasBgColor = false;
  plat::TColor BgColor = 0;

 private:
  void LayoutSection(TSectionBase& Section, plat::TCanvas& Canvas, int32_t Y, int32_t& SectionMax,
                     int32_t& CharIndex, int32_t& Height);
  // Notes where the bands of the sections lie after a layout, so that drawing
  // goes straight to the sections in the clip rectangle instead of walking
  // past every section above and below it.
  void IndexBands();
  void ForgetBands();

  // From the cell's top: where each band starts, how far down the sections
  // up to it reach (their floats included), and where the last band ends.
  // Empty while unknown: after a change of the sections or their sizes that
  // no layout followed.
  std::vector<int32_t> bandTops_;
  std::vector<int32_t> bandReach_;
  int32_t bandEnd_ = 0;
  int32_t pendingMove_ = 0;
};

}  // namespace hv
