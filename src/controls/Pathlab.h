#pragma once
// Shows a path that may be too long for its place: the middle folders give way to "..."
// on screen, while the program keeps working with the complete path.
#include <string>

#include "platform/ui/Label.h"

namespace ctl {

class TPathLabel : public plat::TLabel {
 public:
  // Takes the height of the owner form's text and stops sizing itself to its text.
  explicit TPathLabel(plat::TComponent* AOwner);

  // The full path, whatever is shown.
  const std::string& Caption() const { return fullCaption_; }
  void SetCaption(const std::string& v) { SetText(v); }
  // Stores the full path and shows it, shortened to the label's width when needed.
  void SetText(const std::string& v) override;
  // The text shown now.
  const std::string& DisplayText() const { return plat::TLabel::Caption(); }

 private:
  int TextWidth(const std::string& s) const;

  std::string fullCaption_;
};

}  // namespace ctl
