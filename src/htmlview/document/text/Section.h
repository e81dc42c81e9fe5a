#pragma once
// The section that holds running text: a paragraph, a list item's line, the
// text of a table cell, a heading. Its text is one 8-bit buffer in which
// character 4 stands for an inline image and character 2 for a visible form
// control; font runs say which font and link apply from which character on.
// The section measures its text, breaks it into lines for the width the
// cell's indent manager allows, draws the lines with list markers and the
// selection, and answers hit tests by point and by character index.
//
// Text may be megabytes long: every walk over it moves forward through runs
// and objects found by halving, line fitting adds whole measured words from
// the line start, and lines are found by halving over their recorded tops,
// so layout, measuring and hit tests stay linear in the text and drawing
// touches only the lines inside the clip rectangle. The widths of the words
// are measured once and kept with the text, so a layout at a new width only
// breaks the lines again and places them.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "htmlview/document/FontRuns.h"
#include "htmlview/document/MyFont.h"
#include "htmlview/document/SectionBase.h"
#include "htmlview/document/TextAlign.h"
#include "htmlview/document/text/InlineObjects.h"
#include "htmlview/document/text/LineRec.h"
#include "htmlview/document/text/ListMarkers.h"
#include "htmlview/document/text/WordWidths.h"
#include "htmlview/reader/HtmlSymbols.h"

namespace hv {

class TAttributeList;

enum TClearMode : uint8_t { cmNone = 0, cmLeft = 1, cmRight = 2, cmAll = 3 };

// The most text one section takes; pieces past it are dropped.
constexpr int32_t kMaxSectionText = 64 * 1024 * 1024;
// Deepest list level a section stands at.
constexpr int32_t kMaxListLevel = 255;
// Preformatted text is laid out as if its flow were this wide, so it never wraps.
constexpr int32_t kUnwrappedWidth = 32000;

class TSection : public TSectionBase {
 public:
  // The first run takes Font with PendingStyle added, and Target's link.
  TSection(int32_t Level, const TMyFont& Font, const TUrlTarget* Target, TTextAlign AAlignment,
           plat::TFontStyles PendingStyle = 0);
  ~TSection() override;

  // --- content ---
  // Appends a piece of text, collapsing a blank at its start after a blank,
  // at the start of the section or after floating images only.
  virtual void AppendText(std::string_view Text);
  // An empty section gets one blank, so that an empty line keeps its height.
  TTextAlign EnsureNotEmpty();
  // CLEAR of a BR: which floats the first line moves below.
  void ReadClear(const TAttributeList& Attributes);
  void EnsureCapacity(int32_t N);
  // A new run for Font from the current end of the text (the last run is
  // reused when no text followed it); the link continues.
  void StartFontRun(const TSectionList& ADocument, const TMyFont& Font,
                    plat::TFontStyles PendingStyle = 0, TScriptShift PendingShift = ssNormal);
  // The same, then the link starts (Symbol attrHREF with Target) or ends.
  void StartLinkRun(THtmlSymbol Symbol, const TSectionList& ADocument, const TUrlTarget* Target,
                    const TMyFont& Font, plat::TFontStyles PendingStyle = 0,
                    TScriptShift PendingShift = ssNormal);
  // Appends an inline image at the current end; ownership moves to the section.
  TImageObj* InsertImage(std::unique_ptr<TImageObj> Image);
  // Places a visible form control at the end of the text; its form owns it.
  void InsertFormControl(TFormControlObj* Control);
  // Writes character 0 behind the text (the buffer keeps a spare byte).
  void Terminate();
  void FinishForCell() override { Terminate(); }

  const char* Text() const { return TextBuffer.get(); }
  std::string_view TextView() const { return {TextBuffer.get(), size_t(TextLength)}; }

  // --- measuring ---
  // Width of Count characters from Start; floating images take none.
  int32_t GetRunWidth(plat::TCanvas& Canvas, int32_t Start, int32_t Count, bool DropTrailingBlanks);
  // The longest prefix of the Count characters from Start that stays within Width.
  int32_t CharsThatFit(plat::TCanvas& Canvas, int32_t Width, int32_t Start, int32_t Count);
  void RefreshFonts() override;

