/*
 * Picks the control class for a form tag and builds it from the form and the tag's attributes.
 * SELECT becomes a list box or a drop-down list, and TEXTAREA becomes a text area. INPUT is chosen
 * by its lower-cased TYPE, and any unknown or missing TYPE gives a text field. Only radio buttons
 * receive the cell, which they use later to choose their background colour. The control returned
 * still has to be handed to the form.
 */
#include "htmlview/document/forms/FormControlFactory.h"

#include "htmlview/document/forms/InputControls.h"
#include "htmlview/document/forms/ListControls.h"
#include "htmlview/document/forms/TextAreaControl.h"
#include "htmlview/reader/Attributes.h"
#include "platform/sys/Ansi.h"

namespace hv {

namespace {
// Only this many characters of TYPE are lower-cased and compared, so the text passed on never
// grows with the page's value.
constexpr size_t kMaxTypeLength = 20;
}

std::unique_ptr<TFormControlObj> MakeFormControl(THtmlSymbol Symbol, ThtmlForm& Form,
                                                 const TAttributeList& Attributes, TCell* Cell) {
  TAttribute* a = nullptr;
  if (Symbol == symSELECT) {
    // A list box comes from MULTIPLE or from a SIZE above 1; a SIZE of 1 or 0, or no SIZE, gives a
    // drop-down list.
    const bool list = Attributes.FindAttribute(attrMULTIPLE, a) ||
                      (Attributes.FindAttribute(attrSIZE, a) && a->Number > 1);
    if (list) return std::make_unique<TListBoxFormControlObj>(Form, &Attributes);
    return std::make_unique<TComboFormControlObj>(Form, &Attributes);
  }
  if (Symbol == symTEXTAREA) return std::make_unique<TTextAreaFormControlObj>(Form, &Attributes);
  std::string type;
  if (Attributes.FindAttribute(attrTYPE, a))
    type = plat::AnsiLowerCase(std::string_view(a->Text).substr(0, kMaxTypeLength));
  if (type == "submit" || type == "reset" || type == "button")
    return std::make_unique<TButtonFormControlObj>(Form, &Attributes, type);
  if (type == "radio") return std::make_unique<TRadioButtonFormControlObj>(Form, &Attributes, Cell);
  if (type == "checkbox") return std::make_unique<TCheckBoxFormControlObj>(Form, &Attributes);
  if (type == "hidden") return std::make_unique<THiddenFormControlObj>(Form, &Attributes);
  if (type == "image") return std::make_unique<TImageFormControlObj>(Form, &Attributes);
  // "text", "password" and every other kind are text fields.
  return std::make_unique<TEditFormControlObj>(Form, &Attributes, type);
}

}  // namespace hv
