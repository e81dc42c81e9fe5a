#pragma once
// Measuring the text of one section: pieces of text within one run are
// measured or fitted with the character widths of the run's font; when the
// text is drawn, the canvas also takes the font of the run at a position
// (only when it changes). Internal to the text section's files.
#include <algorithm>
#include <cstdint>

#include "htmlview/document/text/Section.h"
#include "htmlview/document/text/TextFit.h"
#include "platform/ui/WinControl.h"

namespace hv {

// The width a form control takes in its line: its window's, 0 without one.
inline int32_t ControlWidth(const TFormControlObj& Control) {
  const plat::TWinControl* window = Control.WindowControl();
  return window ? std::max(0, window->Width()) : 0;
}

class TSection::Measure {
 public:
  // Drawing puts each run's font on the canvas; measuring leaves the canvas alone.
  enum TPurpose : uint8_t { ForMeasuring, ForDrawing };
  Measure(TSection& Section, plat::TCanvas& Canvas, TPurpose Purpose = ForMeasuring)
      : section_(Section), canvas_(Canvas), drawing_(Purpose == ForDrawing) {
    if (!section_.words_.Measured()) section_.MeasureWords();
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  plat::TCanvas& Canvas() { return canvas_; }
  // Makes the run holding P the one measured in (and, when drawing, the
  // canvas font) and returns that run.
  TFontObj* UseRunAt(int32_t P);
  // The run holding P, for its heights alone: measuring moves on to it, and
  // the canvas font stays as it is.
  TFontObj* RunAt(int32_t P) {
    if (current_ && P >= runStart_ && P < runEnd_) return current_;
    return MoveToRun(P);
  }
  // Where that run ends: the next run's start or the end of the text.
  int32_t RunEnd() const { return runEnd_; }
  // Raises Height and Descent to the tallest line height and the deepest
  // descent among the runs that hold characters from Start to End.
  void RunHeights(int32_t Start, int32_t End, int32_t& Height, int32_t& Descent);
  // Text from Start in the current run's font (Count characters, none of
  // them objects), from the widths of the words measured before.
  int32_t Width(int32_t Start, int32_t Count);
  TTextFit Fit(int32_t Start, int32_t Count, int32_t Width, int32_t Overhang);
  // The canvas font was changed by someone else (an image drawn its text).
  void Forget() { onCanvas_ = nullptr; }

  // For a layout or a table's widths: brings the words of every run up to date with its font
  // and tells whether widths of text are plain sums of the measured words
  // across runs (no objects, no overhang, no negative advance). Then
  // PlainFit and PlainWidth walk the words of the whole text at once.
  void PrepareLayout();
  bool Plain() const { return plain_; }
  // How many of the Count characters from Start fit into Width.
  int32_t PlainFit(int32_t Start, int32_t Count, int32_t Width);
  // The width of the Count characters from Start.
  int64_t PlainWidth(int32_t Start, int32_t Count);

 private:
  TFontObj* MoveToRun(int32_t P);
  // The piece of the current run that holds P.
  int PieceAt(int32_t P);
  // The piece of any run that holds P, for the plain sums.
  int PlainPieceAt(int32_t P);
  // The width of the Count characters from Start, piece First holding
  // Start: whole pieces by their measured widths, a piece that either end
  // cuts by its characters in the widths that WidthsAt(P) gives for its
  // characters from P. Last receives the last piece looked at.
  template <typename TWidthsAt>
  int64_t PiecesWidth(int32_t Start, int32_t Count, int First, TWidthsAt WidthsAt, int& Last);

  TSection& section_;
  plat::TCanvas& canvas_;
  const bool drawing_;
  TFontObj* current_ = nullptr;   // the run Width and Fit measure in
  int runIndex_ = 0;
  int32_t runStart_ = 0, runEnd_ = 0;  // the characters it holds; text is walked forward,
                                       // so the next position mostly falls in it
  int piece_ = 0;                 // the piece last measured in
  int plainPiece_ = 0;            // the piece the plain sums last ended in
  int32_t fitStart_ = -1;         // where the last plain fit started, in piece fitStartPiece_
  int fitStartPiece_ = 0;
  bool plain_ = false;
  TFontObj* onCanvas_ = nullptr;  // the run whose font the canvas holds
};

}  // namespace hv
