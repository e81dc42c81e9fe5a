// The folder walk, the path check of the cleanup and the keeping of files
// that an extraction replaces, on temporary drives.
#include <gtest/gtest.h>

#include "installer/FolderWalk.h"
#include <filesystem>
#include <set>

#include "installer/InsideFolder.h"
#include "installer/ReplacedFiles.h"
#include "platform/sys/TempDrives.h"

namespace {

using systest::TempDrives;

// The names in a folder of the host.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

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

TEST_F(TempDrives, AFolderWithoutANameOnTheDriveStopsTheWalkBeforeItMakesAny) {
  const std::string tooLong = "C:\\Neu\\" + std::string(241, 'x') + "\\";
  for (const std::string& path : {std::string("C:\\Neu\\a?b\\Tief\\"), std::string("C:\\Neu\\a\x81\\"),
                                  "C:\\Neu\\" + std::string(256, 'x') + "\\", tooLong}) {
    ctl::TStringTable list(2, 1);
    inst::TFolderWalk walk;
    EXPECT_FALSE(inst::WalkFolders(path, list, walk)) << path;
    EXPECT_EQ(walk.FailedFolder, path.substr(0, path.find('\\', 7) + 1)) << path;
    EXPECT_EQ(list.RowCount(), 1) << path;
    EXPECT_FALSE(HostExists("c/Neu")) << path;
  }
  // Up to the longest folder path Windows makes, the walk goes through.
  ctl::TStringTable list(2, 1);
  inst::TFolderWalk walk;
  const std::string longest = "C:\\Neu\\" + std::string(248 - 8, 'y');
  EXPECT_TRUE(inst::WalkFolders(longest, list, walk)) << walk.FailedFolder;
  EXPECT_EQ(list.RowCount(), 4);
}

TEST(InsideFolder, NamesThatStayInsideTheTarget) {
  struct Case {
    std::string name;
    const char* host;  // empty: outside
  } cases[] = {
      {"Grafik.dat", "/h/K/Grafik.dat"},
      {"grafik.DAT", "/h/K/grafik.DAT"},  // as written: another file than Grafik.dat
      {"Sub\\x", "/h/K/Sub/x"},
      {"Sub/x", "/h/K/Sub/x"},
      {".\\x", "/h/K/x"},
      {"Sub\\\\x", "/h/K/Sub/x"},
      {"..\\x", ""},
      {"../x", ""},
      {"Sub\\..\\..\\..\\x", ""},
      {"Sub\\..\\x", ""},  // a link named Sub would take ".." elsewhere
      {"", ""},
      {".", ""},
      {".\\", ""},
      {std::string("Spielstand.sav\0.txt", 19), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(inst::HostPathInside("/h/K", c.name), c.host) << c.name;
  EXPECT_EQ(inst::HostPathInside("", "x"), "");
}

TEST_F(TempDrives, ReplacedFilesReturnOnCleanupAndGoAfterSuccess) {
  WriteHost("c/K/Karten.dat", "meine Karten");
  WriteHost("c/K/Notiz.txt", "nicht im Archiv");
  WriteHost("c/K/Liesmich.txt", "mein Liesmich");

  inst::TReplacedFiles kept;
  kept.Begin("C:\\K\\");
  for (const char* name : {"Karten.dat", "Liesmich.txt", "Grafik.dat"}) EXPECT_TRUE(kept.BeforeWrite(name)) << name;
  ASSERT_EQ(kept.Files().size(), 2u);
  EXPECT_FALSE(HostExists("c/K/Karten.dat"));
  EXPECT_FALSE(HostExists("c/K/Liesmich.txt"));
  // The extraction writes its own files; a name announced again is its own.
  WriteHost("c/K/Karten.dat", "aus dem Archiv");
  WriteHost("c/K/Grafik.dat", "aus dem Archiv");
  EXPECT_TRUE(kept.BeforeWrite("Karten.dat"));
  EXPECT_EQ(ReadHost("c/K/Karten.dat"), "aus dem Archiv");
  // The cleanup deletes what was written, then the user's files return.
  for (const char* name : {"Karten.dat", "Liesmich.txt", "Grafik.dat"}) kept.RemoveWritten(name);
  kept.PutBack();
  EXPECT_EQ(ReadHost("c/K/Karten.dat"), "meine Karten");
  EXPECT_EQ(ReadHost("c/K/Liesmich.txt"), "mein Liesmich");
  EXPECT_EQ(ReadHost("c/K/Notiz.txt"), "nicht im Archiv");
  EXPECT_FALSE(HostExists("c/K/Grafik.dat"));
  EXPECT_EQ(FilesIn(Host("c/K")), (std::set<std::string>{"Karten.dat", "Liesmich.txt", "Notiz.txt"}));
  EXPECT_TRUE(kept.Files().empty());

  // Success: the copy of a file written anew goes; one the extraction did
  // not write comes back.
  kept.Begin("C:\\K\\");
  EXPECT_TRUE(kept.BeforeWrite("Karten.dat"));
  EXPECT_TRUE(kept.BeforeWrite("Liesmich.txt"));
  WriteHost("c/K/Karten.dat", "aus dem Archiv");
  kept.DropOrReturnCopies();
  EXPECT_EQ(ReadHost("c/K/Karten.dat"), "aus dem Archiv");
  EXPECT_EQ(ReadHost("c/K/Liesmich.txt"), "mein Liesmich");
  EXPECT_EQ(FilesIn(Host("c/K")), (std::set<std::string>{"Karten.dat", "Liesmich.txt", "Notiz.txt"}));
}

TEST_F(TempDrives, OnlyFilesOfExactlyTheEntrysNameAreSetAsideOrDeleted) {
  // The library writes by the exact name, so a name differing in case is another file.
  WriteHost("c/K/karten.dat", "meine Karten");
  // Folders and files named as holding folders were named before belong to the user.
  WriteHost("c/K/.~Kelvaro_4762/eigen", "eigen");
  WriteHost("c/K/.~Kelvaro_4762.2", "auch eigen");
  WriteHost("c/K/Liesmich.txt", "mein Liesmich");
  inst::TReplacedFiles kept;
  kept.Begin("C:\\K\\");
  EXPECT_TRUE(kept.BeforeWrite("Karten.dat"));
  EXPECT_TRUE(kept.BeforeWrite("Liesmich.txt"));
  ASSERT_EQ(kept.Files().size(), 1u);
  const std::string holding = kept.HoldingFolder();
  EXPECT_EQ(std::filesystem::path(holding).parent_path(), std::filesystem::path(Host("c/K")));
  EXPECT_EQ(FilesIn(Host("c/K")), (std::set<std::string>{"karten.dat", ".~Kelvaro_4762", ".~Kelvaro_4762.2",
                                                   std::filesystem::path(holding).filename().string()}));
  EXPECT_EQ(ReadHost("c/K/" + std::filesystem::path(kept.Files()[0].copy).lexically_relative(Host("c/K")).string()),
            "mein Liesmich");
  // Nothing of the library's came; the cleanup finds no file of exactly the name.
  kept.RemoveWritten("Karten.dat");
  kept.RemoveWritten("karten.dat");  // never announced
  kept.PutBack();
  EXPECT_EQ(ReadHost("c/K/karten.dat"), "meine Karten");
  EXPECT_EQ(ReadHost("c/K/Liesmich.txt"), "mein Liesmich");
  EXPECT_EQ(ReadHost("c/K/.~Kelvaro_4762/eigen"), "eigen");
  EXPECT_EQ(ReadHost("c/K/.~Kelvaro_4762.2"), "auch eigen");
  EXPECT_FALSE(std::filesystem::exists(holding));
}

TEST_F(TempDrives, NamesThatClimbOutAreRefused) {
  WriteHost("c/Opfer.txt", "neben dem Ziel");
  inst::TReplacedFiles kept;
  kept.Begin("C:\\K\\");
  EXPECT_FALSE(kept.BeforeWrite("..\\Opfer.txt"));
  EXPECT_TRUE(kept.Refused());
  kept.RemoveWritten("..\\Opfer.txt");
  EXPECT_EQ(ReadHost("c/Opfer.txt"), "neben dem Ziel");
}

}  // namespace
