/*
 * Drives the installer's main window through its test fixture. The tests check its start state,
 * the progress and status pages, the shell folders read from the registry store, the two link
 * toggles, the path button with the folder chooser (including a shortened long path), and the
 * minimise, help and close buttons. Modal windows are answered by callbacks queued on the driver
 * before the click that opens them. Sounds are checked as the recorded string, where "!" marks a
 * click that played to its end.
 */
#include "installer/MainForm.h"

#include "InstallerWindows.h"
#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "controls/DcScroll.h"
#include "controls/FolderTree.h"
#include "controls/Pathlab.h"
#include "installer/FolderChooser.h"
#include "helpwindow/HelpForm.h"
#include "installer/MessageDialog.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace installer_test {
namespace {

using inst::Form1;

using MainWindow = InstallerWindows;

// Application keeps its forms in creation order, and the first one is the main form.
TEST_F(MainWindow, StartsWithTitleFormsAndStartPage) {
  EXPECT_EQ(plat::Application->Title, "Install Kelvaro_4762");
  const auto& forms = plat::Application->Forms();
  ASSERT_GE(forms.size(), 4u);
  EXPECT_EQ(forms[0], Form1);
  EXPECT_EQ(forms[1], inst::Form2);
  EXPECT_EQ(forms[2], inst::Form3);
  EXPECT_EQ(forms[3], help::Form4);
  EXPECT_EQ(plat::Application->MainForm(), Form1);

  EXPECT_EQ(Form1->ClientWidth(), 358);
  EXPECT_EQ(Form1->ClientHeight(), 364);
  EXPECT_EQ(Form1->BorderStyle(), plat::bsNone);
  EXPECT_TRUE(Form1->ColorPanel2->Visible());
  EXPECT_FALSE(Form1->ColorPanel4->Visible());
  EXPECT_FALSE(Form1->ColorPanel6->Visible());
  EXPECT_EQ(Form1->Splash->Width(), 350);
  EXPECT_EQ(Form1->Splash->Height(), 235);
  EXPECT_EQ(Form1->SB_Icon->Left(), 245);
  EXPECT_TRUE(Form1->SB_Beenden->Visible());
  EXPECT_TRUE(Form1->SB_Hilfe->Visible());

  EXPECT_EQ(Form1->PathLabel1->Caption(), "C:\\Programme\\Spiele\\Kelvaro_4762");
  EXPECT_TRUE(Form1->DesktopLinkWanted());
  EXPECT_TRUE(Form1->StartMenuLinkWanted());
  EXPECT_FALSE(Form1->HintsRead());
  EXPECT_FALSE(Form1->Cancelled());
  EXPECT_TRUE(Form1->TargetFolder().empty());
  // Both link options start wanted, so both images show the ticked picture.
  EXPECT_TRUE(ShowsPicture(Form1->Image2, *Form1->checktrue->Picture()->Bitmap()));
  EXPECT_TRUE(ShowsPicture(Form1->Image1, *Form1->checktrue->Picture()->Bitmap()));
  EXPECT_TRUE(ShowsPicture(Form1->Splash, *Form1->Splash->Picture()->Bitmap()));
  // The toggle test relies on this difference; with equal bitmaps ShowsPicture could not tell
  // ticked from unticked.
  EXPECT_FALSE(SamePicture(*Form1->checktrue->Picture()->Bitmap(),
                           *Form1->checkfalse->Picture()->Bitmap()));

  // The program folder is the program's own, with its trailing "\".
  EXPECT_EQ(Form1->ProgramFolder(), plat::ExtractFilePath(plat::ParamStr(0)));
  EXPECT_EQ(Form1->ProgramFolder().back(), '\\');
  EXPECT_EQ(Form1->ArchivePassword(), "secret");

  // The lists start with their header rows; the timers wait disabled.
  EXPECT_EQ(Form1->FolderList().RowCount(), 1);
  EXPECT_EQ(Form1->FolderList().Cells(0, 0), "Pfad");
  EXPECT_EQ(Form1->FolderList().Cells(1, 0), "vorhanden");
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 1);
  EXPECT_EQ(Form1->UnpackedFileList().Cells(0, 0), "Pfad");
  const unsigned intervals[5] = {1000, 2000, 1500, 2500, 2500};
  plat::TTimer* timers[5] = {Form1->Timer1, Form1->Timer2, Form1->Timer3, Form1->Timer4, Form1->Timer5};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(timers[i]->Enabled()) << i;
    EXPECT_EQ(timers[i]->Interval(), intervals[i]) << i;
  }
  Screenshot(Form1, "Install-main");
}

