// Line layout of a text section: lines for the width the indent manager
// allows at each Y, floats placed beside or below the lines, clearing below
// floats, line heights from the fonts and objects on each line, alignment.
#include <algorithm>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/text/SectionMeasure.h"
#include "htmlview/util/Clamp.h"

namespace hv {
namespace {

bool IsPlaceholder(char c) { return c == kImageChar || c == kControlChar; }

// How often a line is fitted again beside a float that its own height
// reaches; past that it moves below the float.
constexpr int kLineFitTries = 4;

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

void TSection::MeasureLineHeights(Measure& M, int32_t Start, int32_t Count, LineRec& Line) {
  const char* t = Text();
  const int32_t end = Start + Count;
  Line.TextHeight = Line.MaxDescent = 0;
  const bool objectsOnly = std::all_of(t + Start, t + end, IsPlaceholder);
  if (!objectsOnly) M.RunHeights(Start, end, Line.TextHeight, Line.MaxDescent);
  const int64_t th = Line.TextHeight, descent = Line.MaxDescent;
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
    const TFormControlObj* control = FormControls.Items(i);
    if (control->CharIndex >= end) break;
    const plat::TWinControl* window = control->WindowControl();
    const int64_t h = window ? std::max(0, window->Height()) : 0;
    above = std::max(above, control->BaselineAligned ? h - (th - descent) : h - th);
  }
  Line.SpaceAbove = ClampToDocY(above);
  Line.SpaceBelow = ClampToDocY(below);
}

void TSection::AddEmptyLine(int32_t Start, int32_t Y, int32_t Height) {
  LineRec* line = Lines.NewLine();
  line->FirstChar = Start;
  line->LineTop = ClampToDocY(int64_t(Y) - TopY);
  line->TextHeight = Height;
  this->Height = AddY(this->Height, Height);
}

int32_t TSection::FitLine(Measure& M, int32_t Start, int32_t& Y, IndentManager& Indents, TLineRoom& Room,
                          LineRec& Heights) {
  const int32_t remaining = TextLength - Start;
  int32_t band = 1;  // the height of flow the line is fitted beside
  int tries = 0;
  while (true) {
    Room.Left = Indents.LeftIn(Y, AddY(Y, band));
    Room.Right = Indents.RightIn(Y, AddY(Y, band));
    const int32_t room = ClampToDocY(int64_t(Room.Right) - Room.Left);
    const int32_t fit = std::max(LineCharsThatFit(M, IsPreformatted() ? kUnwrappedWidth : room, Start, remaining), 1);
    bool done = false;
    const int32_t count = BreakLine(Start, remaining, fit, done);
    MeasureLineHeights(M, Start, count, Heights);
    const int32_t height = std::max(1, Heights.BandHeight());
    bool blocked = false;
    if (height > band) {
      // A line taller than the band may reach a float further down that
      // narrows the flow; the line is fitted again beside it.
      band = height;
      const bool narrower = Indents.LeftIn(Y, AddY(Y, band)) != Room.Left ||
                            Indents.RightIn(Y, AddY(Y, band)) != Room.Right;
      if (narrower && ++tries < kLineFitTries) continue;
      blocked = narrower;
    }
    Room.Width = RangeWidth(M, Start, count, true);
    // A line wider than its room reaches over a float beside it; it goes
    // down below that float instead, and may overflow only where no float
    // is beside it. Preformatted lines never wrap and stand beside the
    // floats on the left, overflowing as long as nothing stands on the right.
    if (!blocked && Room.Width > room)
      blocked = IsPreformatted() ? Room.Right < Indents.FlowRight
                                 : Indents.NextFloatBottom(Y, AddY(Y, band)) < kOpenIndentBottom;
    const int32_t next = blocked ? Indents.NextFloatBottom(Y, AddY(Y, band)) : kOpenIndentBottom;
    if (next >= kOpenIndentBottom || next <= Y) {
      if (blocked) {
        Room.Left = Indents.LeftIn(Y, AddY(Y, band));
        Room.Right = Indents.RightIn(Y, AddY(Y, band));
      }
      return count;
    }
    AddEmptyLine(Start, Y, next - Y);
    Y = next;
    band = 1;
    tries = 0;
  }
}

int32_t TSection::FinishLine(int32_t Start, int32_t Count, int32_t& Y, const TLineRoom& Room,
                             const LineRec& Heights) {
  LineRec* line = Lines.NewLine();
  *line = Heights;
  line->FirstChar = Start;
  line->CharCount = Count;
  line->LineTop = ClampToDocY(int64_t(Y) - TopY);
  for (int i = FormControls.IndexAtOrAfter(Start); i < FormControls.Count(); ++i) {
    TFormControlObj* control = FormControls.Items(i);
    if (control->CharIndex >= Start + Count) break;
    control->LineTop = Y;
  }
  const int64_t left = Room.Left, right = Room.Right, width = Room.Width;
  switch (Alignment) {
    case taLeftAlign: line->IndentX = ClampToDocY(left); break;
    case taCenterAlign: line->IndentX = ClampToDocY(std::max(left, (right + left - width) / 2)); break;
    // Like centring, a line wider than its flow starts at the left limit,
    // where it can still be reached.
    default: line->IndentX = ClampToDocY(std::max(left, right - width - 1)); break;
  }
  const int32_t band = line->BandHeight();
  Height = AddY(Height, band);
  Y = AddY(Y, band);
  return ClampToDocY(line->IndentX + width);
}

int32_t TSection::PlaceLeadingFloats(int32_t From, int32_t Y, IndentManager& Indents) {
  for (int i = Images.IndexAtOrAfter(From); i < Images.Count(); ++i) {
    TImageObj* image = Images.Items(i);
    if (image->CharIndex != From || !image->Floats()) break;
    Indents.AddImageFloat(Indents.FloatFitY(Y, *image), image);
    ++From;
  }
  return From;
}

void TSection::PlaceFloatsBelow(int32_t From, int32_t End, int32_t Y, IndentManager& Indents) {
  for (int i = Images.IndexAtOrAfter(From); i < Images.Count(); ++i) {
    TImageObj* image = Images.Items(i);
    if (image->CharIndex >= End) break;
    if (image->Floats()) Indents.AddImageFloat(Indents.FloatFitY(Y, *image), image);
  }
}

int32_t TSection::DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                           int32_t& CharIndex) {
  TopY = Y;
  FirstIndex = CharIndex;
  Height = 0;
  Lines.BeginLayout();
  Indents.SetListLevel(Y, ListLevel);
  if (const TMyFont* marker = MarkerFont(); ListKind == lkOrdered && marker && ListLevel > 0) {
    // The label stands left of the text, all of it inside the cell.
    plat::TFont kept;
    kept.Assign(&Canvas.Font());
    Canvas.Font().Assign(marker);
    const int64_t label = Canvas.TextWidth(OrderedMarkerText(NumberStyle(), ListNumber));
    Canvas.Font().Assign(&kept);
    Indents.WidenLevel(ClampPixels(label + kMarkerGap - (int64_t(Indents.LeftAt(Y)) - Indents.FlowLeft)));
  }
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
  m.PrepareLayout();
  int32_t y = Y;
  // The first line starts below the floats the break asked to clear.
  if (const int32_t clear = ClearSpace(y, Indents); clear > 0) {
    AddEmptyLine(0, y, clear);
    y = AddY(y, clear);
  }
  int32_t start = 0;
  int32_t placed = 0;  // the floats before this are placed
  while (start < TextLength) {
    // Floats before anything else on the line stand beside it, or as high
    // below as they fit; those after other content go below the line.
    const int32_t afterFloats = PlaceLeadingFloats(std::max(start, placed), y, Indents);
    TLineRoom room;
    LineRec heights;
    const int32_t count = FitLine(m, start, y, Indents, room, heights);
    // The view's horizontal range must reach the end of every line: an
    // unbreakable word or a deep list can run past the flow.
    MaxWidth = std::max(MaxWidth, FinishLine(start, count, y, room, heights));
    PlaceFloatsBelow(afterFloats, start + count, y, Indents);
    placed = std::max(afterFloats, start + count);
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
