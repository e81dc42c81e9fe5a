// The installer run on media of the test's own making, beside the user's
// files in the target: the archive's files, a picture of the drive to compare
// before and after, and the messages of the archive component.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "InstallRun.h"
#include "installer/MainForm.h"
#include "installer/ZipMessage.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "unzlib/ZipBuilder.h"

namespace installer_test {

namespace fs = std::filesystem;
using inst::Form1;

inline constexpr char kNotice[] = "Hinweis:|Bei der Installation ist ein|Fehler aufgetreten.|Installieren Sie bitte erneut.";

inline void Write(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

inline std::string Pattern(std::size_t size, char seed) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 251);
  return s;
}

using Tree = std::map<std::string, std::string>;

// The names whose content differs, is missing or was added, for a short failure text.
inline std::string Differences(const Tree& now, const Tree& before) {
  std::string out;
  for (const auto& [name, content] : before) {
    auto it = now.find(name);
    if (it == now.end()) out += "missing " + name + "\n";
    else if (it->second != content) out += "changed " + name + "\n";
  }
  for (const auto& [name, content] : now)
    if (!before.count(name)) out += "added " + name + "\n";
  return out;
}

// Every file and folder below root with its content ("/" for a folder).
inline Tree Snapshot(const fs::path& root) {
  Tree all;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    all[rel] = e.is_directory() ? std::string("/") : InstallRun::Slurp(e.path());
  }
  return all;
}

// The archive's files in the order they are unpacked; the third is large
// enough to take several progress steps.
inline std::vector<ztest::ZipBuildEntry> GameEntries() {
  return {{"Kelvaro_4762.exe", "neues Spiel " + Pattern(3000, 1)},
          {"Liesmich.txt", "Lies mich."},
          {"Karten.dat", Pattern(100000, 2)},
          {"Grafik.dat", Pattern(70000, 3)}};
}

class UserFiles : public InstallRun {
 public:
  void SetUp() override {
    InstallRun::SetUp();
    inst::SetZipMessageSink([this](const std::string& m) { componentMessages.push_back(m); });
    SetTarget("C:\\Spiele\\Kelvaro_4762");
    // An earlier installation's program, a save game and a file whose name
    // differs from an archive entry's only in case.
    Write(target() / "Kelvaro_4762.exe", "altes Spiel");
    Write(target() / "Spielstand.sav", "mein Stand");
    Write(target() / "karten.dat", "meine Karten");
  }
  void TearDown() override {
    // The installation leaves the current folder in the target, which goes now.
    fs::current_path(KELVARO_BINARY_DIR);
    InstallRun::TearDown();
  }
  fs::path target() const { return OnC("Spiele/Kelvaro_4762"); }
  // A folder for making archives, outside the drives.
  fs::path work() const { return root_ / "work"; }
  // install.dat of a medium of the test; without bytes the medium has none.
  void UseArchive(const std::string* bytes) {
    const fs::path medium = root_ / "medium";
    fs::create_directories(medium);
    if (bytes) Write(medium / "install.dat", *bytes);
    UseMedium(medium);
  }
  void UseArchive(const std::string& bytes) { UseArchive(&bytes); }
  void CancelDuringFile(int n) {
    DuringFile(n, [this] { QueueClick(Form1->SpeedButton3); });
  }
  // Start, then the cleanup's timers.
  void InstallAndWait() {
    ClickStart();
    Advance(3000);
  }
  void ExpectCleanedUp() {
    EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
    EXPECT_TRUE(Form1->SpeedButton5->Visible());
  }

  std::vector<std::string> componentMessages;
};

}  // namespace installer_test
