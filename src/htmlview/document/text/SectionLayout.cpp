// Line layout of a text section: lines for the width the indent manager
// allows at each Y, floats placed beside or below the lines, clearing below
// floats, line heights from the fonts and objects on each line, alignment.
#include <algorithm>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/text/SectionMeasure.h"

namespace hv {
namespace {

bool IsPlaceholder(char c) { return c == kImageChar || c == kControlChar; }

// Heights, positions and widths of the layout stay inside the document's Y range.
int32_t ClampToDocY(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kMaxDocY, kMaxDocY)); }

}  // namespace

int32_t TSection::ClearSpace(int32_t Y, IndentManager& Indents) const {
  if (ClearMode == cmNone) return 0;
  int32_t left = 0, right = 0;
  Indents.GetClearPositions(left, right);
  const int32_t belowLeft = std::max<int32_t>(0, ClampToDocY(int64_t(left) - Y - 1));
  const int32_t belowRight = std::max<int32_t>(0, ClampToDocY(int64_t(right) - Y - 1));
  switch (ClearMode) {
    case cmLeft: return belowLeft;
    case cmRight: return belowRight;
    default: return std::max(belowLeft, belowRight);
  }
}

int32_t TSection::LineCharsThatFit(Measure& M, int32_t Width, int32_t Start, int32_t Count,
                                   int32_t Y, IndentManager& Indents,
                                   std::vector<TImageObj*>& Deferred) {
  bool atLineStart = true;
  int64_t sum = 0;
  int32_t total = 0;
  while (true) {
    const int32_t i = Start + total;
    int32_t step = 1;
    bool text = false;
    TTextFit fit;
    int32_t l = 0;
    const TFontObj* run = nullptr;
    if (TImageObj* image = Images.ImageAt(i)) {
      if (!image->Floats()) {
        sum += image->BoxWidth;
        atLineStart = false;
      } else if (atLineStart && Indents.FloatFitY(Y, *image) == Y) {
        // Floats met before anything else on the line stand beside it.
        Indents.AddImageFloat(Y, image);
        sum += int64_t(image->BoxWidth) + image->SideSpace;
      } else {
        // One that does not fit beside the floats there goes below, like a
        // float met after other content; it is recorded only there.
        Deferred.push_back(image);
      }
      if (sum > Width) return total;
    } else if (const TFormControlObj* control = FormControls.ControlAt(i)) {
      sum += ControlWidth(*control);
      atLineStart = false;
      if (sum > Width) return total;
    } else {
      run = M.UseRunAt(i);
      l = std::min(ObjectDistance(i), M.RunEnd() - i);
      fit = M.Fit(i, l, ClampToDocY(Width - sum), run->OverhangPixels);
      step = fit.Count;
      text = true;
    }
    if (int64_t(total) + step >= Count) return Count;
    total += step;
    if (text) {
      if (fit.Count < l) return total;
      sum += int64_t(fit.Width) - run->OverhangPixels;
      atLineStart = false;
    }
  }
}

int32_t TSection::BreakLine(int32_t Start, int32_t Remaining, int32_t Fit, bool& Done) const {
  const char* t = Text();
  const int32_t end = Start + Remaining;
  // The rest of the text after P, over the blanks that follow.
  auto overBlanks = [&](int32_t P) {
    while (P < end && t[P] == ' ') ++P;
    Done = P >= end;
    return P - Start;
  };
  Done = false;
  if (Fit >= Remaining) {
    Done = true;
    return Remaining;
  }
  const int32_t c = Start + Fit - 1;  // the last character that fits
  if (t[c] == ' ') return overBlanks(c + 1);
  if (IsPlaceholder(t[c + 1])) return Fit;
  for (int32_t p = c; p > Start; --p)
    if (t[p] == ' ' || IsPlaceholder(t[p])) return p - Start + 1;
  // No break inside the width: the word is never split, the line overflows.
  int32_t p = c + 1;
  while (p < end && t[p] != ' ' && !IsPlaceholder(t[p])) ++p;
  return overBlanks(p);
}

