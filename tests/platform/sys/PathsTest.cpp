/*
 * Covers the mapping between Windows-style names and host paths. It tests splitting names into
 * folder, file and extension, and expanding relative names against each drive's current folder. It
 * also tests resolving names to host files without regard to case, refusing names outside the map,
 * and turning host paths back into drive names. The TempDrives fixture supplies the drive folders,
 * and tests that depend on a particular map reset it or set it themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDrives.h"
#include "platform/sys/Errors.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace {

using systest::TempDrives;

struct NameCase {
  const char* name;
  const char* path;
  const char* file;
  const char* ext;
};

TEST(PathNames, ExtractParts) {
  // The path part keeps its trailing backslash or drive colon. The extension starts at the last
  // dot of the file name only, so a dot in a folder name (a.b) gives none and archive.tar.gz gives
  // .gz.
  const NameCase cases[] = {
      {"C:\\Programme\\Spiele\\Kelvaro_4762.exe", "C:\\Programme\\Spiele\\", "Kelvaro_4762.exe", ".exe"},
      {"C:\\Programme\\Spiele\\", "C:\\Programme\\Spiele\\", "", ""},
      {"C:install.dat", "C:", "install.dat", ".dat"},
      {"Hilfe.htm", "", "Hilfe.htm", ".htm"},
      {"C:\\a.b\\noext", "C:\\a.b\\", "noext", ""},
      {"C:\\x\\archive.tar.gz", "C:\\x\\", "archive.tar.gz", ".gz"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plat::ExtractFilePath(c.name), c.path);
    EXPECT_EQ(plat::ExtractFileName(c.name), c.file);
    EXPECT_EQ(plat::ExtractFileExt(c.name), c.ext);
  }
  // ExtractFileDir drops the trailing backslash, except at a drive root.
  EXPECT_EQ(plat::ExtractFileDir("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(plat::ExtractFileDir("C:\\b.txt"), "C:\\");
  // For a UNC name, server and share together form the drive part.
  EXPECT_EQ(plat::ExtractFileDrive("\\\\srv\\share\\x"), "\\\\srv\\share");
  EXPECT_EQ(plat::ChangeFileExt("C:\\a\\b.txt", ".lnk"), "C:\\a\\b.lnk");
}

TEST_F(TempDrives, ExpandFileNameResolvesAgainstCurrentFolder) {
  std::filesystem::create_directories(Host("c/Spiele/Neu"));
  plat::ChDir("C:\\Spiele");
  ASSERT_EQ(plat::IOResult(), 0);
  // Dots beyond the root stop at C:\. Forward slashes and doubled separators become single
  // backslashes, the drive letter becomes upper case and a trailing separator is kept.
  const std::pair<const char*, const char*> cases[] = {
      {"Neu\\x.txt", "C:\\Spiele\\Neu\\x.txt"},
      {"..\\..\\..\\x.txt", "C:\\x.txt"},  // never above the root
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {"c:/a//b/", "C:\\a\\b\\"},
      {"\\Wurzel", "C:\\Wurzel"},
      {"D:rel", "D:\\rel"},  // D: has no current folder of its own yet
      {"C:\\..", "C:\\"},
      {"\\\\server\\share\\a\\..\\b", "\\\\server\\share\\b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(plat::ExpandFileName(in), out) << in;
}

TEST_F(TempDrives, HostPathFindsExistingNamesWithoutRegardToCase) {
  std::filesystem::create_directories(Host("c/Programme/Spiele"));
  WriteHost("c/Programme/Spiele/Hilfe.htm", "x");
  // Two names that differ only in case: the exact one wins.
  WriteHost("c/Programme/README", "upper");
  WriteHost("c/Programme/readme", "lower");

  // Each existing component is matched without regard to case, and the host's spelling is
  // returned.
  EXPECT_EQ(plat::HostPath("C:\\PROGRAMME\\spiele\\HILFE.HTM").path, Host("c/Programme/Spiele/Hilfe.htm"));
  // When two entries differ only in case, the exact match is taken.
  EXPECT_EQ(plat::HostPath("C:\\programme\\readme").path, Host("c/Programme/readme"));
  EXPECT_EQ(plat::HostPath("C:\\programme\\README").path, Host("c/Programme/README"));
  // What does not exist yet is kept as written, below the part that exists.
  EXPECT_EQ(plat::HostPath("c:\\programme\\Neu\\Datei.txt").path, Host("c/Programme/Neu/Datei.txt"));
  // Windows-1252 names become UTF-8 on the host.
  EXPECT_EQ(plat::HostPath("C:\\Gr\xF6\xDF" "e").path, Host("c/Gr\xC3\xB6\xC3\x9F" "e"));
  // A host name that is not UTF-8 is never taken for a Windows name.
  WriteHost("c/\xFF.txt", "raw");
  // The Windows byte 0xFF becomes its two-byte UTF-8 form, so the host file named with the raw
  // byte is not matched and FileExists fails.
  EXPECT_EQ(plat::HostPath("C:\\\xFF.txt").path, Host("c/\xC3\xBF.txt"));
  EXPECT_FALSE(plat::FileExists("C:\\\xFF.txt"));
}

TEST_F(TempDrives, HostPathRefusesWhatIsOutsideTheMap) {
  std::string longName(256, 'a');
  // Unmapped drives and UNC names are refused, and 256 characters is too long. A byte with no
  // character in the code page, a wildcard or a control character makes the name invalid. An empty
  // name gives ERROR_PATH_NOT_FOUND.
  const std::pair<std::string, int> cases[] = {
      {"Q:\\x", plat::ERROR_INVALID_DRIVE},
      {"\\\\server\\share\\x", plat::ERROR_BAD_NETPATH},
      {"C:\\" + longName, plat::ERROR_FILENAME_EXCED_RANGE},
      {"C:\\bad\x81name", plat::ERROR_INVALID_NAME},  // no such character in the code page
      {"C:\\what?", plat::ERROR_INVALID_NAME},
      {"C:\\a\x01" "b", plat::ERROR_INVALID_NAME},
      {"", plat::ERROR_PATH_NOT_FOUND},
  };
  for (const auto& [in, error] : cases) {
    plat::PathResult r = plat::HostPath(in);
    EXPECT_FALSE(r) << in;
    EXPECT_EQ(r.error, error) << in;
  }
  // Climbing stops at the drive's root, so the host path stays inside it.
  EXPECT_EQ(plat::HostPath("C:\\..\\..\\etc\\passwd").path, Host("c/etc/passwd"));
  // 255 characters is the longest name accepted.
  EXPECT_EQ(plat::HostPath("C:\\" + std::string(255, 'b')).error, 0);
}

TEST_F(TempDrives, WindowsPathTakesTheDeepestDrive) {
  // D is mapped inside C's folder, and Z to the host root.
  plat::SetDriveMap("C=" + root_ + "/c;D=" + root_ + "/c/inner;Z=/");
  EXPECT_EQ(plat::WindowsPath(Host("c/a/b")).path, "C:\\a\\b");
  // The deepest matching root wins, so c/inner gives D rather than C:\inner.
  EXPECT_EQ(plat::WindowsPath(Host("c/inner/x")).path, "D:\\x");
  EXPECT_EQ(plat::WindowsPath(Host("c")).path, "C:\\");
  EXPECT_EQ(plat::WindowsPath("/usr/lib").path, "Z:\\usr\\lib");
  // Host names the code page cannot hold, or that are not UTF-8 at all.
  EXPECT_EQ(plat::WindowsPath(Host("c/\xE6\x97\xA5")).error, plat::ERROR_INVALID_NAME);
  // A host name that is not UTF-8, or that holds a backslash, cannot become a Windows name.
  EXPECT_EQ(plat::WindowsPath(Host("c/\xFF.txt")).error, plat::ERROR_INVALID_NAME);
  EXPECT_EQ(plat::WindowsPath(Host("c/a\\b")).error, plat::ERROR_INVALID_NAME);
  plat::SetDriveMap("C=" + root_ + "/c");
  // Without Z, no drive covers /usr/lib.
  EXPECT_EQ(plat::WindowsPath("/usr/lib").error, plat::ERROR_PATH_NOT_FOUND);
}

TEST_F(TempDrives, DriveMapSettingReplacesTheDefault) {
  plat::ResetDriveMap();
  // Entries are separated by semicolons. Spaces, a lower-case letter with a colon and a trailing
  // slash are accepted. The entry without '=' and the one with a relative folder are dropped,
  // which leaves two.
  setenv("KELVARO_DRIVES", ("C=" + root_ + "/c; d:=" + root_ + "/d/ ;bogus;E=relative").c_str(), 1);
  plat::DriveMapTable map = plat::GetDriveMap();
  unsetenv("KELVARO_DRIVES");
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map['C'], Host("c"));
  EXPECT_EQ(map['D'], Host("d"));
  // A given setting replaces the default entirely, so Z is not mapped.
  EXPECT_EQ(plat::DriveRoot('z'), "");

  plat::ResetDriveMap();
  // Without the setting, C is the home folder and Z the host root.
  setenv("HOME", root_.c_str(), 1);
  map = plat::GetDriveMap();
  EXPECT_EQ(map['C'], root_);
  EXPECT_EQ(map['Z'], "/");
}

TEST(ProgramPaths, ProgramFolderIsTheRunningProgramsFolder) {
  plat::ResetDriveMap();
  std::string folder = plat::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The folder ends in a backslash, matching ExtractFilePath of ParamStr(0).
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(plat::ExtractFilePath(plat::ParamStr(0)), folder);
  // The path leads back to this very program on the host.
  plat::PathResult host = plat::HostPath(plat::ParamStr(0));
  ASSERT_TRUE(host);
  // Canonical paths compare the resolved host file with the running executable.
  EXPECT_EQ(std::filesystem::canonical(host.path), std::filesystem::canonical("/proc/self/exe"));
}

}  // namespace
