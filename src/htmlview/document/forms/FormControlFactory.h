#pragma once
// Which control an INPUT, SELECT or TEXTAREA tag makes, built from the tag's
// attributes for its form.
#include <memory>

#include "htmlview/reader/HtmlSymbols.h"

namespace hv {

class TAttributeList;
class TCell;
class TFormControlObj;
class ThtmlForm;

// Symbol is symINPUT, symSELECT or symTEXTAREA; Cell holds the section the
// control stands in. The form has not taken the control yet.
std::unique_ptr<TFormControlObj> MakeFormControl(THtmlSymbol Symbol, ThtmlForm& Form,
                                                 const TAttributeList& Attributes, TCell* Cell);

}  // namespace hv
