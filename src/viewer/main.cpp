// The help viewers Spielanleitung and Installationshilfe: one source, built
// once per title (KELVARO_VIEWER_TITLE).
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "viewer/ViewerForm.h"

int main(int argc, char** argv) {
  plat::SetCommandLine(argc, argv);
  plat::Application->Initialize();
  viewer::CreateViewerForms(KELVARO_VIEWER_TITLE);
  plat::Application->Run();
  return 0;
}
