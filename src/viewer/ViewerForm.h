#pragma once
// The viewers' only window: the help window as the main form, opened on the
// folder the program itself lies in (not the working folder), so that a
// shortcut started elsewhere still finds the document beside the program.
#include "helpwindow/HelpForm.h"

namespace viewer {

class TForm1 : public help::TForm4 {
 public:
  explicit TForm1(plat::TComponent* AOwner);
};

extern TForm1* Form1;

// Application title, then the window as the main form.
void CreateViewerForms(const char* title);
void FreeViewerForms();

}  // namespace viewer
