/*
 * Gives the paragraph and heading gaps a height scaled from the document's base font size, and
 * makes each of them write an empty line when the selection is copied.
 */
#include "htmlview/document/Spacers.h"

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/UrlTarget.h"
#include "platform/gfx/Types.h"

namespace hv {

int32_t DocumentFontSize(const TSectionBase& Section) {
  return Section.Document ? ClampPixels(Section.Document->FontSize) : 12;
}

void CopyLineBreak(const TSectionBase& Section) {
  if (Section.Document && Section.Document->CopyStream) WriteLine(*Section.Document->CopyStream, {}, 0);
}

void TParagraphSpace::DoCopySelection() { CopyLineBreak(*this); }

// MulDiv scales 14 by the font size over 12, so the gap is 14 pixels at the default size of 12 and
// 28 at a size of 24.
void TParagraphSpace::UpdateMetrics() { Height = plat::MulDiv(14, DocumentFontSize(*this), 12); }

void THeadingSpace::DoCopySelection() { CopyLineBreak(*this); }

void THeadingSpace::UpdateMetrics() {
  // Entry 0 is never read; levels outside 1 to 6 fall back to 8. For example, level 2 at font size
  // 18 gives MulDiv(16, 18, 12) = 24.
  static constexpr int32_t kGap[] = {8, 16, 12, 10, 8, 6, 4};  // by level, 0 for none
  int32_t n = HeadingLevel >= 1 && HeadingLevel <= 6 ? kGap[HeadingLevel] : 8;
  Height = plat::MulDiv(n, DocumentFontSize(*this), 12);
}

}  // namespace hv