// The progress and status pages as the install procedure fills them.
TEST_F(MainWindow, ProgressAndStatusPagesHoldTheirControls) {
  // Switches from the start page to the progress page, as the install procedure does.
  Form1->ColorPanel2->SetVisible(false);
  Form1->ColorPanel4->SetVisible(true);
  Form1->Label2->SetCaption("Entpacke Kelvaro_4762.exe nach ...\\Kelvaro_4762\\");
  Form1->Label6->SetCaption("45%");
  Form1->Label7->SetCaption("von 1,500 MB");
  Form1->Label3->SetCaption("insgesamt: 50%");
  Form1->DcScroll1->SetPosition(50);
  Form1->PaintNow();
  // The thumb stands where half the track (257 - 24 wide) puts it, over the bar's colour.
  plat::Surface* screen = Form1->Surface()->GetSurface();
  const plat::TPoint bar = Form1->ScreenToClient(Form1->DcScroll1->ClientToScreen(plat::Point(0, 0)));
  plat::Surface* thumb = Form1->DcScroll1->Pic_Thumb()->GetSurface();
  // The track is 257 - 24 = 233 wide, and 50 percent of it is 233 / 2 = 116 after integer
  // division; column 12 of the thumb sits at 116 + 12.
  EXPECT_EQ(screen->PixelRGB(bar.x + 116 + 12, bar.y + 16), thumb->PixelRGB(12, 16));
  // Column 20 lies left of the thumb, which starts at 116, so the bar's own colour shows there.
  EXPECT_EQ(screen->PixelRGB(bar.x + 20, bar.y + 16), 0x0080C0u);
  EXPECT_EQ(screen->PixelRGB(bar.x + 116, bar.y + 31), 0x0080C0u);  // the key colour left out
  Screenshot(Form1, "Install-progress");

  Form1->ColorPanel4->SetVisible(false);
  Form1->ColorPanel6->SetVisible(true);
  Form1->Label8->SetCaption("Installation erfolgreich abgeschlossen.");
  Form1->Label4->SetCaption("Viel Spa\xDF beim Spielen von Kelvaro_4762.");
  Form1->SpeedButton4->SetVisible(true);
  Form1->SpeedButton6->SetVisible(true);
  Screenshot(Form1, "Install-status");
}

TEST_F(MainWindow, ShellFoldersComeFromTheRegistry) {
  // The store's defaults (the desktop and the applications menu), each with "\".
  EXPECT_EQ(Form1->PathLabel1_Desktop->Caption(), plat::DefaultDesktopFolder() + "\\");
  EXPECT_EQ(Form1->PathLabel1_Programme->Caption(), plat::DefaultProgramsFolder() + "\\");

  // Values of the store itself win; a second creation reads them.
  plat::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
  reg.WriteString("Desktop", "C:\\Schreibtisch");
  reg.WriteString("Programs", "C:\\Startmen\xFC\\Programme");
  // Running the create handler again makes the form reread the store, and a "\" is appended to
  // each value.
  Form1->FormCreate(Form1);
  EXPECT_EQ(Form1->PathLabel1_Desktop->Caption(), "C:\\Schreibtisch\\");
  EXPECT_EQ(Form1->PathLabel1_Programme->Caption(), "C:\\Startmen\xFC\\Programme\\");
}

