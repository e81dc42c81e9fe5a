// Archives whose names hold letters beyond ASCII, as DOS and Windows tools,
// tools that mark UTF-8 and the zip tool of this system write them: the
// installed tree has the names the user reads, in the host's UTF-8, and the
// progress line shows them so too.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "UserFiles.h"
#include "installer/ZipUnpack.h"

namespace installer_test {
namespace {

struct NamedFile {
  std::string stored;  // as the archive holds the name
  std::string host;    // the installed file's name
  std::string shown;   // in the progress line (the window's code page)
};

struct NamesCase {
  const char* label;
  std::vector<NamedFile> files;
  std::uint16_t flags;  // of a built archive's entries
  const char* tool;     // made by this command from files named `host` instead, when set
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.label; }

class ArchiveNames : public UserFiles, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(ArchiveNames, InstallUnderTheNamesTheUserReads) {
  const NamesCase& c = GetParam();
  std::vector<ztest::ZipBuildEntry> entries;
  for (std::size_t i = 0; i < c.files.size(); ++i)
    entries.push_back({c.files[i].stored, Pattern(5000 + i * 1000, static_cast<char>(i)), 0, c.flags});
  if (c.tool) {
    const fs::path src = work() / "src";
    std::string names;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      Write(src / c.files[i].host, entries[i].data);
      names += " '" + c.files[i].host + "'";
    }
    const std::string cmd = "cd '" + src.string() + "' && " + c.tool + " ../a.zip" + names + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    UseArchive(Slurp(work() / "a.zip"));
  } else {
    UseArchive(ztest::BuildZip(entries).bytes);
  }
  auto expected = Snapshot(drive_);
  for (std::size_t i = 0; i < c.files.size(); ++i) expected["Spiele/Kelvaro_4762/" + c.files[i].host] = entries[i].data;

  std::vector<std::string> lines;
  auto handler = Form1->ZipUnpacker1->OnProgress;
  Form1->ZipUnpacker1->OnProgress = [&, handler](plat::TObject* s, inst::ProgressType t, const std::string& name,
                                                 std::int64_t size) {
    handler(s, t, name, size);
    if (t == inst::ProgrFileStart) lines.push_back(Form1->Label2->Caption());
  };
  ClickStart();
  EXPECT_TRUE(componentMessages.empty()) << componentMessages[0];
  EXPECT_TRUE(Modals().empty()) << Modals()[0];
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_EQ(Differences(Snapshot(drive_), expected), "");
  // In the order the archive holds them, which a tool may choose.
  std::vector<std::string> shown;
  for (const NamedFile& f : c.files) shown.push_back("Entpacke " + f.shown + " nach ...\\Kelvaro_4762\\");
  std::sort(lines.begin(), lines.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(lines, shown);
}

// Names in the code page 437 of DOS and Windows tools, and in UTF-8. The
// progress line is in Windows-1252, which lacks some of the letters.
const std::vector<NamedFile> kCp437Names = {{"Spielst\x84nde.dat", "Spielst\u00e4nde.dat", "Spielst\xE4nde.dat"},
                                            {"Gr\x81\xE1" "e.dat", "Gr\u00fc\u00dfe.dat", "Gr\xFC\xDF" "e.dat"}};
const std::vector<NamedFile> kUtf8Names = {
    {"Spielst\u00e4nde.dat", "Spielst\u00e4nde.dat", "Spielst\xE4nde.dat"},
    {"Gr\u00fc\u00dfe \u20ac.dat", "Gr\u00fc\u00dfe \u20ac.dat", "Gr\xFC\xDF" "e \x80.dat"},
    {"\u0141\u00f3d\u017a.txt", "\u0141\u00f3d\u017a.txt", "?\xF3" "d?.txt"}};

INSTANTIATE_TEST_SUITE_P(
    Makers, ArchiveNames,
    ::testing::Values(NamesCase{"CodePage437WithoutTheFlag", kCp437Names, 0, nullptr},
                      NamesCase{"Utf8WithTheFlag", kUtf8Names, 0x0800, nullptr},
                      NamesCase{"TheZipTool", kUtf8Names, 0, "LC_ALL=C.UTF-8 zip -q"},
                      NamesCase{"SevenZip", kUtf8Names, 0, "LC_ALL=C.UTF-8 7z a -tzip"}),
    [](const ::testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace installer_test
