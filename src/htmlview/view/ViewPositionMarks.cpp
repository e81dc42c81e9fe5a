// The place on show as a position mark, a section and the offset into it,
// so that the same text is on show again after a new layout or a return
// through the history.
#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/util/Clamp.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/ScrollBar32.h"

namespace hv {

PositionMark THtmlView::GetPositionMark() const {
  const int32_t y = vScrollBar_->Pos32();
  int32_t top = 0;
  int index = -1;
  if (!sectionList_->SectionAtY(y, top, index)) return 0;
  return MakePositionMark(index, Clamp32(int64_t(y) - top));
}

void THtmlView::SetPositionMark(PositionMark Mark) {
  if (Mark < 0 || MarkSection(Mark) >= sectionList_->Count()) return;
  const int index = static_cast<int>(MarkSection(Mark));
  ScrollToY(AddY(sectionList_->GetSectionTop(index), MarkOffset(Mark)));
}

}  // namespace hv
