/*
 * Tests the installer's folder chooser window (Form2) through the InstallerWindows fixture,
 * driving its controls directly and reading back their captions. The central rule checked is how
 * the target path in Edit1 is built from the folder picked in the tree and the sub-folder typed in
 * Edit2. Further tests cover the free-space label, scrolling, the notice for an unreachable drive,
 * the OK sound and a start without drive C:. ShowModal blocks until the window closes, so every
 * modal test queues its answer with driver_->AnswerNextModal before it opens the window.
 */
#include "installer/FolderChooser.h"

#include <algorithm>
#include <cstdlib>

#include "InstallerWindows.h"
#include "controls/FolderTree.h"
#include "controls/Pathlab.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "installer/SizeText.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Locale.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"

namespace installer_test {
namespace {

using inst::Form2;

using FolderChooser = InstallerWindows;

// Shows the folder in the tree, then calls the form's left mouse-up handler directly, so the
// chooser takes the selection as the user's pick and updates Edit1 as after a click.
void Pick(const std::string& folder) {
  Form2->FolderTree1->ShowFolderPath(folder);
  Form2->FolderTree1MouseUp(Form2->FolderTree1, plat::mbLeft, 0, 0, 0);
}

TEST_F(FolderChooser, OpensAtDriveCWithTheGamesFolder) {
  EXPECT_EQ(Form2->ClientWidth(), 287);
  EXPECT_EQ(Form2->ClientHeight(), 454);
  EXPECT_EQ(Form2->FolderTree1->SelectedPath(), "C:\\");
  EXPECT_EQ(Form2->Edit2->Text(), "Kelvaro_4762");
  EXPECT_EQ(Form2->Edit1->Caption(), "C:\\Kelvaro_4762\\");
  EXPECT_EQ(Form2->Label5->Caption(), "4.800 kB");
}

// One row of the parameterized path test.
struct PathCase {
  const char* folder;   // picked in the tree
  const char* subFolder;
  const char* path;     // Edit1 afterwards
};

// gtest prints a failing parameter through this overload, as "C:\Spiele + Neu" rather than as raw
// bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.folder << " + " << c.subFolder; }

class ChooserPaths : public FolderChooser, public ::testing::WithParamInterface<PathCase> {};

// The folders must exist before the tree can show them. The pick comes before the typing, so Edit1
// reflects both.
TEST_P(ChooserPaths, BuildsTheFolderPlusSubFolder) {
  MakeFolder("Spiele/Abenteuer");
  Pick(GetParam().folder);
  Form2->Edit2->SetText(GetParam().subFolder);
  EXPECT_EQ(Form2->Edit1->Caption(), GetParam().path);
}

// Each value runs BuildsTheFolderPlusSubFolder once. Together they fix the joining rule: exactly
// one "\" between the parts and one at the end. For example, "C:\Spiele" with "Neu\" gives
// "C:\Spiele\Neu\", with no doubled separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooserPaths,
    ::testing::Values(PathCase{"C:\\Spiele", "Kelvaro_4762", "C:\\Spiele\\Kelvaro_4762\\"},
                      PathCase{"C:\\Spiele\\Abenteuer", "Neu", "C:\\Spiele\\Abenteuer\\Neu\\"},
                      // A drive root keeps its single "\".
                      PathCase{"C:\\", "Kelvaro_4762", "C:\\Kelvaro_4762\\"},
                      // Without a sub-folder the folder keeps one trailing "\".
                      PathCase{"C:\\Spiele", "", "C:\\Spiele\\"},
                      PathCase{"C:\\Spiele", "Neu\\", "C:\\Spiele\\Neu\\"},
                      // Two levels are taken as typed.
                      PathCase{"C:\\Spiele", "Eins\\Zwei", "C:\\Spiele\\Eins\\Zwei\\"}));

// DiskFree is sampled just before and just after the window is shown, so the label can be checked
// against the range the drive really had.
TEST_F(FolderChooser, ShowingItTellsTheTrueFreeSpace) {
  driver_->AnswerNextModal([&](plat::TCustomForm&) { driver_->Click(Form2->SB_Beenden); });
  const int64_t before = plat::DiskFree(3);
  Form2->ShowModal();
  const int64_t after = plat::DiskFree(3);
  ASSERT_GT(before, 0);
  // Other programs may write meanwhile: the text is one of the two counts' or between.
  std::string text = Form2->Label6->Caption();
  // A shorter caption cannot hold both a number and a unit, so parsing it would mean nothing.
  ASSERT_GT(text.size(), 3u);
  // The label uses the locale's decimal separator. It is turned into '.' so strtod can read it,
  // and the word after the last space sets the scale. Example: "12,5 MB" becomes 12.5 × 1048576 =
  // 13107200 bytes. Any unit other than MB or KB is taken as bytes.
  std::replace(text.begin(), text.end(), plat::DecimalSeparator(), '.');
  double shown = std::strtod(text.c_str(), nullptr);
  const std::string unit = text.substr(text.rfind(' ') + 1);
  shown *= unit == "MB" ? 1048576.0 : unit == "KB" ? 1024.0 : 1.0;
  const double lo = double(std::min(before, after)), hi = double(std::max(before, after));
  // One MiB of slack on each side allows for the rounding of the displayed figure.
  EXPECT_GE(shown, lo - 1048576.0) << Form2->Label6->Caption();
  EXPECT_LE(shown, hi + 1048576.0) << Form2->Label6->Caption();
  // The drive root stays the current folder.
  EXPECT_EQ(plat::GetCurrentDir(), "C:\\");
  Screenshot(Form2, "Install-chooser");
}

// The zero padding makes Ordner00…Ordner29 sort in number order, and thirty of them overflow the
// tree, so picking Ordner25 has to scroll.
TEST_F(FolderChooser, ALongFolderListScrollsAndKeepsThePickedFolderInView) {
  for (int i = 0; i < 30; ++i) MakeFolder("Ordner" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  Pick("C:\\Ordner25");
  ctl::TFolderTree* tree = Form2->FolderTree1;
  EXPECT_TRUE(tree->VertScrollBar()->Visible());
  EXPECT_GT(tree->TopRow(), 0);
  // Probes half a row above the bottom of the row area, to check that the scrolled list still
  // fills down to the bottom.
  EXPECT_NE(tree->NodeAt(30, tree->RowArea().bottom - tree->RowHeight() / 2), nullptr);
  EXPECT_EQ(Form2->Edit1->Caption(), "C:\\Ordner25\\Kelvaro_4762\\");
  // The screenshot is taken inside the callback, while the window is actually shown.
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    Screenshot(Form2, "Install-chooser-long-list");
    driver_->Click(Form2->SB_Beenden);
  });
  Form2->ShowModal();
}

