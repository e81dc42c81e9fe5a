#include "htmlview/util/ViewDraw.h"

#include <cstdint>
#include <string>

#include "htmlview/util/ViewUtils.h"
#include "platform/gfx/Text.h"

namespace hv {

int GetTextWidth(plat::HDC DC, const char* Text, int Count) {
  if (Text == nullptr || Count <= 0) return 0;
  plat::TSize size;
  if (!plat::GetTextExtentPoint32(DC, Text, Count, &size)) return 0;
  return size.cx;
}

void DrawWrappedText(plat::TCanvas& Canvas, int Left, int Top, int Right, int Bottom,
                     std::string_view Text) {
  const int64_t lineHeight = Canvas.TextHeight("A");
  const int64_t width = int64_t(Right) - Left;
  plat::SetTextAlign(Canvas.Handle(), plat::TA_LEFT | plat::TA_TOP);
  const plat::TRect whole = plat::Rect(Left, Top, Right, Bottom);
  // Positions in 64 bits: a rectangle near the ends of the integer range must
  // not wrap the line test around.
  int64_t y = Top;
  auto fits = [&] { return y + lineHeight <= Bottom; };
  auto draw = [&](const std::string& line) {
    Canvas.TextRect(whole, Left, static_cast<int>(y), line);
    y += lineHeight;
  };

  // The text is walked through views, never copied, and a line's width is kept
  // as a running sum (our fonts' widths add up character by character), so a
  // long text costs time in proportion to its length.
  const int64_t blankWidth = Canvas.TextWidth(" ");
  std::string_view rest = Text;
  std::string line;
  int64_t lineWidth = 0;
  while (!rest.empty() && fits()) {
    rest = TrimBlanksView(rest);
    size_t blank = rest.find(' ');
    std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    const int64_t wordWidth = Canvas.TextWidth(word);
    if (lineWidth + wordWidth > width) {
      if (!line.empty()) draw(line);
      line.assign(word);
      lineWidth = 0;
    } else {
      line += word;
    }
    line += ' ';
    lineWidth += wordWidth + blankWidth;
  }
  if (!line.empty() && fits()) draw(line);
}

bool IsLightBackground(plat::TColor DocumentBackground) {
  if ((uint32_t(DocumentBackground) & 0xFFFFFFu) == 0xFFFFFFu) return true;
  return DocumentBackground == plat::clWindow &&
         (plat::GetSysColor(plat::COLOR_WINDOW) & 0xFFFFFFu) == 0xFFFFFFu;
}

void DrawBorder3D(plat::TColor DocumentBackground, plat::TCanvas& Canvas, int Left, int Top,
                  int Right, int Bottom, bool Raised) {
  const plat::TColor light = IsLightBackground(DocumentBackground) ? plat::clSilver
                                                                   : plat::clBtnHighlight;
  Canvas.Pen().SetColor(Raised ? light : plat::clBtnShadow);
  Canvas.MoveTo(Left, Bottom);
  Canvas.LineTo(Left, Top);
  Canvas.LineTo(Right, Top);
  Canvas.Pen().SetColor(Raised ? plat::clBtnShadow : light);
  Canvas.LineTo(Right, Bottom);
  Canvas.LineTo(Left, Bottom);
}

}  // namespace hv
