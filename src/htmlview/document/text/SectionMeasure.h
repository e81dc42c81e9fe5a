#pragma once
// Measuring the text of one section on a canvas: the canvas takes the font of
// the run at a position (only when it changes), and pieces of text within one
// run are measured or fitted. Internal to the text section's files.
#include <cstdint>

#include "htmlview/document/text/Section.h"
#include "htmlview/document/text/TextFit.h"

namespace hv {

class TSection::Measure {
 public:
  Measure(TSection& Section, plat::TCanvas& Canvas) : section_(Section), canvas_(Canvas) {}

  plat::TCanvas& Canvas() { return canvas_; }
  // Sets the canvas font to the run holding P and returns that run.
  TFontObj* UseRunAt(int32_t P);
  // Text from Start in the current run's font (Count characters, none of them objects).
  int32_t Width(int32_t Start, int32_t Count);
  TTextFit Fit(int32_t Start, int32_t Count, int32_t Width, int32_t Overhang);
  // The canvas font was changed by someone else (an image drawn its text).
  void Forget() { current_ = nullptr; }

 private:
  TSection& section_;
  plat::TCanvas& canvas_;
  TFontObj* current_ = nullptr;
};

}  // namespace hv
