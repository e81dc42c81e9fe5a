#pragma once
// The common interface of everything stacked in a cell (text, tables, gaps,
// rules), so a cell never needs to know what kind of block it is handling;
// blocks override only what they can do.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Object.h"
#include "platform/gfx/Types.h"
#include "platform/sys/Exceptions.h"

namespace hv {

class IndentManager;
class TCell;
class TFormControlObj;
class TImageObj;
class TSectionList;
class TUrlTarget;

// A layout error of one section (a table with too many columns): the cell
// that lays the section out reports it once and keeps the rest of its flow.
class EProcessError : public plat::Exception {
  using plat::Exception::Exception;
};

class TSectionBase : public plat::TObject {
 public:
  TSectionBase() = default;
  TSectionBase(const TSectionBase&) = delete;
  TSectionBase& operator=(const TSectionBase&) = delete;

  // Binds the section to its document, then settles its metrics.
  void SetDocument(TSectionList* ADocument);
  // Called once by the cell that takes the section, before it binds it to
  // the document: the last chance to complete content the builder left open.
  virtual void FinishForCell() {}

  // Once a layout of the section has raised a layout error, it stays in
  // place with no height and is out of the flow: it is not laid out again,
  // shows nothing, measures nothing and answers no query, so whatever still
  // points into it stays valid. The calls below see to that for every kind.

  // Lays the section out at Y; returns the height it takes in the flow.
  // MaxWidth receives the width it needs; CharIndex advances past its text.
  // A layout error marks the section failed and goes on to the caller.
  int32_t Layout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth, int32_t& CharIndex);
  // Paints the section with its top at document Y; returns the Y below it.
  int32_t Draw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X, int32_t Y);
  void GetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max);
  // Writes the selected part of the section to the document's copy buffer.
  void CopySelection();
  // Y is relative to the section's top. A link found is a fresh object.
  bool GetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                 TFormControlObj*& FormControl);
  bool GetImageAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY);
  // Character index under the point, -1 when none.
  int32_t PointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                       int32_t& CaretHeight, TCell*& Cell, bool& InText);
  // Index of the first match at or after From, -1 when none.
  int32_t FindText(int32_t From, std::string_view Text, bool MatchCase);
  bool IndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y);
  bool GetCharAt(int32_t Index, char& Ch, TSectionBase*& Section);
  // Moves what the last layout placed By pixels down, as a layout that
  // much lower would have placed it (a table lays its cells out before it
  // knows where their rows end).
  void MoveDown(int32_t By);
  bool LayoutFailed() const { return layoutFailed_; }

  // After the document's default fonts changed.
  virtual void RefreshFonts();
  // Recomputes the sizes tied to the base font after it changed.
  virtual void UpdateMetrics();

  TSectionList* Document = nullptr;  // not owned
  int32_t Height = 0;       // space taken in the flow
  int32_t DrawnHeight = 0;  // down to the lowest pixel painted (floats included)
  int32_t TopY = 0;         // document Y of the top, from layout or drawing
  int32_t FirstIndex = 0;   // document-wide index of the first character
  int32_t TextLength = 0;   // characters held

 protected:
  // What each kind does for the calls above while its layout has not failed.
  virtual int32_t DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                           int32_t& CharIndex);
  virtual int32_t DoDraw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                         int32_t Y);
  virtual void DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max);
  virtual void DoCopySelection();
  virtual bool DoGetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                           TFormControlObj*& FormControl);
  virtual bool DoGetImageAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY);
  virtual int32_t DoPointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                                 int32_t& CaretHeight, TCell*& Cell, bool& InText);
  virtual int32_t DoFindText(int32_t From, std::string_view Text, bool MatchCase);
  virtual bool DoIndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y);
  virtual bool DoGetCharAt(int32_t Index, char& Ch, TSectionBase*& Section);
  // What the plain layout above places is its height alone; drawing
  // sets its top.
  virtual void DoMoveDown(int32_t By);

 private:
  bool layoutFailed_ = false;
};

}  // namespace hv
