#pragma once
// Shows a path that may be too long for its place: the middle folders give way to "..."
// on screen, while the program keeps working with the complete path.
#include <memory>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Label.h"

namespace ctl {

class TPathLabel : public plat::TLabel {
 public:
  // Takes the height of the owner form's text and stops sizing itself to its text; an "&"
  // in a path is a character of a name, never an accelerator.
  explicit TPathLabel(plat::TComponent* AOwner);

  // Caption (as for every label) is the full path, whatever is shown. Setting it
  // shows it anew, shortened to the label's width when needed.
  void SetText(const std::string& v) override;
  // The text shown now.
  const std::string& DisplayText() const { return shown_; }

 protected:
  const std::string& ShownText() const override { return shown_; }
  void FontChanged() override;

 private:
  int TextWidth(const std::string& s) const;

  std::string shown_;
  // The canvas the path is measured on, with the label's font: made on the
  // first measurement and kept until the font changes.
  mutable std::unique_ptr<plat::TBitmap> measure_;
};

}  // namespace ctl
