#include "viewer/ViewerForm.h"

#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"

namespace viewer {

TForm1* Form1 = nullptr;

// The folder keeps the trailing "\" the document name is appended to; where
// it has no Windows path the window names the host folder instead.
TForm1::TForm1(plat::TComponent* AOwner)
    : help::TForm4(AOwner, plat::ProgramFolder(), plat::HostProgramFolder()) {
  SetName("Form1");
  SetCaption("Form1");
  SetLeft(200);
}

void CreateViewerForms(const char* title) {
  plat::Application->Title = title;
  plat::Application->CreateForm(Form1);
}

void FreeViewerForms() {
  delete Form1;
  Form1 = nullptr;
}

}  // namespace viewer
