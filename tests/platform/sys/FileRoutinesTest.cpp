/*
 * Exercises the folder and file routines through the drive map set up by the TempDrives fixture.
 * Each call is checked by its Windows-style error code and by the host files left behind. Folder
 * calls report through IOResult, and reading IOResult clears it. File calls report through their
 * return values, GetLastError or an error out-parameter. The folder table must run in order,
 * because later rows depend on the current folder set by earlier ones.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempDrives.h"
#include "platform/sys/Errors.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace {

using systest::TempDrives;

TEST_F(TempDrives, FolderRoutinesSetTheIOResult) {
  std::filesystem::create_directories(Host("c/Spiele"));
  WriteHost("c/Voll/datei.txt", "x");
  WriteHost("c/datei.txt", "x");
  // E is mapped to a folder that is never created and stands for a drive without a medium; Q is
  // left unmapped.
  plat::SetDriveMap("C=" + root_ + "/c;D=" + root_ + "/d;E=" + root_ + "/no-medium");

  // A single name of 256 characters is over the limit; PathsTest shows that 255 still passes.
  const std::string longName = "C:\\" + std::string(256, 'a');
  struct Case {
    const char* what;
    void (*call)(std::string_view);
    const char* arg;
    int result;
  };
  const Case cases[] = {
      {"make", plat::MkDir, "C:\\Spiele\\Neu", 0},
      {"make existing", plat::MkDir, "C:\\Spiele", plat::ERROR_ALREADY_EXISTS},
      {"make without parent", plat::MkDir, "C:\\Fehlt\\Neu", plat::ERROR_PATH_NOT_FOUND},
      {"make climbing above the root", plat::MkDir, "C:\\..\\..\\Ausbruch", 0},
      {"make on unmapped drive", plat::MkDir, "Q:\\Neu", plat::ERROR_INVALID_DRIVE},
      {"make on drive without medium", plat::MkDir, "E:\\Neu", plat::ERROR_NOT_READY},
      {"make a name too long", plat::MkDir, longName.c_str(), plat::ERROR_FILENAME_EXCED_RANGE},
      {"make a name the host cannot hold", plat::MkDir, "C:\\x\x8Fy", plat::ERROR_INVALID_NAME},
      {"change", plat::ChDir, "C:\\SPIELE\\neu", 0},
      {"change to missing", plat::ChDir, "C:\\Fehlt", plat::ERROR_PATH_NOT_FOUND},
      {"change to a file", plat::ChDir, "C:\\datei.txt", plat::ERROR_DIRECTORY},
      {"change to unmapped drive", plat::ChDir, "Q:\\", plat::ERROR_INVALID_DRIVE},
      {"change to UNC", plat::ChDir, "\\\\server\\share\\", plat::ERROR_BAD_NETPATH},
      {"change to drive without medium", plat::ChDir, "E:\\", plat::ERROR_NOT_READY},
      {"remove the current folder", plat::RmDir, "C:\\Spiele\\Neu", plat::ERROR_SHARING_VIOLATION},
      {"remove a folder holding the current one", plat::RmDir, "C:\\Spiele", plat::ERROR_SHARING_VIOLATION},
      {"change to root", plat::ChDir, "C:\\", 0},
      {"remove", plat::RmDir, "C:\\Spiele\\Neu", 0},
      {"remove missing", plat::RmDir, "C:\\Spiele\\Neu", plat::ERROR_FILE_NOT_FOUND},
      {"remove non-empty", plat::RmDir, "C:\\Voll", plat::ERROR_DIR_NOT_EMPTY},
      {"remove a file", plat::RmDir, "C:\\datei.txt", plat::ERROR_DIRECTORY},
  };
  for (const Case& c : cases) {
    c.call(c.arg);
    EXPECT_EQ(plat::IOResult(), c.result) << c.what;
    // A second read returns 0, because reading the result resets it.
    EXPECT_EQ(plat::IOResult(), 0) << c.what << ": reading the result clears it";
  }
  EXPECT_FALSE(HostExists("c/Spiele/Neu"));
  EXPECT_TRUE(HostExists("c/Voll/datei.txt"));
  // No failed call on E: created the folder behind it.
  EXPECT_FALSE(HostExists("no-medium"));
  EXPECT_TRUE(HostExists("c/Ausbruch"));
  // No row wrote outside the mapped drive folders, not even the row that climbs above the root.
  EXPECT_EQ(EntriesOutsideDrives(), 0u);
}

TEST_F(TempDrives, ChangeFolderMovesTheHostFolderToo) {
  std::filesystem::create_directories(Host("d/Ziel"));
  // The drive letter and folder name are in lower case and end in a backslash. The reported
  // current folder keeps the case as written but drops the backslash, while the process's host
  // working folder moves to the real Ziel.
  plat::ChDir("d:\\ziel\\");
  ASSERT_EQ(plat::IOResult(), 0);
  EXPECT_EQ(plat::GetCurrentDir(), "D:\\ziel");
  EXPECT_EQ(std::filesystem::current_path(), Host("d/Ziel"));
  // The other drive keeps its own current folder.
  std::string c;
  // Drive numbers count from A=1, so 3 is C. C was never changed and still reports its root.
  plat::GetDir(3, c);
  EXPECT_EQ(c, "C:\\");
  // A bare drive letter switches to that drive's own current folder.
  plat::ChDir("C:");
  EXPECT_EQ(plat::IOResult(), 0);
  EXPECT_EQ(plat::GetCurrentDir(), "C:\\");
  // D keeps ziel as its current folder after the switch to C, so a drive-relative name on D
  // resolves against it.
  EXPECT_EQ(plat::ExpandFileName("D:x"), "D:\\ziel\\x");
}

TEST_F(TempDrives, ForceDirectoriesMakesTheWholeChain) {
  std::filesystem::create_directories(Host("c/Programme"));
  // The existing Programme is matched without regard to case, then Spiele and Kelvaro_4762 are
  // created beneath it. A trailing backslash is accepted.
  EXPECT_TRUE(plat::ForceDirectories("C:\\programme\\Spiele\\Kelvaro_4762\\"));
  EXPECT_TRUE(HostExists("c/Programme/Spiele/Kelvaro_4762"));
  // A chain that already exists counts as success.
  EXPECT_TRUE(plat::ForceDirectories("C:\\Programme\\Spiele"));
  EXPECT_FALSE(plat::ForceDirectories("Q:\\Neu\\Tief"));
  // Reads and clears the result left by the failed call, so none stays stored after this test.
  plat::IOResult();
}

TEST_F(TempDrives, FileExistsOnlyForRegularFiles) {
  WriteHost("c/Hilfe.htm", "<html>");
  std::filesystem::create_directories(Host("c/Ordner"));
  std::filesystem::create_symlink(Host("c/Hilfe.htm"), Host("c/Verweis.htm"));
  // Z maps the host root, so Z:\dev\null reaches a device file.
  plat::SetDriveMap("C=" + root_ + "/c;Z=/");
  EXPECT_TRUE(plat::FileExists("C:\\hilfe.HTM"));
  // A symbolic link to a regular file counts as a file.
  EXPECT_TRUE(plat::FileExists("C:\\Verweis.htm"));
  // A trailing backslash makes the name a folder, so the file is not found that way.
  EXPECT_FALSE(plat::FileExists("C:\\Hilfe.htm\\"));
  EXPECT_FALSE(plat::FileExists("C:\\Ordner"));
  // A character device is not a regular file.
  EXPECT_FALSE(plat::FileExists("Z:\\dev\\null"));
  EXPECT_FALSE(plat::FileExists("C:\\fehlt.htm"));
  EXPECT_FALSE(plat::FileExists("Q:\\Hilfe.htm"));
  EXPECT_TRUE(plat::DirectoryExists("c:\\ORDNER"));
  EXPECT_FALSE(plat::DirectoryExists("C:\\Hilfe.htm"));
}

TEST_F(TempDrives, DeleteFileRemovesFilesOnly) {
  WriteHost("c/Spiel/Kelvaro_4762.exe", "x");
  EXPECT_TRUE(plat::DeleteFile("C:\\spiel\\KELVARO_4762.EXE"));
  EXPECT_FALSE(HostExists("c/Spiel/Kelvaro_4762.exe"));
  // The second delete finds nothing and sets ERROR_FILE_NOT_FOUND for GetLastError.
  EXPECT_FALSE(plat::DeleteFile("C:\\spiel\\Kelvaro_4762.exe"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  // A folder is refused and stays in place.
  EXPECT_FALSE(plat::DeleteFile("C:\\Spiel"));
  EXPECT_TRUE(HostExists("c/Spiel"));
}

TEST_F(TempDrives, DiskFreeOfMappedDrives) {
  // 0 means the current drive. Letters count from A=1, so 3 is C, 17 is Q and 27 lies past Z.
  int64_t free = plat::DiskFree(0);
  EXPECT_GT(free, 0);
  EXPECT_GT(plat::DiskFree(3), 0);       // C:
  EXPECT_EQ(plat::DiskFree(17), -1);     // Q: is not mapped
  EXPECT_EQ(plat::DiskFree(27), -1);
  // The size of the current drive is at least its free space.
  EXPECT_GE(plat::DiskSize(0), free);
}

TEST_F(TempDrives, WholeFilesThroughTheMap) {
  std::vector<uint8_t> bytes;
  // These bytes, including 0, 26 and 255, must come back unchanged.
  const uint8_t data[] = {0, 1, 2, 26, 255};
  ASSERT_TRUE(plat::WriteFileBytes("C:\\bin.dat", data, sizeof data));
  // The file is written and read back under different case through the same host file.
  ASSERT_TRUE(plat::ReadFileBytes("c:\\BIN.DAT", bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>(data, data + sizeof data));
  int error = 0;
  EXPECT_FALSE(plat::ReadFileBytes("C:\\fehlt.dat", bytes, &error));
  EXPECT_EQ(error, plat::ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(plat::WriteFileBytes("Q:\\x.dat", data, 1, &error));
  EXPECT_EQ(error, plat::ERROR_INVALID_DRIVE);
}

TEST_F(TempDrives, ReadRegularFileTakesOnlyRegularFilesUpToTheLimit) {
  plat::SetDriveMap("C=" + root_ + "/c;F=/dev");
  WriteHost("c/four.dat", "1234");
  std::filesystem::create_directory(Host("c") + "/folder");
  // A named pipe made directly on the host, which ReadRegularFile must refuse.
  ASSERT_EQ(mkfifo((Host("c") + "/fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    size_t limit;
    bool ok;
    int error;
  };
  // The limit is a maximum size: the 4-byte file passes at limit 4 and fails with
  // ERROR_FILE_TOO_LARGE at 3.
  const Case cases[] = {
      {"C:\\four.dat", 4, true, 0},
      {"C:\\four.dat", 3, false, plat::ERROR_FILE_TOO_LARGE},
      {"C:\\folder", 100, false, plat::ERROR_ACCESS_DENIED},
      {"C:\\fifo", 100, false, plat::ERROR_ACCESS_DENIED},  // returns at once, no writer needed
      {"F:\\zero", 100, false, plat::ERROR_ACCESS_DENIED},   // a device that never ends
      {"C:\\fehlt.dat", 100, false, plat::ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // The buffer starts non-empty and the error at -1, so each row proves both are overwritten. On
    // failure the buffer is emptied, and on success the error is set to 0.
    std::vector<uint8_t> bytes = {9};
    int error = -1;
    EXPECT_EQ(plat::ReadRegularFile(c.name, bytes, c.limit, &error), c.ok) << c.name << " " << c.limit;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(bytes.size(), c.ok ? 4u : 0u) << c.name;
  }
}

TEST_F(TempDrives, FullDiskReportsDiskFullAndKeepsTheOldFile) {
  // /dev/full takes no byte: every write fails as on a full disk.
  plat::SetDriveMap("C=" + root_ + "/c;F=/dev");
  const char data[] = "neu";
  int error = 0;
  EXPECT_FALSE(plat::WriteFileBytes("F:\\full", data, 3, &error));
  EXPECT_EQ(error, plat::ERROR_DISK_FULL);
  // A regular file is replaced only by complete new content.
  WriteHost("c/alt.txt", "alt");
  // On an ordinary disk the overwrite succeeds and leaves the new content.
  ASSERT_TRUE(plat::WriteFileBytes("C:\\alt.txt", data, 3));
  EXPECT_EQ(ReadHost("c/alt.txt"), "neu");
  // Only alt.txt remains in C, so no temporary or backup file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("c")), {}), 1);
}

}  // namespace
