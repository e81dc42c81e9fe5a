#include "htmlview/document/text/PreFormated.h"

#include <algorithm>

#include "htmlview/document/IndentManager.h"

namespace hv {
namespace {

// The narrowest width a long preformatted line asks of a table column.
constexpr int32_t kPreMinWidth = 500;

// The flow width of the manager for one layout, given back however it ends.
class TFlowWidthScope {
 public:
  TFlowWidthScope(IndentManager& Indents, int32_t Width) : indents_(Indents), saved_(Indents.FlowWidth) {
    Indents.FlowWidth = Width;
  }
  ~TFlowWidthScope() { indents_.FlowWidth = saved_; }
  TFlowWidthScope(const TFlowWidthScope&) = delete;
  TFlowWidthScope& operator=(const TFlowWidthScope&) = delete;

 private:
  IndentManager& indents_;
  int32_t saved_;
};

}  // namespace

int32_t TPreFormated::DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                               int32_t& CharIndex) {
  int32_t height = 0;
  {
    TFlowWidthScope flow(Indents, kUnwrappedWidth);
    height = TSection::DoLayout(Canvas, Y, Indents, MaxWidth, CharIndex);
  }
  int32_t min = 0;
  GetMinMaxWidth(Canvas, min, MaxWidth);
  return height;
}

void TPreFormated::DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  const int64_t w = int64_t(GetRunWidth(Canvas, 0, TextLength, false)) + ListIndent;
  Max = int32_t(std::min<int64_t>(w, INT32_MAX));
  Min = std::min(kPreMinWidth, Max);
}

}  // namespace hv
