// A text section moved down after its layout: its top, and what its layout
// placed in document Y (floating pictures and the lines of form controls);
// the lines themselves count from the section's top.
#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/text/Section.h"

namespace hv {

void TSection::DoMoveDown(int32_t By) {
  if (By == 0) return;
  TopY = AddY(TopY, By);
  // Only what lies in the text was placed; the lines cover all of it.
  for (int i = 0; i < Images.Count(); ++i)
    if (TImageObj* image = Images.Items(i); image->Floats() && image->CharIndex < TextLength)
      image->FloatTop = AddY(image->FloatTop, By);
  for (int i = 0; i < FormControls.Count(); ++i)
    if (TFormControlObj* control = FormControls.Items(i); control->CharIndex < TextLength)
      control->LineTop = AddY(control->LineTop, By);
}

}  // namespace hv
