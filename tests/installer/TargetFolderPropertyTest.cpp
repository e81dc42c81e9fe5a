// Whatever the user types as the new folder's name, the installer installs
// into exactly the folder that its path label shows, or refuses with a notice;
// no other file of the drive changes, and a cancel at any step gives the drive
// back as it was. The user's own files lie in the drive root and in the folder
// the name is typed under, named like the archive's files.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "UserFiles.h"
#include "controls/FolderTree.h"
#include "controls/Pathlab.h"
#include "installer/FolderChooser.h"
#include "installer/TargetFolder.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Edit.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using inst::Form1;
using inst::Form2;

struct Typed {
  std::string under;  // the folder picked in the tree
  std::string name;   // what is typed as the new folder's name
};

void PrintTo(const Typed& t, std::ostream* os) { *os << "\"" << t.under << "\" + \"" << t.name << "\""; }

std::vector<ztest::ZipBuildEntry> Entries() {
  return {{"Liesmich.txt", "Lies mich, neu."},
          {"Kelvaro_4762.exe", "neues Spiel " + Pattern(3000, 1)},
          {"Karten.dat", Pattern(100000, 2)},
          {"Musik.dat", Pattern(70000, 3)}};
}

class TargetFolders : public InstallRun, public ::testing::WithParamInterface<Typed> {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    inst::SetZipMessageSink([this](const std::string& m) { componentMessages_.push_back(m); });
    for (const char* folder : {"", "Spiele/"}) {
      Write(OnC(std::string(folder) + "Liesmich.txt"), std::string("meine Notizen in ") + folder);
      Write(OnC(std::string(folder) + "Musik.dat"), std::string("meine Musik in ") + folder);
    }
    const fs::path medium = root_ / "medium";
    Write(medium / "install.dat", ztest::BuildZip(Entries()).bytes);
    UseMedium(medium);
    // Every event of the library counts, so that a cancel can come at any of them.
    inst::TZipUnpacker* zip = Form1->ZipUnpacker1;
    auto handler = zip->OnProgress;
    zip->OnProgress = [this, handler](plat::TObject* s, inst::ProgressType t, const std::string& name, int size) {
      if (++events_ == cancelAt_) QueueClick(Form1->SpeedButton3);
      handler(s, t, name, size);
    };
  }
  void TearDown() override {
    fs::current_path(KELVARO_BINARY_DIR);
    InstallRun::TearDown();
  }

  // Picks the folder in the chooser, types the name and closes it with OK.
  void Choose(const Typed& t) {
    driver_->AnswerNextModal([&](plat::TCustomForm&) {
      Form2->FolderTree1->ShowFolderPath(t.under);
      Form2->FolderTree1MouseUp(Form2->FolderTree1, plat::mbLeft, 0, 0, 0);
      Form2->Edit2->SetText(t.name);
      driver_->Click(Form2->SB_Beenden);
    });
    driver_->Click(Form1->SpeedButton1);
  }

  // Start, and the cleanup's timers when a cancel or an error started it (a
  // finished installation's shortcut timers are left alone: they write
  // outside the target by design). True when a notice refused the folder.
  bool Install(int cancelAt) {
    events_ = 0;
    cancelAt_ = cancelAt;
    const std::size_t shown = Modals().size();
    ClickStart();
    if (!Installed()) Advance(3000);
    for (std::size_t i = shown; i < Modals().size(); ++i)
      if (Modals()[i].find("Hinweis:|") != std::string::npos) return true;
    return false;
  }

  bool Installed() const { return Form1->Label4->Caption() == "Datentransfer abgeschlossen."; }

  int events_ = 0;
  int cancelAt_ = 0;
  std::vector<std::string> componentMessages_;
};

// The drive as it should be after the archive went into the host folder
// `target` below the drive: its folders and its files added.
Tree WithArchiveIn(Tree drive, const fs::path& driveRoot, const fs::path& target) {
  fs::path folder;
  for (const fs::path& part : fs::relative(target, driveRoot)) {
    if (part == ".") continue;
    folder /= part;
    drive[folder.string()] = "/";
  }
  for (const auto& e : Entries()) drive[(fs::relative(target, driveRoot) / e.name).lexically_normal().string()] = e.data;
  return drive;
}

