#pragma once
// A FORM of the document: its METHOD, ACTION, TARGET and ENCTYPE and the
// controls that belong to it, in document order. It keeps radio buttons of
// one name exclusive, resets its controls, and on submission gathers the
// controls' name=value entries for the document's submit handler. Entries
// are plain text as the controls build them: nothing is encoded or sorted.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Object.h"
#include "platform/ui/UiTypes.h"

namespace plat {
class TObject;
}

namespace hv {

class TAttributeList;
class TFormControlObj;
class TRadioButtonFormControlObj;
class TSectionList;

// The METHOD kept is at most this long, as written.
inline constexpr size_t kMaxMethodLength = 4;

class ThtmlForm : public plat::TObject {
 public:
  // Takes METHOD, ACTION, TARGET and ENCTYPE from the attributes (nil: none).
  // The document keeps the form through AddForm.
  ThtmlForm(TSectionList& ADocument, const TAttributeList* Attributes);
  ~ThtmlForm() override;

  // A new form that the document owns.
  static ThtmlForm& AddForm(TSectionList& Document, const TAttributeList* Attributes);

  // Takes the control and registers it with the document.
  TFormControlObj* AddControl(std::unique_ptr<TFormControlObj> Control);
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TFormControlObj* Controls(int i) const { return controls_.at(size_t(i)).get(); }

  // Unchecks the other radio buttons of the same name (case ignored).
  void UncheckRadioGroup(const TFormControlObj& Radio);
  void ResetControls();
  // Key handler of the form's text fields: Enter in a one-line field of a
  // form that has no other visible control submits it.
  void EditKeyDown(plat::TObject* Sender, uint16_t& Key, plat::TShiftState Shift);
  // ButtonEntry is the pressed submit button's name=value, or empty.
  void SendFormData(const std::string& ButtonEntry);
  void SizeControls(plat::TCanvas& Canvas);

  TSectionList* Document;
  std::string MethodText = "Get";
  std::string ActionUrl;
  std::string TargetName;
  std::string EncodingType;
  int32_t VisibleControlCount = 0;

 private:
  std::vector<std::unique_ptr<TFormControlObj>> controls_;
  // Named radio buttons by lower-cased name, so a click walks its group only.
  std::unordered_map<std::string, std::vector<TRadioButtonFormControlObj*>> radioGroups_;
};

}  // namespace hv
