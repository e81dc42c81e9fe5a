#include "controls/Pathlab.h"

#include <utility>

#include "controls/PathShorten.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Form.h"

namespace ctl {

TPathLabel::TPathLabel(plat::TComponent* AOwner) : plat::TLabel(AOwner) {
  // Measured with the owner form's font; without a form the height stays as it was.
  if (auto* form = dynamic_cast<plat::TCustomForm*>(AOwner)) {
    try {
      plat::TBitmap scratch;
      scratch.Canvas().Font().Assign(form->Font());
      int h = scratch.Canvas().TextHeight("Aj|");
      if (h > 0) SetHeight(h);
    } catch (...) {
    }
  }
  SetAutoSize(false);
  // A folder's name may hold "&": every character of a path shows as it is.
  SetShowAccelChar(false);
}

int TPathLabel::TextWidth(const std::string& s) const {
  // The label's own font on a canvas of its own: the same widths as on the screen, also
  // for a label that has no parent yet.
  if (!measure_) {
    measure_ = std::make_unique<plat::TBitmap>();
    measure_->Canvas().Font().Assign(Font());
  }
  return measure_->Canvas().TextWidth(s);
}

void TPathLabel::FontChanged() {
  measure_.reset();
  plat::TLabel::FontChanged();
}

void TPathLabel::SetText(const std::string& v) {
  // Shortened for the width of now, also when the path is the one shown already.
  std::string shown = ShortenPath(v, Width(), [this](const std::string& s) { return TextWidth(s); });
  const bool changed = shown != shown_;
  shown_ = std::move(shown);
  if (v != Caption())
    plat::TLabel::SetText(v);
  else if (changed)
    TextChanged();
}

}  // namespace ctl
