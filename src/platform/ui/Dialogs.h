#pragma once
// Message boxes and MessageDlg, drawn by us: an icon by type, the text, and a row
// of buttons named after their captions ("OK", "Cancel", "Yes", "No", ...).
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace plat {

class TMessageForm : public TForm {
 public:
  // Kind: 0 none, 1 error (stop), 2 question, 3 warning (exclamation), 4 information.
  TMessageForm(const std::string& text, const std::string& caption, int iconKind);
  // Adds a button; the first added is the default unless another is made default.
  void AddButton(const std::string& name, const std::string& caption, TModalResult result, bool isDefault, bool isCancel);
  // Places the text and the buttons.
  void Arrange();
  int IconKind() const { return iconKind_; }
  const std::string& MessageText() const { return message_; }

 protected:
  void Paint() override;

 private:
  std::string message_;
  int iconKind_;
  int buttonCount_ = 0;
};

}  // namespace plat
