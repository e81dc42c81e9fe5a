#include "htmlview/document/text/PreFormated.h"

#include <algorithm>

#include "htmlview/document/IndentManager.h"

namespace hv {
namespace {

// The narrowest width a long preformatted line asks of a table column.
constexpr int32_t kPreMinWidth = 500;

}  // namespace

int32_t TPreFormated::DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                               int32_t& CharIndex) {
  // The lines never wrap; the width they reach beside a float counts, and
  // so do the blanks at their end.
  const int32_t height = TSection::DoLayout(Canvas, Y, Indents, MaxWidth, CharIndex);
  int32_t min = 0, max = 0;
  GetMinMaxWidth(Canvas, min, max);
  MaxWidth = std::max(MaxWidth, max);
  return height;
}

void TPreFormated::DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  const int64_t w = int64_t(GetRunWidth(Canvas, 0, TextLength, false)) + ListIndent;
  Max = int32_t(std::min<int64_t>(w, INT32_MAX));
  Min = std::min(kPreMinWidth, Max);
}

}  // namespace hv
