#pragma once
// One line of preformatted text: every character is kept, blanks included,
// and the line never wraps; drawing clips it to the cell.
#include "htmlview/document/text/Section.h"

namespace hv {

class TPreFormated : public TSection {
 public:
  using TSection::TSection;

  void AppendText(std::string_view Text) override { AppendRaw(Text); }
  // An empty line keeps its height: it holds one blank once it is in a cell.
  void FinishForCell() override {
    EnsureNotEmpty();
    Terminate();
  }

 protected:
  int32_t DoLayout(plat::TCanvas& Canvas, int32_t Y, IndentManager& Indents, int32_t& MaxWidth,
                   int32_t& CharIndex) override;
  // Max is the whole line; Min stops at a width that a table column can give.
  void DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) override;
  bool IsPreformatted() const override { return true; }
};

}  // namespace hv