int32_t TSection::FinishLine(Measure& M, int32_t Start, int32_t Count, int32_t& Y,
                             IndentManager& Indents) {
  LineRec* line = Lines.NewLine();
  const char* t = Text();
  const int32_t end = Start + Count;
  line->FirstChar = Start;
  line->CharCount = Count;
  line->LineTop = ClampToDocY(int64_t(Y) - TopY);

  const bool objectsOnly = std::all_of(t + Start, t + end, IsPlaceholder);
  if (!objectsOnly)
    for (int32_t p = Start; p < end; p = M.RunEnd()) {
      const TFontObj* run = M.RunAt(p);
      line->TextHeight = std::max(line->TextHeight, run->LineHeight);
      line->MaxDescent = std::max(line->MaxDescent, run->DescentPixels);
    }
  const int64_t th = line->TextHeight, descent = line->MaxDescent;
  int64_t above = 0, below = 0;
  for (int i = Images.IndexAtOrAfter(Start); i < Images.Count(); ++i) {
    const TImageObj* image = Images.Items(i);
    if (image->CharIndex >= end) break;
    const int64_t h = image->BoxHeight;
    switch (image->Alignment) {
      case iaTop: below = std::max(below, h - th); break;
      case iaMiddle: {
        const int64_t d = (h - th) / 2;
        below = std::max(below, d);
        above = std::max(above, h - th - d);
        break;
      }
      case iaBottom: above = std::max(above, h - (th - descent)); break;
      default: break;  // floats stand beside the lines
    }
  }
  for (int i = FormControls.IndexAtOrAfter(Start); i < FormControls.Count(); ++i) {
    TFormControlObj* control = FormControls.Items(i);
    if (control->CharIndex >= end) break;
    const plat::TWinControl* window = control->WindowControl();
    const int64_t h = window ? std::max(0, window->Height()) : 0;
    above = std::max(above, control->BaselineAligned ? h - (th - descent) : h - th);
    control->LineTop = Y;
  }
  line->SpaceAbove = ClampToDocY(above);
  line->SpaceBelow = ClampToDocY(below);

  const int64_t left = Indents.LeftAt(Y), right = Indents.RightAt(Y);
  const int64_t width = RangeWidth(M, Start, Count, true);
  switch (Alignment) {
    case taLeftAlign: line->IndentX = ClampToDocY(left); break;
    case taCenterAlign: line->IndentX = ClampToDocY(std::max(left, (right + left - width) / 2)); break;
    // Like centring, a line wider than its flow starts at the left limit,
    // where it can still be reached.
    default: line->IndentX = ClampToDocY(std::max(left, right - width - 1)); break;
  }
  const int32_t band = ClampToDocY(int64_t(line->SpaceAbove) + line->TextHeight + line->SpaceBelow);
  Height = AddY(Height, band);
  Y = AddY(Y, band);
  return ClampToDocY(line->IndentX + width);
}

int32_t TSection::DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                           int32_t& CharIndex) {
  TopY = Y;
  FirstIndex = CharIndex;
  Height = 0;
  Lines.BeginLayout();
  Indents.SetListLevel(Y, ListLevel);
  if (TextLength == 0) {
    Lines.EndLayout();
    Height = DrawnHeight = ClearSpace(Y, Indents);
    MaxWidth = 0;
    return Height;
  }
  LineLeft = Indents.LeftAt(Y);
  MaxWidth = Indents.FlowWidth;
  const int32_t avail = ClampToDocY(int64_t(Indents.RightAt(Y)) - Indents.LeftAt(Y));
  for (int i = 0; i < Images.Count(); ++i) {
    TImageObj* image = Images.Items(i);
    image->LoadAndMeasure(Document, Canvas, RunAt(image->CharIndex), avail);
    MaxWidth = std::max(MaxWidth, ClampToDocY(int64_t(image->BoxWidth) + ListIndent));
  }
  for (int i = 0; i < FormControls.Count(); ++i)
    if (const TFormControlObj& control = *FormControls.Items(i); control.WindowControl())
      MaxWidth = std::max(MaxWidth, ClampToDocY(int64_t(ControlWidth(control)) + ListIndent));

  Measure m(*this, Canvas);
  std::vector<TImageObj*> deferred;
  int32_t y = Y;
  if (const int32_t clear = ClearSpace(y, Indents); clear > 0) {
    // The first line starts below the floats the break asked to clear.
    Lines.NewLine()->TextHeight = clear;
    Height = AddY(Height, clear);
    y = AddY(y, clear);
  }
  int32_t start = 0;
  while (start < TextLength) {
    const int32_t remaining = TextLength - start;
    const int32_t width = IsPreformatted()
                              ? kUnwrappedWidth
                              : ClampToDocY(int64_t(Indents.RightAt(y)) - Indents.LeftAt(y));
    const int32_t fit =
        std::max(LineCharsThatFit(m, width, start, remaining, y, Indents, deferred), 1);
    bool done = false;
    const int32_t count = BreakLine(start, remaining, fit, done);
    // The view's horizontal range must reach the end of every line: an
    // unbreakable word or a deep list can run past the flow.
    MaxWidth = std::max(MaxWidth, FinishLine(m, start, count, y, Indents));
    // Deferred floats go below the line, and further down past the floats
    // they do not fit beside; none stands above one placed before it.
    int32_t floatY = y;
    for (TImageObj* image : deferred) {
      floatY = Indents.FloatFitY(floatY, *image);
      Indents.AddImageFloat(floatY, image);
    }
    deferred.clear();
    start += count;
  }
  for (int i = 0; i < Images.Count(); ++i)
    if (const TImageObj* image = Images.Items(i); image->Floats())
      MaxWidth = std::max(MaxWidth, ClampToDocY(int64_t(image->FloatLeft) + image->BoxWidth));
  Lines.EndLayout();
  CharIndex = FirstIndex + TextLength;
  // The next item's marker must not sit beside a float that stands out past
  // this item's indent.
  if (ListLevel > 0) Height = std::max(Height, ClampToDocY(int64_t(Indents.BelowLeftFloats()) - TopY));
  DrawnHeight = std::max(ClampToDocY(int64_t(Indents.FloatBottom()) - TopY), Height);
  return Height;
}

}  // namespace hv
