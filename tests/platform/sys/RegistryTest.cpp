#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "TempDrives.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Registry.h"

namespace {

using systest::TempDrives;

// Values in this key are seeded from the environment rather than read from the store.
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

class RegistryTest : public TempDrives {
 protected:
  void SetUp() override {
    TempDrives::SetUp();
    // The user's folders live in C: (home = the C: folder).
    setenv("HOME", Host("c").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Host("c/.config").c_str(), 1);
    // With XDG_DATA_HOME unset, the data folder is the XDG default $HOME/.local/share, which the
    // Programs checks expect.
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    TempDrives::TearDown();
  }
  std::string Store() const { return ReadHost("registry"); }
};

TEST_F(RegistryTest, ShellFoldersAreSeededAndNothingIsWritten) {
  // The entry uses $HOME, which is the C: folder, so the desktop reads back as C:\Schreibtisch.
  WriteHost("c/.config/user-dirs.dirs", "# user dirs\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  plat::TRegistry reg;
  EXPECT_EQ(reg.RootKey, plat::HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(kShellFolders, true));
  EXPECT_EQ(reg.ReadString("Desktop"), "C:\\Schreibtisch");
  // "PROGRAMS" in upper case finds the value named Programs. Favorites has no seed, so it reads as
  // "" rather than failing.
  EXPECT_EQ(reg.ReadString("PROGRAMS"), "C:\\.local\\share\\applications");
  EXPECT_EQ(reg.ReadString("Favorites"), "");
  reg.CloseKey();
  EXPECT_EQ(reg.ReadString("Desktop"), "");  // no key open
  // Opening a seeded key, even with create set, leaves no store file.
  EXPECT_FALSE(HostExists("registry"));

  // Without the user's folder settings the desktop is ~/Desktop.
  std::filesystem::remove(Host("c/.config/user-dirs.dirs"));
  // With the file gone, the desktop falls back to Desktop under HOME, shown as C:\Desktop.
  EXPECT_EQ(plat::DefaultDesktopFolder(), "C:\\Desktop");
}

TEST_F(RegistryTest, SeededShellFoldersAreMadeAndAHomeOutsideTheDrivesSeedsNothing) {
  struct Case {
    const char* name;
    const char* home;  // below the test's root; nullptr: HOME unset
    bool seeded;
  } cases[] = {
      {"home on C:", "c", true},
      {"home outside every drive", "elsewhere", false},
      {"no home", nullptr, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case rebuilds both folders from empty. XDG_CONFIG_HOME is unset so that the config
    // folder follows each case's HOME.
    std::filesystem::remove_all(Host("c"));
    std::filesystem::remove_all(Host("elsewhere"));
    std::filesystem::create_directories(Host("c"));
    std::filesystem::create_directories(Host("elsewhere"));
    unsetenv("XDG_CONFIG_HOME");
    if (k.home)
      setenv("HOME", Host(k.home).c_str(), 1);
    else
      unsetenv("HOME");
    plat::TRegistry reg;
    // The key opens without create even when nothing is seeded. In those cases it simply has no
    // values.
    ASSERT_TRUE(reg.OpenKey(kShellFolders, false));
    EXPECT_EQ(reg.ValueExists("Desktop"), k.seeded);
    EXPECT_EQ(reg.ValueExists("Programs"), k.seeded);
    std::vector<std::string> names;
    reg.GetValueNames(names);
    // Exactly two names are seeded: Desktop and Programs.
    EXPECT_EQ(names.size(), k.seeded ? 2u : 0u);
    EXPECT_EQ(reg.ReadString("Desktop"), k.seeded ? "C:\\Desktop" : "");
    EXPECT_EQ(reg.ReadString("Programs"), k.seeded ? "C:\\.local\\share\\applications" : "");
    const std::string home = k.home ? k.home : "c";
    // Seeding also creates the folders on disk. With HOME unset, home falls back to "c" here, and
    // c must stay without them.
    EXPECT_EQ(HostExists(home + "/Desktop"), k.seeded);
    EXPECT_EQ(HostExists(home + "/.local/share/applications"), k.seeded);
    EXPECT_FALSE(HostExists("registry")) << "the store is not written";
  }
}

TEST_F(RegistryTest, KeysAreMadeOnlyWhenAsked) {
  plat::TRegistry reg;
  // Opening without create fails and writes nothing. The store file appears only with the first
  // open that creates.
  EXPECT_FALSE(reg.OpenKey("Software\\Kelvaro", false));
  EXPECT_FALSE(HostExists("registry"));
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvaro", true));
  EXPECT_TRUE(HostExists("registry"));
  EXPECT_EQ(reg.ReadString("Pfad"), "");
  reg.WriteString("Pfad", "C:\\Programme\\Spiele\\Kelvaro_4762");
  // The name and value carry Latin-1 bytes, quotes and a backslash. The name is read back as
  // \xDC\xDF, which shows that the accented letter folds between cases.
  reg.WriteString("Gr\xFC\xDF" "e", "\"quoted\" \\ \x81");
  reg.WriteInteger("Anzahl", -2);

  plat::TRegistry other;
  ASSERT_TRUE(other.OpenKey("software\\KELVARO", false));
  EXPECT_EQ(other.ReadString("pfad"), "C:\\Programme\\Spiele\\Kelvaro_4762");
  EXPECT_EQ(other.ReadString("GR\xDC\xDF" "E"), "\"quoted\" \\ \x81");
  EXPECT_EQ(other.ReadInteger("Anzahl"), -2);
  // Reading a string value as an integer throws rather than returning a number.
  EXPECT_THROW(other.ReadInteger("Pfad"), plat::ERegistryException);
  // A stored value wins over the seeded one.
  ASSERT_TRUE(other.OpenKey(std::string("\\") + kShellFolders, false));
  other.WriteString("Desktop", "D:\\Tisch");
  EXPECT_EQ(other.ReadString("Desktop"), "D:\\Tisch");
  EXPECT_TRUE(other.DeleteValue("Desktop"));
  // Deleting the stored value brings the seeded one back.
  EXPECT_EQ(other.ReadString("Desktop"), "C:\\Desktop");
}

TEST_F(RegistryTest, DamagedStoreIsReadAsFarAsItCanAndNeverShrinks) {
  // The explicit length of 11 keeps the leading NUL, which the C-string constructor alone would
  // stop at.
  std::string garbage = std::string("\x00\xFF\x13garbage\x01", 11);
  std::string damaged = "[HKEY_CURRENT_USER\\Software\\Kelvaro]\n"
                        "\"Pfad\"=\"C:\\\\Spiele\"\n" +
                        garbage + "\n"
                        "\"Kaputt\"=\"ohne Ende\n"
                        "\"Sprache\"=\"Deutsch\"\n"
                        "[unvollst\xC3\n"  // cut off in the middle of a character
                        "\"Waise\"=\"x\"\n";
  WriteHost("registry", damaged);
  plat::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvaro", false));
  EXPECT_EQ(reg.ReadString("Pfad"), "C:\\Spiele");
  EXPECT_EQ(reg.ReadString("Sprache"), "Deutsch");
  // Kaputt's quote never closes, so that line gives no value. Reading resumes at the next line,
  // which is why Sprache is still found.
  EXPECT_EQ(reg.ReadString("Kaputt"), "");
  EXPECT_EQ(reg.ReadString("Waise"), "");  // after a broken key line, not part of this key

  reg.WriteString("Neu", "1");
  std::string after = Store();
  // The store only grows. Each unreadable line is carried into the new file.
  EXPECT_GT(after.size(), damaged.size());
  // Every line of the damaged store is still there, byte for byte.
  for (const std::string& piece : {garbage, std::string("\"Kaputt\"=\"ohne Ende"), std::string("[unvollst\xC3")})
    EXPECT_NE(after.find(piece), std::string::npos);
  EXPECT_EQ(reg.ReadString("Neu"), "1");
  EXPECT_EQ(reg.ReadString("Sprache"), "Deutsch");
}

TEST_F(RegistryTest, GarbageStoreKeepsItsBytes) {
  std::string garbage;
  // Because 37 is odd, (i * 37) & 0xFF takes each byte value once in every 256 steps, so the 512
  // bytes hold each value twice.
  for (int i = 0; i < 512; ++i) garbage += static_cast<char>((i * 37) & 0xFF);
  WriteHost("registry", garbage);
  plat::TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Kelvaro", false));
  // No key is found in the garbage, yet create succeeds. The next checks show the garbage survives
  // as the file's prefix.
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvaro", true));
  reg.WriteString("a", "b");
  std::string after = Store();
  EXPECT_EQ(after.compare(0, garbage.size(), garbage), 0);
  EXPECT_EQ(reg.ReadString("a"), "b");
}

TEST_F(RegistryTest, UnreadableStoreIsNeverReplaced) {
  // A folder where the store should be: it cannot be read, so nothing is written.
  std::filesystem::create_directories(Host("registry"));
  WriteHost("registry/keep", "x");
  plat::TRegistry reg;
  // A directory at the store path cannot be opened, not even with create.
  EXPECT_FALSE(reg.OpenKey("Software\\Kelvaro", true));
  ASSERT_TRUE(reg.OpenKey(kShellFolders, false));
  // The write throws, and the directory and its file stay as they were.
  EXPECT_THROW(reg.WriteString("Desktop", "x"), plat::ERegistryException);
  EXPECT_TRUE(HostExists("registry/keep"));
  // The seeded values still read.
  EXPECT_EQ(reg.ReadString("Desktop"), "C:\\Desktop");
}

TEST_F(RegistryTest, DefaultStoreLivesInTheConfigFolder) {
  // With KELVARO_REGISTRY unset, the path is the default one.
  unsetenv("KELVARO_REGISTRY");
  EXPECT_EQ(plat::RegistryFileName(), Host("c/.config/kelvaro/registry"));
  unsetenv("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME, the path falls back to .config under HOME, which here gives the same
  // file.
  EXPECT_EQ(plat::RegistryFileName(), Host("c/.config/kelvaro/registry"));
  plat::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvaro", true));
  EXPECT_TRUE(HostExists("c/.config/kelvaro/registry"));
}

}  // namespace
