// The viewers' window from each kind of folder a program can lie in: it shows
// the Hilfe.htm beside the program, never the one of the working folder, and
// where the folder has no Windows path at all it says so and names it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "helpwindow/HelpForm.h"
#include "htmlview/view/HtmlView.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "support/Headless.h"

namespace viewer_test {
namespace {

namespace fs = std::filesystem;

void WriteHelp(const fs::path& folder, const std::string& title) {
  fs::create_directories(folder);
  std::ofstream(folder / "Hilfe.htm") << "<html><head><title>" << title << "</title></head><body><p>" << title
                                      << "</p></body></html>";
}

struct FolderKind {
  const char* name;
  std::string below;  // below the test's root; drive C: is "c"
  bool fullMap;       // every drive letter is taken
  bool reachable;     // the folder has a Windows path
};

void PrintTo(const FolderKind& k, std::ostream* os) { *os << k.name; }

class ViewerFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plat::StartHeadlessApplication(); }
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kelvaro_viewer_folders_" + std::to_string(getpid()));
    fs::create_directories(root_ / "c");
    before_ = fs::current_path();
  }
  void UseMap(bool full) {
    std::string map = "C=" + (root_ / "c").string();
    if (full)
      for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (letter != 'C') map += ";" + std::string(1, letter) + "=/nirgends/" + letter;
    plat::SetDriveMap(map);
    // A Hilfe.htm in the working folder, which is never the program's.
    WriteHelp(root_ / "c" / "Arbeit", "Arbeitsordner");
    plat::ChDir("C:\\Arbeit");
    ASSERT_EQ(plat::IOResult(), 0);
  }
  // The window as a viewer makes it: the program folder as a Windows path,
  // with the host folder for the case that it has none.
  void Open(const std::string& folder, const std::string& host) {
    plat::Application->CreateForm(window_, folder, host);
  }
  void TearDown() override {
    delete window_;
    plat::Application->OnActivate = nullptr;
    plat::Application->OnDeactivate = nullptr;
    fs::current_path(before_);
    plat::ResetDriveMap();
    fs::remove_all(root_);
  }
  fs::path root_, before_;
  help::TForm4* window_ = nullptr;
};

class ViewerFolders : public ViewerFolder, public ::testing::WithParamInterface<FolderKind> {};

TEST_P(ViewerFolders, ShowTheHelpBesideTheProgramOrSayWhyNot) {
  UseMap(GetParam().fullMap);
  const fs::path program = root_ / GetParam().below;
  WriteHelp(program, "Neben dem Programm");
  const plat::PathResult folder = plat::WindowsFolder(program.string());
  Open(folder.path, program.string());

  if (!GetParam().reachable) {
    EXPECT_FALSE(folder);
    EXPECT_TRUE(window_->FolderProblem->Visible());
    EXPECT_FALSE(window_->Hilfe->Visible());
    EXPECT_EQ(window_->Hilfe->PageTitle(), "");
    const std::string text = window_->FolderProblem->Caption();
    EXPECT_NE(text.find("Die Hilfe kann nicht gezeigt werden."), std::string::npos) << text;
    // The folder, with "?" for each letter the window cannot show, and the reason.
    EXPECT_NE(text.find("anderswo/?\xF3" "d?"), std::string::npos) << text;
    EXPECT_NE(text.find("alle Laufwerksbuchstaben sind vergeben"), std::string::npos) << text;
    return;
  }
  ASSERT_TRUE(folder) << program;
  EXPECT_EQ(window_->Hilfe->PageTitle(), "Neben dem Programm");
  EXPECT_EQ(plat::HostPath(window_->Hilfe->LoadedFileName()).path, (program / "Hilfe.htm").string());
  EXPECT_TRUE(window_->Hilfe->Visible());
  EXPECT_FALSE(window_->FolderProblem->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ViewerFolders,
    ::testing::Values(FolderKind{"OnADrive", "c/Spiele/Kelvaro_4762", false, true},
                      FolderKind{"LettersOutsideTheCodePage", "c/\xC5\x81\xC3\xB3" "d\xC5\xBA", false, true},
                      FolderKind{"QuestionMark", "c/wer?wo", false, true},
                      FolderKind{"Backslash", "c/links\\rechts", false, true},
                      FolderKind{"OutsideEveryDrive", "anderswo/Kelvaro_4762", false, true},
                      FolderKind{"OnADriveOfAFullMap", "c/Spiele", true, true},
                      FolderKind{"OutsideAFullMap", "anderswo/\xC5\x81\xC3\xB3" "d\xC5\xBA", true, false}),
    [](const ::testing::TestParamInfo<FolderKind>& info) { return std::string(info.param.name); });

// Without a folder of its own the window reads nothing, whatever lies in the
// working folder.
TEST_F(ViewerFolder, AnUnknownFolderReadsNothingFromTheWorkingFolder) {
  UseMap(false);
  Open("", "");
  EXPECT_EQ(window_->Hilfe->PageTitle(), "");
  EXPECT_TRUE(window_->FolderProblem->Visible());
  EXPECT_NE(window_->FolderProblem->Caption().find("Der Ordner des Programms ist nicht bekannt."), std::string::npos);
}

}  // namespace
}  // namespace viewer_test
