/*
 * Builds a horizontal rule from its tag's attributes and draws it. The constructor keeps only
 * accepted values: a left or right alignment, a positive width in pixels or up to 100 percent, a
 * thickness from 1 to 20, a colour, and NOSHADE. UpdateMetrics sizes the rule's section from the
 * document font. DoDraw centres the bar vertically in that height and spans it between the indents
 * at its Y. A coloured rule is a filled rectangle; any other rule is an outline drawn with two pen
 * colours.
 */
#include "htmlview/document/HorzLine.h"

#include <algorithm>
#include <string>

#include "htmlview/document/ColorValue.h"
#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/ScopedDc.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/Spacers.h"
#include "htmlview/reader/Attributes.h"
#include "htmlview/util/ViewDraw.h"
#include "platform/sys/Ansi.h"

namespace hv {

namespace {

constexpr int32_t kMaxRuleSize = 20;
constexpr int32_t kRuleMargin = 10;  // kept free at each side of a rule without WIDTH

}  // namespace

THorzLine::THorzLine(const TAttributeList* Attributes) {
  if (!Attributes) return;
  for (int i = 0; i < Attributes->Count(); ++i) {
    const TAttribute& a = *Attributes->Items(i);
    switch (a.Symbol) {
      case attrALIGN: {
        // Only the first 10 characters are compared, lower-cased. Any other value, "center"
        // included, leaves the centred default.
        std::string v = plat::AnsiLowerCase(std::string_view(a.Text).substr(0, 10));
        if (v == "left") RuleAlign = taLeftAlign;
        else if (v == "right") RuleAlign = taRightAlign;
        break;
      }
      case attrWIDTH:
        if (a.Number > 0) {
          // A '%' anywhere makes the width a percentage. A number over 100 sets WidthInPercent but
          // leaves RuleWidth at -1, so DoDraw falls back to the width of the flow less the
          // margins.
          if (a.Text.find('%') != std::string::npos) {
            if (a.Number <= 100) RuleWidth = a.Number;
            WidthInPercent = true;
          } else {
            RuleWidth = ClampPixels(a.Number);
          }
        }
        break;
      case attrSIZE:
        if (a.Number >= 1 && a.Number <= kMaxRuleSize) RuleSize = a.Number;
        break;
      case attrCOLOR: {
        std::string text = a.Text;
        HasColor = ParseColorValue(text, RuleColor);
        break;
      }
      case attrNOSHADE:
        NoShade = true;
        break;
      default:
        break;
    }
  }
}

void THorzLine::DoCopySelection() { CopyLineBreak(*this); }

// Example: when DocumentFontSize gives 12 and the size is 2, Height = 20 + 2 - 2 = 20. At 24 it is
// 40 + 2 - 2 = 40.
void THorzLine::UpdateMetrics() { Height = plat::MulDiv(20, DocumentFontSize(*this), 12) + RuleSize - 2; }

int32_t THorzLine::DoDraw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                          int32_t Y) {
  int32_t below = TSectionBase::DoDraw(Canvas, ClipRect, Indents, X, Y);
  const int64_t scrollTop = Document ? Document->ScrollTop : 0;
  const int64_t top = int64_t(Y) - scrollTop;
  // Nothing is drawn when the rule's whole height lies outside the clip band in screen Y (Y less
  // ScrollTop). The section's own result is still returned.
  if (top + Height < ClipRect.top || top >= ClipRect.bottom) return below;

  // Example: Height 20 and RuleSize 2 give r = top + 9, so the bar runs from top + 9 to top + 11.
  const int64_t r = top + (Height - RuleSize) / 2;
  const int64_t left = Indents.LeftAt(Y), right = Indents.RightAt(Y);
  int64_t x1, x2;
  if (RuleWidth < 0) {
    x1 = left + kRuleMargin;
    x2 = right - kRuleMargin;
  } else {
    // Example: indents at 0 and 600 with WIDTH=50% give w = 300; centred, x1 = 150 and x2 = 450.
    const int64_t w = WidthInPercent ? plat::MulDiv(ClampCoord(right - left), RuleWidth, 100) : RuleWidth;
    x1 = RuleAlign == taLeftAlign ? left : RuleAlign == taRightAlign ? right - w : left + (right - left - w) / 2;
    x2 = x1 + w;
  }
  // Everything is computed in 64 bits and clamped only here, so extreme indents or widths cannot
  // overflow before they become device coordinates.
  const int X1 = ClampCoord(x1), X2 = ClampCoord(x2), R = ClampCoord(r), B = ClampCoord(r + RuleSize);

  TKeptPenAndBrush kept(Canvas);
  if (HasColor) {
    Canvas.Brush().SetStyle(plat::bsSolid);
    Canvas.Brush().SetColor(RuleColor | plat::clPaletteRelative);
    Canvas.FillRect(plat::Rect(X1, R, X2, B));
    return below;
  }
  // On a light page the right and bottom edges use silver instead of the button highlight colour.
  const bool light = Document && IsLightBackground(Document->BackgroundColor);
  Canvas.Pen().SetColor(NoShade ? plat::clBlack : plat::clBtnShadow);
  // The left and top edges are drawn in the shadow colour, then the right and bottom edges in a
  // lighter one, which gives the engraved look. NOSHADE draws all four in black.
  Canvas.MoveTo(X1, B);
  Canvas.LineTo(X1, R);
  Canvas.LineTo(X2, R);
  Canvas.Pen().SetColor(NoShade ? plat::clBlack : light ? plat::clSilver : plat::clBtnHighlight);
  Canvas.LineTo(X2, B);
  Canvas.LineTo(X1, B);
  return below;
}

}  // namespace hv