// A drive that cannot be reached gives the notice each time, and the free-space text stays.
TEST_F(FolderChooser, InaccessibleDriveGivesTheNotice) {
  // The captions are set by hand first, so the test can check that a failed lookup leaves Label6
  // untouched.
  Form2->Label6->SetCaption("4.800 kB");
  Form2->Edit1->SetCaption("Q:\\Spiele\\");
  std::string notice;
  driver_->AnswerNextModal([&](plat::TCustomForm& f) {
    // The notice must be the message dialog Form3. Its four labels are joined with "|" so one
    // comparison checks them all.
    EXPECT_EQ(&f, inst::Form3);
    notice = inst::Form3->Label1->Caption() + "|" + inst::Form3->Label2->Caption() + "|" +
             inst::Form3->Label3->Caption() + "|" + inst::Form3->Label4->Caption();
    // Closing the dialog lets ShowFreeSpace return.
    driver_->Click(inst::Form3->SpeedButton1);
  });
  Form2->ShowFreeSpace();
  EXPECT_EQ(notice, "Auf das Laufwerk:|Q:\\|kann nicht zugegriffen werden.|Hinweis:");
  EXPECT_EQ(Form2->Label6->Caption(), "4.800 kB");
}

TEST_F(FolderChooser, OkPlaysTheClickAndCloses) {
  driver_->AnswerNextModal([&](plat::TCustomForm&) { driver_->Click(Form2->SB_Beenden); });
  Form2->ShowModal();
  EXPECT_FALSE(Form2->Visible());
  ASSERT_FALSE(audio_->Plays().empty());
  EXPECT_EQ(audio_->Plays().back().source, "A_Click");
  // The click sound is expected to play without blocking (sync false).
  EXPECT_FALSE(audio_->Plays().back().sync);
}

// Without drive C: the tree selects nothing; the path is still built on C:\,
// never on an empty folder ("\Kelvaro_4762\").
class ChooserWithoutDriveC : public InstallerWindows {
 protected:
  // The base SetUp builds Form2 while C: exists. The form is therefore deleted and created again
  // after the drive map is reduced to D: and Z:, so that it starts as it would on a machine
  // without C:.
  void SetUp() override {
    std::filesystem::create_directories(std::filesystem::temp_directory_path());
    InstallerWindows::SetUp();
    // Forget C: and build the chooser again, as at a start without it.
    delete inst::Form2;
    plat::SetDriveMap("D=" + drive_.string() + ";Z=/");
    plat::Application->CreateForm(inst::Form2);
  }
};

// The tree selects nothing, yet typing "Neu" still yields "C:\Neu\".
TEST_F(ChooserWithoutDriveC, EmptySelectionKeepsTheStartFolder) {
  EXPECT_EQ(Form2->FolderTree1->SelectedPath(), "");
  EXPECT_EQ(Form2->Edit1->Caption(), "C:\\Kelvaro_4762\\");
  Form2->Edit2->SetText("Neu");
  EXPECT_EQ(Form2->Edit1->Caption(), "C:\\Neu\\");
}

}  // namespace
}  // namespace installer_test
