// A host folder as a Windows folder, also where the drive map does not reach
// it: what a program finds beside itself wherever it lies.
#include <gtest/gtest.h>

#include <string>

#include "TempDrives.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace {

using systest::TempDrives;

struct FolderKind {
  const char* name;
  std::string below;  // below the temporary root; C: is "c", D: is "d"
  bool ownDrive;      // reached through a drive of its own
};

void PrintTo(const FolderKind& k, std::ostream* os) { *os << k.name; }

class WindowsFolders : public TempDrives, public ::testing::WithParamInterface<FolderKind> {};

TEST_P(WindowsFolders, LeadBackToTheFolderAndItsFiles) {
  const FolderKind& kind = GetParam();
  WriteHost(kind.below + "/Hilfe.htm", "<p>hier</p>");
  WriteHost(kind.below + "/bilder/titel.gif", "GIF89a");
  const plat::PathResult folder = plat::WindowsFolder(Host(kind.below));
  ASSERT_TRUE(folder) << folder.error;
  EXPECT_EQ(folder.path.back(), '\\');
  EXPECT_EQ(plat::ExtractFileDrive(folder.path).size(), 2u) << folder.path;
  if (kind.ownDrive) {
    EXPECT_EQ(folder.path.size(), 3u) << folder.path;
  }
  EXPECT_TRUE(plat::FileExists(folder.path + "Hilfe.htm")) << folder.path;
  EXPECT_TRUE(plat::FileExists(folder.path + "bilder\\titel.gif")) << folder.path;
  const plat::PathResult host = plat::HostPath(folder.path + "Hilfe.htm");
  ASSERT_TRUE(host);
  EXPECT_EQ(host.path, Host(kind.below + "/Hilfe.htm"));
  // Asked again, the same drive: no second letter is taken.
  EXPECT_EQ(plat::WindowsFolder(Host(kind.below)).path, folder.path);
  EXPECT_EQ(plat::WindowsFolder(Host(kind.below) + "/").path, folder.path);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowsFolders,
    ::testing::Values(FolderKind{"OnADrive", "c/Spiele/Kelvaro_4762", false},
                      FolderKind{"LettersOfTheCodePage", "c/Sp\xC3\xA4" "\xC3\x9F", false},
                      FolderKind{"LettersOutsideTheCodePage", "c/\xC5\x81\xC3\xB3" "d\xC5\xBA", true},
                      FolderKind{"QuestionMark", "c/wer?wo", true},
                      FolderKind{"Backslash", "c/links\\rechts", true},
                      FolderKind{"OutsideEveryDrive", "anderswo/Kelvaro_4762", true},
                      FolderKind{"BelowAFolderOutsideTheCodePage", "c/\xC5\x81\xC3\xB3" "d\xC5\xBA/Neu", true}),
    [](const ::testing::TestParamInfo<FolderKind>& info) { return std::string(info.param.name); });

TEST_F(TempDrives, AWindowsPathIsOnlyGivenWhereItLeadsBack) {
  for (const char* name : {"wer?wo", "a<b", "a|b", "a*b", "a\"b", "a:b", "tab\there"}) {
    WriteHost(std::string("c/") + name + "/x", "");
    EXPECT_FALSE(plat::WindowsPath(Host("c/") + name)) << name;
    EXPECT_FALSE(plat::WindowsPath(Host("c/") + name + "/x")) << name;
  }
  EXPECT_EQ(plat::WindowsPath(Host("c/Spiele & Spa\xC3\x9F")).path, "C:\\Spiele & Spa\xDF");
}

TEST_F(TempDrives, AFolderBeyondAFullMapHasNoWindowsPath) {
  std::string spec;
  for (char letter = 'A'; letter <= 'Z'; ++letter) spec += std::string(1, letter) + "=" + Host(std::string(1, letter)) + ";";
  plat::SetDriveMap(spec);
  const plat::PathResult folder = plat::WindowsFolder(Host("anderswo"));
  EXPECT_FALSE(folder);
  EXPECT_TRUE(folder.path.empty());
  EXPECT_FALSE(plat::WindowsFolder("relativ/ordner"));
  // A folder on one of the drives still has its path.
  EXPECT_EQ(plat::WindowsFolder(Host("C/Spiele")).path, "C:\\Spiele\\");
}

}  // namespace