TEST_F(MainWindow, TogglesSwitchTheirFlagsAndPictures) {
  plat::TBitmap& ticked = *Form1->checktrue->Picture()->Bitmap();
  plat::TBitmap& unticked = *Form1->checkfalse->Picture()->Bitmap();
  struct Toggle {
    plat::TLabel* label;
    plat::TImage* image;
    // A member-function pointer lets one loop check both toggles against their own flag.
    bool (inst::TForm1::*wanted)() const;
  } toggles[] = {{Form1->Label5, Form1->Image2, &inst::TForm1::DesktopLinkWanted},
                 {Form1->Label1, Form1->Image1, &inst::TForm1::StartMenuLinkWanted}};
  // Clicks apart by more than the double-click time, as a user toggles.
  auto click = [&](plat::TLabel* label) {
    driver_->Advance(1000);
    driver_->Click(label);
  };
  for (Toggle& t : toggles) {
    // Each click turns the flag and its picture over.
    for (bool wanted : {false, true, false, true}) {
      click(t.label);
      EXPECT_EQ((Form1->*t.wanted)(), wanted) << t.label->Name();
      EXPECT_TRUE(ShowsPicture(t.image, wanted ? ticked : unticked)) << t.label->Name();
    }
  }
  // The other toggle is left alone, and toggles make no sound.
  click(Form1->Label5);
  EXPECT_TRUE(Form1->StartMenuLinkWanted());
  EXPECT_TRUE(ShowsPicture(Form1->Image1, ticked));
  EXPECT_EQ(Sounds(), "");
}

TEST_F(MainWindow, PathButtonTakesThePathOfTheChooser) {
  MakeFolder("Spiele");
  // The callback runs while the chooser is modal, so it can select and type before closing it.
  driver_->AnswerNextModal([&](plat::TCustomForm& f) {
    ASSERT_EQ(&f, inst::Form2);
    inst::Form2->FolderTree1->ShowFolderPath("C:\\Spiele");
    // The mouse-up handler is called directly so the folder shown in the tree is taken as the
    // selection.
    inst::Form2->FolderTree1MouseUp(inst::Form2->FolderTree1, plat::mbLeft, 0, 0, 0);
    inst::Form2->Edit2->SetText("Neu");
    driver_->Click(inst::Form2->SB_Beenden);
  });
  driver_->Click(Form1->SpeedButton1);
  // A count of zero shows the queued answer was used, so the chooser really ran modally.
  EXPECT_EQ(driver_->PendingAnswers(), 0u);
  EXPECT_FALSE(inst::Form2->Visible());
  EXPECT_EQ(Form1->PathLabel1->Caption(), "C:\\Spiele\\Neu\\");
  EXPECT_EQ(Form1->PathLabel1->DisplayText(), "C:\\Spiele\\Neu\\");
  // The main window's click plays to its end; the chooser's OK does not wait.
  EXPECT_EQ(Sounds(), "A_Click! A_Click");
}

TEST_F(MainWindow, ChooserClosedUnchangedStillGivesItsPath) {
  driver_->AnswerNextModal([&](plat::TCustomForm&) { driver_->Click(inst::Form2->SB_Beenden); });
  driver_->Click(Form1->SpeedButton1);
  // Closed with no selection, the chooser hands back its own starting path, not the start page's
  // default.
  EXPECT_EQ(Form1->PathLabel1->Caption(), "C:\\Kelvaro_4762\\");
}

TEST_F(MainWindow, LongPathIsShownShortened) {
  const std::string deep = "Spiele\\Abenteuer\\Fantasie\\Sammlung\\Klassiker";
  MakeFolder("Spiele/Abenteuer/Fantasie/Sammlung/Klassiker");
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    inst::Form2->FolderTree1->ShowFolderPath("C:\\" + deep);
    inst::Form2->FolderTree1MouseUp(inst::Form2->FolderTree1, plat::mbLeft, 0, 0, 0);
    driver_->Click(inst::Form2->SB_Beenden);
  });
  driver_->Click(Form1->SpeedButton1);
  // The program's folder is appended to the chosen path.
  const std::string full = "C:\\" + deep + "\\Kelvaro_4762\\";
  EXPECT_EQ(Form1->PathLabel1->Caption(), full);
  const std::string shown = Form1->PathLabel1->DisplayText();
  // rfind at position 0 checks the prefix, i.e. the middle of the path was replaced by "...".
  EXPECT_EQ(shown.rfind("C:\\...\\", 0), 0u) << shown;
  EXPECT_LT(shown.size(), full.size());
  // The 14 characters are a backslash, the 12-character program folder name and the trailing
  // backslash.
  EXPECT_EQ(shown.substr(shown.size() - 14), "\\Kelvaro_4762\\");
  Screenshot(Form1, "Install-main-long-path");
}

