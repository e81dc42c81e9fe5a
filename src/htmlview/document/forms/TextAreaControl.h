#pragma once
// TEXTAREA: a memo filled with the lines the parser read; each line submits
// as an entry of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "htmlview/document/FormControlObj.h"

namespace plat {
class TMemo;
}

namespace hv {

class TTextAreaFormControlObj : public TFormControlObj {
 public:
  TTextAreaFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes);
  plat::TMemo* Memo() const;
  void AddLine(const std::string& Text) { InitialLines.push_back(Text); }
  void ResetValue() override;
  bool GetSubmitEntry(int Index, std::string& Entry) override;
  void SetSizeFromFont(plat::TCanvas& Canvas) override;

  std::vector<std::string> InitialLines;
  int32_t RowCount = 5;
  int32_t ColCount = 30;
};

}  // namespace hv
