// Widths of stretches of a text section, the characters that fit a width,
// and the narrowest and widest width the section can use.
#include <algorithm>

#include "htmlview/document/text/SectionMeasure.h"

namespace hv {

int32_t TSection::GetRunWidth(plat::TCanvas& Canvas, int32_t Start, int32_t Count,
                              bool DropTrailingBlanks) {
  Measure m(*this, Canvas);
  return RangeWidth(m, Start, Count, DropTrailingBlanks);
}

int32_t TSection::RangeWidth(Measure& M, int32_t Start, int32_t Count, bool DropTrailingBlanks) {
  Start = std::clamp(Start, 0, TextLength);
  Count = std::clamp(Count, 0, TextLength - Start);
  if (DropTrailingBlanks)
    while (Count > 1 && TextBuffer[size_t(Start + Count - 1)] == ' ') --Count;
  int64_t sum = 0;
  int32_t i = Start;
  const int32_t end = Start + Count;
  while (i < end) {
    if (const TImageObj* image = Images.ImageAt(i)) {
      if (!image->Floats()) sum += image->BoxWidth;
      ++i;
    } else if (const TFormControlObj* control = FormControls.ControlAt(i)) {
      sum += ControlWidth(*control);
      ++i;
    } else {
      const TFontObj* run = M.UseRunAt(i);
      const int32_t n = std::min({ObjectDistance(i), M.RunEnd() - i, end - i});
      sum += int64_t(M.Width(i, n)) - run->OverhangPixels;
      i += n;
    }
  }
  return Clamp32(sum);
}

int32_t TSection::CharsThatFit(plat::TCanvas& Canvas, int32_t Width, int32_t Start, int32_t Count) {
  Start = std::clamp(Start, 0, TextLength);
  Count = std::clamp(Count, 0, TextLength - Start);
  Measure m(*this, Canvas);
  int64_t sum = 0;
  int32_t total = 0;
  while (total < Count) {
    const int32_t i = Start + total;
    if (const TImageObj* image = Images.ImageAt(i)) {
      if (!image->Floats()) sum += image->BoxWidth;
      if (Width < sum) return total;
      ++total;
    } else if (const TFormControlObj* control = FormControls.ControlAt(i)) {
      sum += ControlWidth(*control);
      if (Width < sum) return total;
      ++total;
    } else {
      const TFontObj* run = m.UseRunAt(i);
      const int32_t l = std::min({ObjectDistance(i), m.RunEnd() - i, Count - total});
      const TTextFit fit = m.Fit(i, l, Clamp32(Width - sum), run->OverhangPixels);
      total += fit.Count;
      if (fit.Count < l) return total;
      sum += int64_t(fit.Width) - run->OverhangPixels;
    }
  }
  return Count;
}

void TSection::DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  Min = 0;
  Max = 0;
  if (!TextBuffer || TextLength == 0) return;
  int64_t floats = 0, widest = 0;
  for (int i = 0; i < Images.Count(); ++i) {
    TImageObj* image = Images.Items(i);
    image->LoadAndMeasure(Document, Canvas, RunAt(image->CharIndex), 0);
    if (image->WidthIsPercent) continue;
    if (image->Floats())
      floats += int64_t(image->BoxWidth) + image->SideSpace;
    else
      widest = std::max<int64_t>(widest, image->BoxWidth);
  }
  Measure m(*this, Canvas);
  Max = Clamp32(floats + RangeWidth(m, 0, TextLength, false) + ListIndent);

  // The widest word: words end at blanks, images and the text's end; a
  // control belongs to the word it touches.
  Terminate();
  const char* text = Text();
  int32_t i = 0;
  while (i < TextLength) {
    while (i < TextLength && (text[i] == ' ' || text[i] == kImageChar)) ++i;
    const int32_t start = i;
    while (i < TextLength && text[i] != ' ' && text[i] != kImageChar) ++i;
    if (i > start) widest = std::max<int64_t>(widest, RangeWidth(m, start, i - start, false));
  }
  Min = Clamp32(widest + floats + ListIndent);
}

}  // namespace hv
