#pragma once
// SELECT: a list box (MULTIPLE, or more than one row) or a drop-down list,
// filled with the OPTIONs the parser hands over; a reset fills it again.
#include <cstdint>
#include <string>
#include <vector>

#include "htmlview/document/FormControlObj.h"

namespace plat {
class TComboBox;
class TListBox;
}  // namespace plat

namespace hv {

// One OPTION as the page gave it.
struct TOptionObj {
  std::string Text;
  std::string OptionValue;  // VALUE; empty when none
  bool InitiallySelected;   // SELECTED
};

class TListBoxFormControlObj : public TFormControlObj {
 public:
  TListBoxFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes);
  plat::TListBox* ListBox() const;
  void AddOption(const std::string& Text, const std::string& Value, bool Selected);
  void ResetValue() override;
  bool GetSubmitEntry(int Index, std::string& Entry) override;
  void SetSizeFromFont(plat::TCanvas& Canvas) override;

  int OptionCount() const { return static_cast<int>(options_.size()); }
  const TOptionObj& Option(int i) const { return options_.at(size_t(i)); }
  // Of the initially selected options the last, or the first option when
  // none is; -1 for an empty list.
  int InitialItem() const;

  int32_t VisibleRows = -1;  // SIZE; -1 until the first sizing when none was given
  int32_t WidestOption = 3;  // longest option text in characters

 protected:
  // The drop-down list builds on the options alone.
  struct TNoWindow {};
  TListBoxFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes, TNoWindow);
  // The value an option submits: its VALUE, or its text without one.
  std::string EntryFor(int Item) const;

  std::vector<TOptionObj> options_;
  int lastSelected_ = -1;
};

class TComboFormControlObj : public TListBoxFormControlObj {
 public:
  TComboFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes);
  plat::TComboBox* ComboBox() const;
  void ResetValue() override;
  bool GetSubmitEntry(int Index, std::string& Entry) override;
  void SetSizeFromFont(plat::TCanvas& Canvas) override;
};

}  // namespace hv