TEST_F(MainWindow, MinimiseButton) {
  driver_->Click(Form1->SB_Icon);
  EXPECT_TRUE(plat::Application->IsMinimized());
  EXPECT_EQ(Sounds(), "A_Click!");
}

// "Hilfe" of the caption bar and "Hinweise lesen" of the status page, each on a fresh window.
struct HelpButton {
  const char* name;
  // A member pointer, because Form1 is created anew for each test and the button must be looked up
  // at run time.
  plat::TSpeedButton* inst::TForm1::*button;
};

// Gives gtest the button's name when it prints a parameter.
void PrintTo(const HelpButton& c, std::ostream* os) { *os << c.name; }

class HelpButtons : public InstallerWindows, public ::testing::WithParamInterface<HelpButton> {};

TEST_P(HelpButtons, OpenTheHelpWindowAndCountAsHintsRead) {
  plat::TSpeedButton* button = Form1->*GetParam().button;
  ASSERT_FALSE(Form1->HintsRead());
  bool shown = false;
  driver_->AnswerNextModal([&](plat::TCustomForm& f) {
    shown = &f == help::Form4;
    EXPECT_TRUE(help::Form4->Visible());
    driver_->Click(help::Form4->SB_Beenden);
  });
  // The status page's button starts hidden: the status page is shown in place of the start page
  // and the button made visible before clicking.
  if (!button->Visible()) {
    // "Hinweise lesen" of the status page.
    Form1->ColorPanel2->SetVisible(false);
    Form1->ColorPanel6->SetVisible(true);
    button->SetVisible(true);
    driver_->Pump();
  }
  driver_->Click(button);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Form1->HintsRead());
  EXPECT_FALSE(help::Form4->Visible());
  // The main window's click is synchronous, the help window's close click is not.
  EXPECT_EQ(Sounds(), "A_Click! A_Click");
}

// Names each instance after its button.
INSTANTIATE_TEST_SUITE_P(MainWindow, HelpButtons,
                         ::testing::Values(HelpButton{"SB_Hilfe", &inst::TForm1::SB_Hilfe},
                                           HelpButton{"SpeedButton6", &inst::TForm1::SpeedButton6}),
                         [](const ::testing::TestParamInfo<HelpButton>& info) { return std::string(info.param.name); });

TEST_F(MainWindow, CloseButtonEndsTheProgram) {
  // The death test runs the close in a child process, so termination cannot end the test binary;
  // the child exits 0 only if the application was terminated, the window hidden and the one
  // synchronous click was all that sounded.
  EXPECT_EXIT(
      {
        driver_->Click(Form1->SB_Beenden);
        std::exit(plat::Application->Terminated() && !Form1->Visible() && Sounds() == "A_Click!" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Only the help window, created last, follows the application's activation.
TEST_F(MainWindow, ActivationRecoloursTheHelpWindowsCaptionBar) {
  // The forms install this handler; calling it unset would fail, hence ASSERT.
  ASSERT_TRUE(plat::Application->OnDeactivate);
  plat::Application->OnDeactivate(plat::Application);
  // The help window's gradient takes the deactivated colours, while the main window's caption bar
  // keeps its own.
  EXPECT_EQ(help::Form4->CaptionBar_Label->Gradient()->EndColor(), static_cast<plat::TColor>(7237230));
  EXPECT_EQ(help::Form4->CaptionBar_Label->Gradient()->StartColor(), static_cast<plat::TColor>(16757781));
  EXPECT_EQ(Form1->CaptionBar_Label->Gradient()->EndColor(), static_cast<plat::TColor>(15375872));
  // Activation changes the help window's end colour again.
  plat::Application->OnActivate(plat::Application);
  EXPECT_EQ(help::Form4->CaptionBar_Label->Gradient()->EndColor(), static_cast<plat::TColor>(10907648));
}

}  // namespace
}  // namespace installer_test
