/*
 * Creates the installer's forms at startup and frees them in reverse order, detaching the quit
 * handler first so that it cannot reach a deleted Form1.
 */
#include "installer/Startup.h"

#include "helpwindow/HelpForm.h"
#include "installer/FolderChooser.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"

namespace inst {

void CreateInstallerForms(const std::string& archivePassword) {
  plat::Application->Title = "Install Kelvaro_4762";
  plat::Application->CreateForm(Form1, archivePassword);
  plat::Application->OnQuitRequest = [](plat::TObject* s) {
    if (Form1) Form1->QuitRequested(s);
  };
  plat::Application->CreateForm(Form2);
  plat::Application->CreateForm(Form3);
  // Form4 is created last because it needs Form1's ProgramFolder.
  plat::Application->CreateForm(help::Form4, Form1->ProgramFolder(), plat::HostProgramFolder());
}

void FreeInstallerForms() {
  plat::Application->OnQuitRequest = nullptr;
  delete help::Form4;
  help::Form4 = nullptr;
  delete Form3;
  Form3 = nullptr;
  delete Form2;
  Form2 = nullptr;
  delete Form1;
  Form1 = nullptr;
}

}  // namespace inst
