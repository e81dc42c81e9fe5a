#pragma once
// A document root built in code for the tests: a host that records what the
// document asks of it, and section kinds that report their life and fail on
// demand.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "htmlview/document/Cell.h"
#include "htmlview/document/DocumentHost.h"
#include "htmlview/document/SectionList.h"

namespace hv::test {

class TRecordingHost : public TDocumentHost {
 public:
  plat::TObject* Viewer() override { return &viewer; }
  plat::TWinControl* PaintPanel() override { return panel; }
  void ControlFocused(TFormControlObj* Control) override { focused.push_back(Control); }
  void BackgroundColorChanged(TSectionList& Document) override { ++backgroundChanges; }
  std::string ResolvePath(std::string_view Name) override { return std::string(Name); }
  void ShowLayoutError(const std::string& Message) override { errors.push_back(Message); }

  plat::TObject viewer;
  plat::TWinControl* panel = nullptr;  // none unless a test gives one
  std::vector<TFormControlObj*> focused;
  std::vector<std::string> errors;
  int backgroundChanges = 0;
};

// Counts how often sections of the test kinds were freed.
inline int& FreedSections() {
  static int freed = 0;
  return freed;
}

// A block of fixed height and text length that can be told to fail.
class TTestSection : public TSectionBase {
 public:
  enum TFailure { None, LayoutError, OtherError, MeasureError, DrawError };
  TTestSection(int32_t AHeight, int32_t AText = 0, TFailure AFailure = None)
      : fixedHeight(AHeight), text(AText), failure(AFailure) {}
  ~TTestSection() override { ++FreedSections(); }

  int32_t DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                   int32_t& CharIndex) override {
    ++layouts;
    if (failure == LayoutError) throw EProcessError("Table has too many Columns");
    if (failure == OtherError) throw std::runtime_error("out of memory while measuring");
    FirstIndex = CharIndex;
    CharIndex += text;
    TextLength = text;
    TopY = Y;
    Height = fixedHeight;
    DrawnHeight = fixedHeight + hangBelow;
    MaxWidth = width;
    return Height;
  }
  int32_t DoDraw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                 int32_t Y) override {
    ++draws;
    if (failure == DrawError) throw std::runtime_error("drawing failed");
    return TSectionBase::DoDraw(Canvas, ClipRect, Indents, X, Y);
  }
  void DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) override {
    if (failure == MeasureError) throw EProcessError("Table has too many Columns");
    Min = width / 2;
    Max = width;
  }
  bool DoGetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                   TFormControlObj*& FormControl) override;
  int32_t DoPointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                         int32_t& CaretHeight, TCell*& Cell, bool& InText) override {
    CaretY = Y;
    return FirstIndex + Y;
  }
  void DoCopySelection() override {
    if (Document && Document->CopyStream) *Document->CopyStream += name;
  }

  int32_t fixedHeight, text;
  TFailure failure;
  int32_t width = 100, hangBelow = 0;
  int layouts = 0, draws = 0;
  std::string name, link;
};

// A block that holds a cell of its own and measures it while it is laid out,
// as a table measures its cells.
class TContainerSection : public TTestSection {
 public:
  explicit TContainerSection(TSectionList* Document) : TTestSection(50), inner(Document) {}
  int32_t DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                   int32_t& CharIndex) override {
    int32_t min = 0, max = 0;
    inner.GetMinMaxWidth(Canvas, min, max);
    int32_t innerMax = 0;
    inner.Layout(Canvas, Y, max, innerMax, CharIndex);
    return TTestSection::DoLayout(Canvas, Y, Indents, MaxWidth, CharIndex);
  }
  TCell inner;
};

}  // namespace hv::test
