// Install: the installer of Kelvaro_4762.
#include "installer/ArchivePassword.h"
#include "installer/Startup.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"

// Stores the command line, initialises the application, creates the installer forms with
// BuiltArchivePassword, then runs the application and returns 0.
int main(int argc, char** argv) {
  plat::SetCommandLine(argc, argv);
  plat::Application->Initialize();
  inst::CreateInstallerForms(inst::BuiltArchivePassword);
  plat::Application->Run();
  return 0;
}
