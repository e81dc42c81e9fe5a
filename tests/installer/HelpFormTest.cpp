/*
 * Tests the help window Form4: its size, a help document path taken from the installer's program
 * folder, its button captions, hints and popup menu entries. The minimise-and-close test clicks
 * inside the modal callback, because ShowModal only returns once SB_Beenden has closed the window.
 */
#include "helpwindow/HelpForm.h"

#include "InstallerWindows.h"
#include "installer/MainForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

namespace installer_test {
namespace {

using help::Form4;

using HelpWindow = InstallerWindows;

TEST_F(HelpWindow, LayoutAndDocumentName) {
  EXPECT_EQ(Form4->ClientWidth(), 500);
  EXPECT_EQ(Form4->ClientHeight(), 495);
  EXPECT_EQ(Form4->HelpFile, inst::Form1->ProgramFolder() + "Hilfe.htm");
  EXPECT_EQ(Form4->SpeedButton6->Caption(), "      Inhalt       ");
  EXPECT_EQ(Form4->SB_Icon->Hint(), "Minimieren");
  EXPECT_EQ(Form4->SB_Beenden->Hint(), "Beenden");
  ASSERT_EQ(Form4->PopupMenu1->Items()->Count(), 2);
  EXPECT_EQ(Form4->PopupMenu1->Items()->Items(0)->Caption(), "Seitenanfang");
  EXPECT_EQ(Form4->PopupMenu1->Items()->Items(1)->Caption(), "Inhaltsangabe");
}

TEST_F(HelpWindow, MinimiseAndClose) {
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    Screenshot(Form4, "Install-help");
    driver_->Click(Form4->SB_Icon);
    EXPECT_TRUE(plat::Application->IsMinimized());
    driver_->Click(Form4->SB_Beenden);
  });
  Form4->ShowModal();
  EXPECT_FALSE(Form4->Visible());
  // Each of the two button clicks records one A_Click, in order.
  EXPECT_EQ(Sounds(), "A_Click A_Click");
}

}  // namespace
}  // namespace installer_test