  std::unique_ptr<char[]> TextBuffer;
  int32_t BufferCapacity = 0;
  TFontList FontRuns;  // never empty
  TImageObjList Images;
  TFormControlList FormControls;
  int32_t ListLevel = 0;
  int32_t ListIndent = 0;  // ListLevel × the list indent
  int32_t ListNumber = 0;
  TLineList Lines;
  TListKind ListKind = lkNone;
  TTextAlign Alignment = taLeftAlign;
  TClearMode ClearMode = cmNone;
  int32_t LineLeft = 0;  // left limit at the section's top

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

  // Whether the marker of an unordered item is left out, and the numbering
  // style of an ordered one (the list items answer).
  virtual bool PlainMarker() const { return false; }
  virtual char NumberStyle() const { return '1'; }
  // The font an ordered item's label is drawn in.
  virtual const TMyFont* MarkerFont() const { return nullptr; }
  // Preformatted text draws clipped to the cell and without script shifts.
  virtual bool IsPreformatted() const { return false; }
  // Appends without collapsing blanks (within the length limit).
  void AppendRaw(std::string_view Text);

  // Whether every character so far is a floating image.
  bool onlyFloats_ = true;

 private:
  class Measure;

  TFontObj* RunAt(int32_t P) const;
  int RunIndexAt(int32_t P) const;
  // Where the run holding P ends: the next run's start or the text's end.
  int32_t RunEnd(int32_t P) const;
  int32_t ObjectDistance(int32_t P) const;
  // Cuts the text into pieces and measures each in its run's font.
  // MeasureRunWords measures the pieces of one run again, once its font
  // was measured anew.
  void MeasureWords();
  void MeasureRunWords(int Run);
  // GetRunWidth with the measuring state of the caller, which walks the text forward.
  int32_t RangeWidth(Measure& M, int32_t Start, int32_t Count, bool DropTrailingBlanks);
  // The longest prefix of the Count characters from Start that stays within
  // Width, floats taking none.
  int32_t LineCharsThatFit(Measure& M, int32_t Width, int32_t Start, int32_t Count);
  int32_t BreakLine(int32_t Start, int32_t Remaining, int32_t Fit, bool& Done) const;
  // Where a line stands: the limits of the flow beside it and the width of
  // its content (trailing blanks left out).
  struct TLineRoom {
    int32_t Left = 0, Right = 0, Width = 0;
  };
  // The characters of the line from Start, fitted beside the floats along
  // all its height. Where its content does not fit beside a float, the line
  // moves down below that float: Y moves with it, an empty line fills the gap.
  int32_t FitLine(Measure& M, int32_t Start, int32_t& Y, IndentManager& Indents, TLineRoom& Room,
                  LineRec& Heights);
  // The text height, descent and the room above and below that the line of
  // Count characters from Start needs.
  void MeasureLineHeights(Measure& M, int32_t Start, int32_t Count, LineRec& Line);
  // A line without characters, Height high, at Y.
  void AddEmptyLine(int32_t Start, int32_t Y, int32_t Height);
  // Adds the line, aligned in its room, and moves Y below it; returns where
  // its content ends, from the cell's left side.
  int32_t FinishLine(int32_t Start, int32_t Count, int32_t& Y, const TLineRoom& Room, const LineRec& Heights);
  // Places the floats that stand at From before anything else, at Y or as
  // high below it as they fit; returns the position after them.
  int32_t PlaceLeadingFloats(int32_t From, int32_t Y, IndentManager& Indents);
  // Places the floats from From up to End below the line that ends at Y.
  void PlaceFloatsBelow(int32_t From, int32_t End, int32_t Y, IndentManager& Indents);
  int32_t ClearSpace(int32_t Y, IndentManager& Indents) const;
  void DrawMarker(plat::TCanvas& Canvas, const LineRec& Line, int32_t M, int32_t Y);
  void DrawLine(Measure& M, const plat::TRect& ClipRect, IndentManager& Indents, LineRec& Line,
                int32_t X, int32_t Y, int32_t SelFirst, int32_t SelEnd);
  void DrawFloats(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents);

  TWordWidths words_;
};

}  // namespace hv