TEST_P(TargetFolders, InstallIntoTheFolderTheLabelShowsOrRefuse) {
  Choose(GetParam());
  const std::string shown = Form1->PathLabel1->Caption();
  EXPECT_EQ(inst::TargetFolderOf(shown), shown) << "the label shows the folder in its final form";
  const Tree before = Snapshot(drive_);

  // A cancel at one of the library's events, chosen by the case, on the fresh drive.
  std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(GetParam().under + GetParam().name)));
  const int cancelAt = std::uniform_int_distribution<int>(1, 9)(random);
  const bool refused = Install(cancelAt);
  EXPECT_EQ(Differences(Snapshot(drive_), before), "") << "cancel at event " << cancelAt;
  if (!refused) {
    EXPECT_GE(events_, cancelAt) << "the cancel came";
    EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
    ASSERT_EQ(Form1->SpeedButton5->Visible(), true);
    driver_->Click(Form1->SpeedButton5);
  }

  const bool refusedAgain = Install(0);
  EXPECT_EQ(Form1->PathLabel1->Caption(), shown);
  if (refused) {
    EXPECT_TRUE(refusedAgain) << "the same folder is refused again";
    EXPECT_FALSE(Installed());
    EXPECT_EQ(Differences(Snapshot(drive_), before), "");
    return;
  }
  ASSERT_TRUE(Installed()) << shown << "\n" << (Modals().empty() ? "" : Modals()[0]);
  const plat::PathResult host = plat::HostPath(shown);
  ASSERT_TRUE(host) << shown;
  EXPECT_EQ(Differences(Snapshot(drive_), WithArchiveIn(before, drive_, host.path)), "") << shown;
  EXPECT_TRUE(componentMessages_.empty()) << componentMessages_[0];
}

std::vector<Typed> OddNames() {
  std::vector<Typed> cases = {
      {"C:\\", " Kelvaro_4762"},
      {"C:\\Spiele", " Kelvaro_4762"},
      {"C:\\Spiele", "Kelvaro_4762 "},
      {"C:\\Spiele", "  Kelvaro_4762  "},
      {"C:\\Spiele", "Kelvaro_4762..."},
      {"C:\\Spiele", ".Kelvaro_4762"},
      {"C:\\Spiele", "."},
      {"C:\\Spiele", "..."},
      {"C:\\Spiele", ".."},
      {"C:\\Spiele", "..\\..\\.."},
      {"C:\\Spiele", "Neu\\..\\Anders"},
      {"C:\\Spiele", "Neu\\\\Kelvaro_4762"},
      {"C:\\Spiele", "Neu//Kelvaro_4762/"},
      {"C:\\Spiele", "\\Kelvaro_4762"},
      {"C:\\Spiele", "Neu\\ \\Kelvaro_4762"},
      {"C:\\Spiele", "Spiele & Spa\xDF"},
      {"C:\\Spiele", "\xC9t\xE9 \x80"},
      {"C:\\Spiele", "\x81\x8D\x8F"},  // bytes without a character in the code page
      {"C:\\Spiele", "?\xF3" "d?"},      // the letters outside the code page as a lossy conversion makes them
      {"C:\\Spiele", "a<b>c"},
      {"C:\\Spiele", "D:\\Kelvaro_4762"},
      {"C:\\Spiele", "Tab\tName"},
      {"C:\\Spiele", std::string(200, 'k')},
      {"C:\\Spiele", std::string(240, 'k')},
      {"C:\\Spiele", std::string(300, 'k')},
      {"C:\\Spiele", std::string(120, 'a') + "\\" + std::string(120, 'b')},
      {"C:\\Spiele", "Liesmich.txt"},
      {"C:\\Spiele", "liesmich.TXT\\Neu"},
      {"C:\\", "Musik.dat"},
  };
  // Random names from pieces that each have a rule of their own.
  const std::vector<std::string> pieces = {"a", "Z", "\xE9", "\xDF", "&", " ", ".", "..", "\\", "/", "?",
                                           "\x81", "~", "-", "_", "\xC4", "\t", "Kelvaro", "  ", "\\.."};
  std::mt19937 random(4762);
  for (int n = 0; n < 12; ++n) {
    std::string name;
    const int count = std::uniform_int_distribution<int>(1, 10)(random);
    for (int i = 0; i < count; ++i)
      name += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    cases.push_back({n % 3 == 0 ? "C:\\" : "C:\\Spiele", name});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Typed, TargetFolders, ::testing::ValuesIn(OddNames()));

}  // namespace
}  // namespace installer_test
