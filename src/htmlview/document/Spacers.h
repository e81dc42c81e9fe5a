#pragma once
// The vertical gaps that paragraphs and headings leave in the flow; their
// height follows the document's base font size.
#include <cstdint>

#include "htmlview/document/SectionBase.h"

namespace hv {

class TParagraphSpace : public TSectionBase {
 public:
  void UpdateMetrics() override;

 protected:
  void DoCopySelection() override;
};

class THeadingSpace : public TSectionBase {
 public:
  explicit THeadingSpace(int32_t AHeadingLevel) : HeadingLevel(AHeadingLevel) {}
  void UpdateMetrics() override;

  int32_t HeadingLevel;  // 1 to 6; 0 without a digit

 protected:
  void DoCopySelection() override;
};

// The base font size of the section's document (12 without one).
int32_t DocumentFontSize(const TSectionBase& Section);
// Writes an empty line to the document's copy buffer, when there is one.
void CopyLineBreak(const TSectionBase& Section);

}  // namespace hv
