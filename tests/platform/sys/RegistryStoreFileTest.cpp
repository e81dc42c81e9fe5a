// How the registry treats the file it lives in: what it agrees to read, and
// how a write replaces it without touching anything else in its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "TempDrives.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Registry.h"
#include "platform/sys/RegistryStore.h"

namespace {

namespace fs = std::filesystem;
using systest::TempDrives;

// The key every helper opens. The tests read the store file itself at Host("registry"), at the
// test's root beside the drive folders c and d.
const char kKey[] = "Software\\Kelvaro";

class RegistryStoreFileTest : public TempDrives {
 protected:
  void SetUp() override {
    TempDrives::SetUp();
    // HOME and XDG_CONFIG_HOME point into the C: folder, so nothing the registry derives from the
    // user's environment leaves the test's root. TearDown clears only XDG_CONFIG_HOME, because
    // each SetUp sets HOME again.
    setenv("HOME", Host("c").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Host("c/.config").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    TempDrives::TearDown();
  }
  // Each helper builds a fresh TRegistry, so a read after a write goes through a different object
  // from the one that wrote.
  static void WriteValue(const std::string& name, const std::string& value) {
    plat::TRegistry reg;
    // ASSERT_TRUE in a void helper leaves only the helper when it fails. The test itself carries
    // on, so later checks report too.
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString(name, value);
  }
  static std::string ReadValue(const std::string& name) {
    plat::TRegistry reg;
    // A failed open returns "(no key)", not "", because ReadString gives "" for a missing value.
    // That way a missing key cannot pass as an empty value.
    if (!reg.OpenKey(kKey, false)) return "(no key)";
    return reg.ReadString(name);
  }
  // Names in the store's folder, so that a write can be shown to leave no
  // temporary file behind.
  size_t FilesBesideStore() const {
    size_t n = 0;
    // The comparison adds 1 for each entry at the root other than the two drive folders. Example:
    // registry, victim and four links give 6.
    for (auto& e : fs::directory_iterator(Host(""))) n += e.path().filename() != "c" && e.path().filename() != "d";
    return n;
  }
};

TEST_F(RegistryStoreFileTest, LinkPlantedAtAGuessableTemporaryNameIsNotFollowed) {
  WriteValue("Alt", "1");
  WriteHost("victim", "must stay");
  // Names a writer could guess from the store's name and its process.
  const std::string guesses[] = {"registry.kelvaro-tmp-" + std::to_string(getpid()), "registry.tmp",
                                 "registry~", ".registry.tmp"};
  // Every guessed name becomes a link to victim. A writer that opened one of them by following it
  // would overwrite victim's text.
  for (const std::string& g : guesses) fs::create_symlink(Host("victim"), Host(g));

  WriteValue("Neu", "2");
  EXPECT_EQ(ReadHost("victim"), "must stay");
  // The store must be a regular file afterwards, not one of the planted links renamed over it.
  EXPECT_FALSE(fs::is_symlink(Host("registry")));
  EXPECT_EQ(ReadValue("Alt"), "1");
  EXPECT_EQ(ReadValue("Neu"), "2");
  // Each link is still in place, so the writer neither followed nor removed any of them.
  for (const std::string& g : guesses) EXPECT_TRUE(fs::is_symlink(Host(g))) << g;
  // registry, victim and the planted links: no temporary file was left.
  EXPECT_EQ(FilesBesideStore(), 2u + std::size(guesses));
}

// Here the rule is the reverse, for a link at the store's own path. The link is kept and the file
// it ends at is written, even when it goes through a second link or the file does not exist yet.
TEST_F(RegistryStoreFileTest, StoreThatIsALinkStaysALinkAndItsTargetIsWritten) {
  struct Case {
    const char* what;
    const char* linkText;   // what the link at the store's path says
    const char* target;     // the file it ends at, below the root
    bool targetExists;
  };
  const Case cases[] = {
      {"relative link", "real/registry", "real/registry", true},
      {"link to a link", "second", "real/registry", true},
      {"dangling link", "real/registry", "real/registry", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty tree. Links and targets left from the previous case would
    // change where the store path resolves.
    fs::remove_all(Host("real"));
    fs::remove(Host("registry"));
    fs::remove(Host("second"));
    fs::create_directories(Host("real"));
    if (c.targetExists) WriteHost(c.target, "; eigene Zeile\n");
    // Only the "link to a link" case makes the middle link. Like the store's link, its text is
    // relative to the root.
    if (std::string(c.linkText) == "second") fs::create_symlink("real/registry", Host("second"));
    fs::create_symlink(c.linkText, Host("registry"));

    WriteValue("Pfad", "C:\\Spiele");
    EXPECT_TRUE(fs::is_symlink(Host("registry")));
    // This compares the link's text, not only where it resolves.
    EXPECT_EQ(fs::read_symlink(Host("registry")), c.linkText);
    std::string written = ReadHost(c.target);
    EXPECT_NE(written.find("\"Pfad\"=\"C:\\\\Spiele\""), std::string::npos) << written;
    if (c.targetExists) {
      // rfind at position 0 checks that the target still begins with its earlier comment line, so
      // the value was added after the old content.
      EXPECT_EQ(written.rfind("; eigene Zeile\n", 0), 0u);
    }
    EXPECT_EQ(ReadValue("Pfad"), "C:\\Spiele");
  }
}

TEST_F(RegistryStoreFileTest, ReplacedStoreKeepsItsPermissions) {
  WriteValue("a", "1");
  // The mode is changed between the two writes. The second write replaces the file, and the masked
  // bits 07777 must come over unchanged as 0640.
  ASSERT_EQ(chmod(Host("registry").c_str(), 0640), 0);
  WriteValue("b", "2");
  struct stat st;
  ASSERT_EQ(stat(Host("registry").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(RegistryStoreFileTest, OnlyAPlainFileOfBoundedSizeIsReadAndNothingElseIsReplaced) {
  const size_t limit = plat::detail::RegistryStore::kMaxBytes;
  // Each line is 1003 bytes (2 + 1000 + 1) and is read as a comment. The '#' bytes then pad the
  // file to the exact size.
  const std::string line = "; " + std::string(1000, 'x') + "\n";
  struct Case {
    const char* what;
    enum { Fifo, DeviceLink, Sized } kind;
    size_t size;
    bool readable;
  };
  const Case cases[] = {
      {"FIFO", Case::Fifo, 0, false},
      {"link to a device", Case::DeviceLink, 0, false},
      {"a file below the limit, with room for a value", Case::Sized, limit - 256, true},
      {"a file past the limit", Case::Sized, limit + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Host("registry"));
    std::string content;
    switch (c.kind) {
      case Case::Fifo:
        ASSERT_EQ(mkfifo(Host("registry").c_str(), 0600), 0);
        break;
      case Case::DeviceLink:
        // The link ends at a device, not at a regular file.
        fs::create_symlink("/dev/null", Host("registry"));
        break;
      case Case::Sized:
        while (content.size() + line.size() <= c.size) content += line;
        // Example: for limit - 256, whole lines are added while they still fit, and then '#' fills
        // the remainder, so content.size() ends equal to c.size.
        content.append(c.size - content.size(), '#');
        WriteHost("registry", content);
        break;
    }
    plat::TRegistry reg;
    // Even with create set, OpenKey fails for any store it will not read.
    EXPECT_EQ(reg.OpenKey(kKey, true), c.readable);
    if (c.readable) {
      reg.WriteString("x", "y");
      EXPECT_EQ(ReadValue("x"), "y");
      // The old bytes are still a prefix of the file, so the write kept them and added the value
      // after them.
      EXPECT_EQ(ReadHost("registry").compare(0, content.size(), content), 0);
      continue;
    }
    // A plain open without create is refused as well.
    EXPECT_FALSE(reg.OpenKey(kKey, false));
    // Whatever is there stays exactly as it was.
    switch (c.kind) {
      case Case::Fifo:
        EXPECT_TRUE(fs::is_fifo(Host("registry")));
        break;
      case Case::DeviceLink:
        EXPECT_EQ(fs::read_symlink(Host("registry")), "/dev/null");
        break;
      case Case::Sized:
        EXPECT_EQ(fs::file_size(Host("registry")), c.size);
        break;
    }
  }
}

}  // namespace
