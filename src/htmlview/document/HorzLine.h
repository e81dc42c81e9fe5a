#pragma once
// A horizontal rule: a bar across the flow at the rule's Y, engraved into the
// page or filled in a given colour. Its extent comes from the indent
// manager, so a rule beside a float is shortened by it.
#include <cstdint>

#include "htmlview/document/SectionBase.h"
#include "htmlview/document/TextAlign.h"
#include "platform/gfx/Color.h"

namespace hv {

class TAttributeList;

class THorzLine : public TSectionBase {
 public:
  // From the attributes of the rule's tag; none gives the default rule.
  explicit THorzLine(const TAttributeList* Attributes);

  void UpdateMetrics() override;

  int32_t RuleSize = 2;    // thickness, 1 to 20
  int32_t RuleWidth = -1;  // -1: the flow less a margin; else pixels or percent
  bool WidthInPercent = false;
  plat::TColor RuleColor = 0;
  TTextAlign RuleAlign = taCenterAlign;
  bool NoShade = false;
  bool HasColor = false;

 protected:
  void DoCopySelection() override;
  int32_t DoDraw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                 int32_t Y) override;
};

}  // namespace hv
