// The viewers' start: title, main window, and the folder the document is taken from.
#include "viewer/ViewerForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/sys/Paths.h"
#include "platform/sys/Sound.h"
#include "platform/ui/Application.h"
#include "htmlview/view/HtmlView.h"
#include "platform/ui/SpeedButton.h"
#include "support/Headless.h"
#include "support/TestDriver.h"

namespace viewer_test {
namespace {

namespace fs = std::filesystem;
using viewer::Form1;

// Each test runs once per program title and builds the viewer's forms itself; the headless
// application is started once for the whole suite.
class ViewerStart : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { plat::StartHeadlessApplication(); }
  void SetUp() override {
    // Recording audio lets the Beenden test count the click sound, and the driver finds controls
    // by name and clicks them.
    audio_ = &plat::UseRecordingAudio();
    driver_ = std::make_unique<plat::TTestDriver>();
  }
  // Tests share one Application, so anything a test may leave on it is reset here: the forms, the
  // activation handlers, and the terminated flag that Beenden sets.
  void TearDown() override {
    viewer::FreeViewerForms();
    plat::Application->OnActivate = nullptr;
    plat::Application->OnDeactivate = nullptr;
    plat::Application->ClearTerminated();
    driver_.reset();
  }
  plat::RecordingAudio* audio_ = nullptr;
  std::unique_ptr<plat::TTestDriver> driver_;
};

TEST_P(ViewerStart, TheHelpWindowIsTheMainFormUnderTheProgramsTitle) {
  viewer::CreateViewerForms(GetParam());
  EXPECT_EQ(plat::Application->Title, GetParam());
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(plat::Application->MainForm(), Form1);
  EXPECT_EQ(Form1->Name(), "Form1");
  EXPECT_EQ(driver_->Find("Form1"), Form1);
  // The viewer window's client area is 500 x 495.
  EXPECT_EQ(Form1->ClientWidth(), 500);
  EXPECT_EQ(Form1->ClientHeight(), 495);
}

// Started through a shortcut with another working folder, the viewer still
// reads the document that lies beside the program.
TEST_P(ViewerStart, TakesTheDocumentFromItsOwnFolderWhateverTheWorkingFolder) {
  // The working folder is switched to an empty folder only while the forms are created. It is
  // restored before any ASSERT, because a failing ASSERT returns early and would leave the process
  // in a folder that has already been removed.
  const fs::path before = fs::current_path();
  const fs::path elsewhere = fs::temp_directory_path() / ("kelvaro_viewer_cwd_" + std::to_string(getpid()));
  fs::create_directories(elsewhere);
  fs::current_path(elsewhere);
  viewer::CreateViewerForms(GetParam());
  fs::current_path(before);
  fs::remove_all(elsewhere);

  ASSERT_NE(Form1, nullptr);
  // The expected folder is the running test binary's folder, taken from /proc/self/exe and turned
  // into a Windows path. ProgramFolder ends in a backslash, so HelpFile is that folder plus
  // "Hilfe.htm".
  const plat::PathResult binaryFolder = plat::WindowsPath(fs::canonical("/proc/self/exe").parent_path().string());
  ASSERT_TRUE(binaryFolder);
  EXPECT_EQ(Form1->ProgramFolder, plat::IncludeTrailingBackslash(binaryFolder.path));
  EXPECT_EQ(Form1->HelpFile, Form1->ProgramFolder + "Hilfe.htm");
}

TEST_P(ViewerStart, BeendenClosesTheWindowAndEndsTheProgram) {
  viewer::CreateViewerForms(GetParam());
  // The click is posted so that it runs inside the loop that Run starts. Run returns only once
  // Beenden has hidden the window and terminated the application.
  plat::Application->PostCall([&] { driver_->Click(Form1->SB_Beenden); });
  plat::Application->Run();
  EXPECT_FALSE(Form1->Visible());
  EXPECT_TRUE(plat::Application->Terminated());
  ASSERT_EQ(audio_->Plays().size(), 1u);
  EXPECT_EQ(audio_->Plays()[0].source, "A_Click");
  EXPECT_FALSE(audio_->Plays()[0].sync);
}

TEST_P(ViewerStart, TheDocumentViewHasTheKeyboardWhenTheWindowFirstShows) {
  viewer::CreateViewerForms(GetParam());
  plat::TWinControl* keys = nullptr;
  plat::Application->PostCall([&] {
    // The active control is read from inside the loop, after the window has first shown. Closing
    // Form1 then ends Run.
    if (plat::TCustomForm* f = plat::Application->ActiveForm()) keys = f->ActiveControl();
    Form1->Close();
  });
  plat::Application->Run();
  EXPECT_EQ(keys, static_cast<plat::TWinControl*>(Form1->Hilfe)) << "Page Down works before any click into the page";
}

// Every test runs under both titles.
INSTANTIATE_TEST_SUITE_P(Titles, ViewerStart, ::testing::Values("Spielanleitung", "Installationshilfe"));

}  // namespace
}  // namespace viewer_test
