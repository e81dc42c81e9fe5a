// The labels that show a path, a folder or a file name draw every character
// of it, "&" too: a folder typed as "Spiele & Spaß" is shown so in the chooser,
// on the start page, in the progress line and in the notice that names it.
#include <string>

#include "InstallerWindows.h"
#include "LabelPixels.h"
#include "controls/ClrPanel.h"
#include "controls/Pathlab.h"
#include "installer/FolderChooser.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"

namespace installer_test {
namespace {

using inst::Form1;
using inst::Form2;
using inst::Form3;

// Whether a label draws `text` character by character.
bool DrawsAsItIs(plat::TLabel* label, const std::string& text) {
  return PixelsOf(label) == LiteralPixels(label, text);
}

using NamesAsTyped = InstallerWindows;

const std::string kFolder = "Spiele & Spa\xDF";

TEST_F(NamesAsTyped, BothPathLabelsShowTheAmpersandOfAFolderName) {
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    Form2->Edit2->SetFocus();
    Form2->Edit2->SelectAll();
    driver_->Type(kFolder);
    driver_->Pump();
    EXPECT_EQ(Form2->Edit1->Caption(), "C:\\" + kFolder + "\\");
    EXPECT_TRUE(DrawsAsItIs(Form2->Edit1, Form2->Edit1->DisplayText())) << "the chooser's path";
    driver_->Click(Form2->SB_Beenden);
  });
  driver_->Click(Form1->SpeedButton1);
  ASSERT_EQ(Form1->PathLabel1->Caption(), "C:\\" + kFolder + "\\");
  EXPECT_TRUE(DrawsAsItIs(Form1->PathLabel1, Form1->PathLabel1->DisplayText())) << "the start page's path";
  // A path too long for the label keeps its "&" in the shortened form too.
  Form1->PathLabel1->SetCaption("C:\\Programme\\Spiele\\Abenteuer\\Sammlung\\" + kFolder + "\\Kelvaro_4762");
  ASSERT_NE(Form1->PathLabel1->DisplayText(), Form1->PathLabel1->Caption());
  EXPECT_TRUE(DrawsAsItIs(Form1->PathLabel1, Form1->PathLabel1->DisplayText()));
}

TEST_F(NamesAsTyped, TheProgressLineAndTheNoticeShowTheAmpersand) {
  Form1->ColorPanel2->SetVisible(false);
  Form1->ColorPanel4->SetVisible(true);
  const std::string line = "Entpacke Karten & Pl\xE4ne.dat nach ...\\" + kFolder + "\\";
  Form1->Label2->SetCaption(line);
  EXPECT_TRUE(DrawsAsItIs(Form1->Label2, line));

  bool shown = false;
  driver_->AnswerNextModal([&](plat::TCustomForm& f) {
    shown = &f == Form3;
    EXPECT_TRUE(DrawsAsItIs(Form3->Label2, Form3->Label2->Caption()));
    driver_->Click(Form3->SpeedButton1);
  });
  inst::ShowNotice("Konnte das Unterverzeichnis:", "C:\\" + kFolder + "\\", "nicht erstellen.");
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace installer_test
