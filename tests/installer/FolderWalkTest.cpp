// The folder walk, the path check of the cleanup and the keeping of files
// that an extraction replaces, on temporary drives.
#include <gtest/gtest.h>

#include "installer/FolderWalk.h"
#include "installer/InsideFolder.h"
#include "installer/ReplacedFiles.h"
#include "platform/sys/TempDrives.h"

namespace {

using systest::TempDrives;

std::vector<std::pair<std::string, std::string>> Rows(const ctl::TStringTable& t) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 1; r < t.RowCount(); ++r) rows.emplace_back(t.Cells(0, r), t.Cells(1, r));
  return rows;
}

TEST_F(TempDrives, WalkRecordsExistingAndMadeFolders) {
  std::filesystem::create_directories(Host("d/Spiele"));
  // With and without the trailing "\" the walk is the same.
  for (const char* path : {"D:\\Spiele\\Neu\\", "D:\\Spiele\\Alt"}) {
    const std::string last = std::string(path).substr(10);
    ctl::TStringTable list(2, 1);
    inst::TFolderWalk walk;
    ASSERT_TRUE(inst::WalkFolders(path, list, walk)) << path;
    const std::vector<std::pair<std::string, std::string>> want = {
        {"D:\\", "1"}, {"D:\\Spiele\\", "1"}, {"D:\\Spiele\\" + (last.back() == '\\' ? last : last + "\\"), "0"}};
    EXPECT_EQ(Rows(list), want) << path;
    EXPECT_EQ(walk.LastFolderName, want[2].first.substr(10)) << path;
    EXPECT_TRUE(walk.FailedFolder.empty());
  }
  EXPECT_TRUE(HostExists("d/Spiele/Neu"));
  EXPECT_TRUE(HostExists("d/Spiele/Alt"));
}

TEST_F(TempDrives, SecondWalkAppendsTheSamePathAsPresent) {
  ctl::TStringTable list(2, 1);
  inst::TFolderWalk walk;
  ASSERT_TRUE(inst::WalkFolders("C:\\A\\B", list, walk));
  ASSERT_TRUE(inst::WalkFolders("C:\\A\\B", list, walk));
  const std::vector<std::pair<std::string, std::string>> want = {
      {"C:\\", "1"}, {"C:\\A\\", "0"}, {"C:\\A\\B\\", "0"}, {"C:\\", "1"}, {"C:\\A\\", "1"}, {"C:\\A\\B\\", "1"}};
  EXPECT_EQ(Rows(list), want);
}

TEST_F(TempDrives, WalkStopsAtAFolderThatCannotBeMadeAndKeepsWhatItMade) {
  WriteHost("c/A/B", "a file, not a folder");
  ctl::TStringTable list(2, 1);
  inst::TFolderWalk walk;
  EXPECT_FALSE(inst::WalkFolders("C:\\A\\B\\C\\", list, walk));
  EXPECT_EQ(walk.FailedFolder, "C:\\A\\B\\");
  const std::vector<std::pair<std::string, std::string>> want = {{"C:\\", "1"}, {"C:\\A\\", "1"}};
  EXPECT_EQ(Rows(list), want);

  ctl::TStringTable list2(2, 1);
  EXPECT_FALSE(inst::WalkFolders("Q:\\X\\", list2, walk));
  EXPECT_EQ(walk.FailedFolder, "Q:\\");
}

TEST_F(TempDrives, NamesThatResolveInsideTheTarget) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"C:\\Spiele\\K\\Grafik.dat", true},
      {"C:\\SPIELE\\k\\grafik.dat", true},
      {"C:\\Spiele\\K\\Sub\\x", true},
      {"C:\\Spiele\\K\\.\\x", true},
      {"C:\\Spiele\\K\\..\\x", false},
      {"C:\\Spiele\\K\\Sub\\..\\..\\..\\x", false},
      {"C:\\Spiele\\K\\", false},
      {"C:\\Spiele\\K\\.", false},
      {"C:\\Spiele\\Kx\\y", false},
      {"D:\\Spiele\\K\\x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(inst::ResolvesInside("C:\\Spiele\\K\\", c.path), c.inside) << c.path;
}

TEST_F(TempDrives, ReplacedFilesReturnOnCleanupAndGoAfterSuccess) {
  WriteHost("c/K/Karten.dat", "meine Karten");
  WriteHost("c/K/Notiz.txt", "nicht im Archiv");
  WriteHost("c/K/Liesmich.txt", "mein Liesmich");
  WriteHost("c/K/Liesmich.txt.~1", "schon da");
  const std::vector<std::string> entries = {"daten/Karten.dat", "Liesmich.txt", "Grafik.dat", "ordner/"};

  inst::TReplacedFiles kept;
  kept.SetAside("C:\\K\\", entries);
  ASSERT_EQ(kept.Files().size(), 2u);
  EXPECT_FALSE(HostExists("c/K/Karten.dat"));
  EXPECT_EQ(ReadHost("c/K/Liesmich.txt.~1"), "schon da");  // a taken name is passed over
  EXPECT_EQ(kept.Files()[1].copy, "C:\\K\\Liesmich.txt.~2");
  EXPECT_EQ(ReadHost("c/K/Liesmich.txt.~2"), "mein Liesmich");
  // The extraction writes its own files, then the cleanup deletes what it recorded.
  WriteHost("c/K/Karten.dat", "aus dem Archiv");
  kept.PutBack();
  EXPECT_EQ(ReadHost("c/K/Karten.dat"), "meine Karten");
  EXPECT_EQ(ReadHost("c/K/Liesmich.txt"), "mein Liesmich");
  EXPECT_EQ(ReadHost("c/K/Notiz.txt"), "nicht im Archiv");
  EXPECT_FALSE(HostExists("c/K/Liesmich.txt.~2"));
  EXPECT_TRUE(kept.Files().empty());

  // Success: the copy of a file written anew goes; one the extraction did
  // not write comes back.
  kept.SetAside("C:\\K\\", entries);
  WriteHost("c/K/Karten.dat", "aus dem Archiv");
  kept.Discard();
  EXPECT_EQ(ReadHost("c/K/Karten.dat"), "aus dem Archiv");
  EXPECT_EQ(ReadHost("c/K/Liesmich.txt"), "mein Liesmich");
  EXPECT_FALSE(HostExists("c/K/Karten.dat.~1"));
  EXPECT_FALSE(HostExists("c/K/Liesmich.txt.~2"));
}

TEST_F(TempDrives, OnlyFilesOfExactlyTheEntrysNameAreSetAside) {
  // The library writes by the exact name, so a name differing in case is not replaced.
  WriteHost("c/K/karten.dat", "meine Karten");
  inst::TReplacedFiles kept;
  kept.SetAside("C:\\K\\", {"Karten.dat"});
  EXPECT_TRUE(kept.Files().empty());
  EXPECT_EQ(ReadHost("c/K/karten.dat"), "meine Karten");
}

}  // namespace
