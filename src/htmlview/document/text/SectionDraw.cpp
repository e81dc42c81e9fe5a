// Drawing a laid-out text section: the lines inside the clip rectangle with
// their runs, images and form controls (those of a line past the clip's
// right side placed without being drawn), the list marker, the selection
// inverted, and the floating images.
#include <algorithm>

#include "htmlview/document/IndentManager.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/SectionMeasure.h"
#include "htmlview/util/Clamp.h"
#include "platform/gfx/Text.h"
#include "platform/ui/WinControl.h"

namespace hv {
namespace {

// Distances to a selection boundary are kept below this.
constexpr int32_t kMaxSelectionDistance = 32000;

// DrawLine cuts each drawn piece at Distance, so a piece is either all selected or all unselected.
struct TSelectionState {
  bool Selected = false;
  int32_t Distance = INT32_MAX;  // characters to the next boundary
};

// An empty or reversed range selects nothing and sets no boundary. With First 10 and End 20: I 4
// is unselected with distance 6, I 15 is selected with distance 5, and I 25 is unselected with
// INT32_MAX.
TSelectionState SelectionAt(int32_t I, int32_t First, int32_t End) {
  TSelectionState s;
  if (End <= First) return s;
  if (I >= First && I < End) {
    s.Selected = true;
    s.Distance = std::min(End - I, kMaxSelectionDistance);
  } else if (I < First) {
    s.Distance = std::min(First - I, kMaxSelectionDistance);
  }
  return s;
}

}  // namespace

// M is the line's left edge and Y the bottom of its text, both before scrolling. An ordered label
// ends kMarkerGap left of M, on the baseline at Y - MaxDescent. A bullet is a 5-pixel circle
// centred 8 pixels left of M, at half the text height.
void TSection::DrawMarker(plat::TCanvas& Canvas, const LineRec& Line, int32_t M, int32_t Y) {
  const int32_t scroll = Document ? Document->ScrollTop : 0;
  if (const TMyFont* marker = MarkerFont(); ListKind == lkOrdered && marker) {
    const std::string label = OrderedMarkerText(NumberStyle(), ListNumber);
    Canvas.Font().Assign(marker);
    Canvas.Brush().SetStyle(plat::bsClear);
    const int32_t width = Canvas.TextWidth(label);
    plat::SetTextAlign(Canvas.Handle(), plat::TA_BASELINE | plat::TA_LEFT);
    Canvas.TextOut(Clamp32(int64_t(M) - kMarkerGap - width), Clamp32(int64_t(Y) - Line.MaxDescent - scroll),
                   label);
  } else if (ListKind == lkUnordered && !PlainMarker()) {
    const int32_t cx = Clamp32(int64_t(M) - 8);
    const int32_t cy = Clamp32(int64_t(Y) - Line.TextHeight / 2 - scroll);
    const plat::TColor background = Document ? Document->BackgroundColor : plat::clWindow;
    const plat::TColor text = Document ? Document->FontColor : plat::clBlack;
    if (IsBulletLightBackground(background)) {
      const plat::TColor color = BulletColor(ListLevel) | plat::clPaletteRelative;
      Canvas.Pen().SetColor(color);
      Canvas.Brush().SetColor(color);
      Canvas.Brush().SetStyle(plat::bsSolid);
    } else {
      Canvas.Pen().SetColor(text);
      Canvas.Brush().SetStyle(plat::bsClear);
    }
    Canvas.Ellipse(cx - 2, cy - 2, cx + 3, cy + 3);
    // Both bullet branches end with the brush solid in the background colour and the pen in the
    // text colour.
    Canvas.Brush().SetColor(background);
    Canvas.Brush().SetStyle(plat::bsSolid);
    Canvas.Pen().SetColor(text);
  }
}

void TSection::DrawLine(Measure& M, const plat::TRect& ClipRect, IndentManager& Indents,
                        LineRec& Line, int32_t X, int32_t Y, int32_t SelFirst, int32_t SelEnd) {
  plat::TCanvas& canvas = M.Canvas();
  const int32_t scroll = Document ? Document->ScrollTop : 0;
  const plat::TColor background = Document ? Document->BackgroundColor : plat::clWindow;
  // x0 is 64-bit, so adding widths along a very long line cannot overflow; each use is clamped to
  // 32 bits.
  int64_t x0 = int64_t(X) + Line.IndentX;
  Line.DrawnX = Clamp32(x0);
  const int32_t end = Line.EndChar();
  int32_t i = Line.FirstChar;
  while (i < end) {
    // Past the clip rectangle's right side nothing of the line shows. The
    // objects there still go where they now stand, or a window control and
    // a picture's hit box would stay where an earlier scroll left them.
    const bool past = x0 >= ClipRect.right;
    // Once past the clip, the loop goes on only while an image or control still lies before the
    // line's end.
    if (past && ObjectDistance(i) >= end - i) break;
    if (TImageObj* image = Images.ImageAt(i)) {
      if (!image->Floats()) {
        const int32_t top = Y - Line.TextHeight, base = Y - Line.MaxDescent;
        if (past) {
          image->PlaceImage(Clamp32(x0), top, base, RunAt(i));
        } else {
          image->DrawImage(canvas, Clamp32(x0), top, base, RunAt(i));
          // Drawing an image may have changed the canvas, so the measuring state forgets what it
          // last set there.
          M.Forget();
        }
        x0 += image->BoxWidth;
      }
      ++i;
      continue;
    }
    if (TFormControlObj* control = FormControls.ControlAt(i)) {
      // Only controls with a window are moved. Their bottom sits at the line's text bottom, or on
      // the baseline when BaselineAligned is set.
      if (plat::TWinControl* window = control->WindowControl()) {
        const int64_t bottom =
            int64_t(Y) - scroll - (control->BaselineAligned ? Line.MaxDescent : 0);
        control->PlaceAt(Clamp32(x0), Clamp32(bottom - window->Height()));
        x0 += window->Width();
      }
      ++i;
      continue;
    }
    if (past) {
      const TFontObj* run = M.RunAt(i);
      // Unseen text only advances x0, one stretch at a time, each ending at the next object, the
      // run's end or the line's end.
      const int32_t n = std::min({ObjectDistance(i), M.RunEnd() - i, end - i});
      x0 += int64_t(M.Width(i, n)) - run->OverhangPixels;
      i += n;
      continue;
    }
    const TFontObj* run = M.UseRunAt(i);
    const TSelectionState sel = SelectionAt(i, SelFirst, SelEnd);
    // Bounding n by the selection distance gives selected and unselected text separate pieces with
    // their own colours.
    int32_t n = std::min({ObjectDistance(i), M.RunEnd() - i, end - i, sel.Distance});
    // Only what reaches into the clip rectangle is drawn: one character past
    // its right side is enough.
    const TTextFit visible =
        M.Fit(i, n, Clamp32(int64_t(ClipRect.right) - x0), run->OverhangPixels);
    // If 100 characters remain but only 40 reach the clip's right side, 41 are drawn.
    if (visible.Count < n) n = visible.Count + 1;
    const int32_t width = M.Width(i, n);
    const plat::TColor textColor = run->RunFont().Color();
    if (sel.Selected) {
      canvas.Brush().SetStyle(plat::bsSolid);
      canvas.Brush().SetColor(textColor);
      canvas.Font().SetColor(background);
    } else {
      canvas.Brush().SetStyle(plat::bsClear);
    }
    // Text starts half the run's overhang to the left. The next piece then starts a full overhang
    // before this piece's measured width ends.
    const int32_t tx = Clamp32(x0 - run->OverhangPixels / 2);
    // Images drawn before may have set another alignment.
    plat::SetTextAlign(canvas.Handle(), plat::TA_BASELINE | plat::TA_LEFT);
    if (IsPreformatted()) {
      const plat::TRect clip = plat::Rect(
          X, Clamp32(int64_t(Y) - Line.TextHeight - Line.SpaceAbove - scroll),
          Clamp32(int64_t(X) + Indents.TextClipWidth), Clamp32(int64_t(Y) - scroll));
      canvas.TextExtent({});  // the canvas's font, colours and mode into the context
      plat::ExtTextOut(canvas.Handle(), tx, Clamp32(int64_t(Y) - Line.MaxDescent - scroll),
                       plat::ETO_CLIPPED, &clip, Text() + i, plat::UINT(n), nullptr);
    } else {
      int32_t shift = 0;
      // Subscript moves down by half the descent plus one pixel. Superscript moves up by a third
      // of the line height, 6 pixels for a height of 18.
      if (run->ScriptShift == ssSubscript) shift = run->DescentPixels / 2 + 1;
      if (run->ScriptShift == ssSuperscript) shift = -(run->LineHeight / 3);
      canvas.TextOut(tx, Clamp32(int64_t(Y) - Line.MaxDescent + shift - scroll),
                     std::string_view(Text() + i, size_t(n)));
    }
    if (sel.Selected) M.Forget();  // the font colour was changed
    x0 += int64_t(width) - run->OverhangPixels;
    i += n;
  }
}

// A float's left comes from the flow's left plus FloatLeft. Floats lying wholly above or below the
// clip are skipped.
void TSection::DrawFloats(plat::TCanvas& Canvas, const plat::TRect& ClipRect,
                          IndentManager& Indents) {
  const int32_t scroll = Document ? Document->ScrollTop : 0;
  for (int i = 0; i < Images.Count(); ++i) {
    TImageObj* image = Images.Items(i);
    if (!image->Floats()) continue;
    const int64_t top = int64_t(image->FloatTop) - scroll;
    if (top + image->BoxHeight < ClipRect.top || top >= ClipRect.bottom) continue;
    image->DrawImage(Canvas, Clamp32(int64_t(Indents.FlowLeft) + image->FloatLeft),
                     image->FloatTop, Clamp32(int64_t(image->FloatTop) + image->BoxHeight),
                     RunAt(image->CharIndex));
  }
}

int32_t TSection::DoDraw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                         int32_t Y) {
  // The section's bottom is returned whether or not anything was drawn, so the caller can go on to
  // the next section.
  const int32_t result = Clamp32(int64_t(Y) + Height);
  const int64_t scroll = Document ? Document->ScrollTop : 0;
  const int64_t top = int64_t(Y) - scroll;
  if (top + DrawnHeight < ClipRect.top || top >= ClipRect.bottom || Lines.Count() == 0)
    return result;
  const int64_t selStart = Document ? Document->SelStart : 0, selEnd = Document ? Document->SelEnd : 0;
  // The selection is made relative to this section and clamped to -1 .. TextLength+1. A selection
  // starting at 50 in a section starting at 100 gives -1, which makes every character from 0 count
  // as inside.
  const int32_t selFirst = int32_t(std::clamp<int64_t>(selStart - FirstIndex, -1, TextLength + 1));
  const int32_t selLast = int32_t(std::clamp<int64_t>(selEnd - FirstIndex, -1, TextLength + 1));

  DrawFloats(Canvas, ClipRect, Indents);
  Measure m(*this, Canvas, Measure::ForDrawing);
  // The first line whose band reaches into the clip rectangle.
  int first = Lines.LineAtY(Clamp32(std::max<int64_t>(0, ClipRect.top - top)));
  if (first < 0) return result;
  for (int i = first; i < Lines.Count(); ++i) {
    LineRec& line = *Lines.Items(i);
    const int64_t lineTop = int64_t(Y) + line.LineTop;
    if (lineTop - scroll >= ClipRect.bottom) break;
    // textBottom is passed to DrawLine as Y; the text's baseline is MaxDescent above it.
    const int32_t textBottom = Clamp32(lineTop + line.SpaceAbove + line.TextHeight);
    // Only the first line carries the marker, placed at LineLeft from the section's X. Setting the
    // marker font means the measuring state must forget the canvas.
    if (i == 0) {
      DrawMarker(Canvas, line, Clamp32(int64_t(LineLeft) + X), textBottom);
      m.Forget();
    }
    DrawLine(m, ClipRect, Indents, line, X, textBottom, selFirst, selLast);
  }
  return result;
}

}  // namespace hv
