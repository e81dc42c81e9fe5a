// The installer on media that earlier rounds could not install from: an
// archive whose end record claims a central directory the file does not
// hold, a medium on a drive mapped deep into the host's folders, and an
// archive with an entry named as the holding folder for set-aside files was.
#include <filesystem>
#include <fstream>
#include <functional>

#include "UserFiles.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"

namespace installer_test {
namespace {

// Sizes after the data, as a streaming writer leaves them: only the central
// directory says where each entry's data ends.
ztest::ZipBuilt StreamedWithoutDirectory(std::vector<ztest::ZipBuildEntry> entries) {
  for (ztest::ZipBuildEntry& e : entries) e.flags |= 0x0008;
  ztest::ZipBuilt z = ztest::BuildZip(entries, {}, false);
  for (std::size_t at : z.localOffsets) {
    ztest::Patch32(z.bytes, at + 18, 0);
    ztest::Patch32(z.bytes, at + 22, 0);
  }
  return z;
}

TEST_F(UserFiles, AnArchiveClaimingItsHoleAsCentralDirectoryIsRefusedAsDamaged) {
  // 1 GB long and a few kB on disk: the entries, a hole, and an end record
  // that claims the whole hole as the directory.
  const ztest::ZipBuilt z = StreamedWithoutDirectory(GameEntries());
  const std::uintmax_t end = (std::uintmax_t(1) << 30) - 22;
  std::string record;
  ztest::Put32(record, 0x06054B50);
  ztest::Put32(record, 0);
  ztest::Put16(record, 4);
  ztest::Put16(record, 4);
  ztest::Put32(record, static_cast<std::uint32_t>(end - z.bytes.size()));
  ztest::Put32(record, static_cast<std::uint32_t>(z.bytes.size()));
  ztest::Put16(record, 0);
  UseArchive(z.bytes);
  const fs::path archive = root_ / "medium" / "install.dat";
  fs::resize_file(archive, end);
  std::ofstream(archive, std::ios::binary | std::ios::app) << record;
  ASSERT_EQ(fs::file_size(archive), end + 22);

  const auto before = Snapshot(drive_);
  InstallAndWait();
  EXPECT_EQ(Differences(Snapshot(drive_), before), "");
  ExpectCleanedUp();
  ASSERT_EQ(Modals().size(), 1u);
  EXPECT_NE(Modals()[0].find(kNotice), std::string::npos) << Modals()[0];
  // Refused while the headers were read: nothing counted, no library run.
  EXPECT_EQ(Form1->ZipUnpacker1->EntryCount(), 0);
  EXPECT_EQ(Form1->ZipUnpacker1->LastResult(), 0);
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 1);
  EXPECT_TRUE(componentMessages.empty()) << componentMessages[0];
}

TEST_F(UserFiles, AMediumOnADriveMappedDeeperThan255BytesInstalls) {
  // The medium's own install.dat and Install.uzl, on drive M:.
  fs::path deep = root_ / "tief";
  while (deep.string().size() <= 300) deep /= "noch-ein-ordner-weiter-unten";
  fs::create_directories(deep);
  fs::copy_file(fs::path(KELVARO_MEDIUM_DIR) / "install.dat", deep / "install.dat");
  fs::copy_file(fs::path(KELVARO_MEDIUM_DIR) / "Install.uzl", deep / "Install.uzl");
  plat::SetDriveMap("C=" + drive_.string() + ";D=/proc;M=" + deep.string() + ";Z=/");
  Form1->UseProgramFolder("M:\\");
  Form1->ZipUnpacker1->SetDLLDirectory("M:\\");
  ASSERT_GT((deep / "install.dat").string().size(), 255u);

  auto expected = Snapshot(drive_);
  const std::vector<std::string> names = ArchiveNames();
  for (const std::string& name : names)
    expected["Spiele/Kelvaro_4762/" + name] = Slurp(fs::path(KELVARO_BINARY_DIR) / "medium-build" / "game" / name);
  ClickStart();
  EXPECT_EQ(Form1->ZipUnpacker1->ZipFilename(), "M:\\install.dat");
  EXPECT_TRUE(componentMessages.empty()) << componentMessages[0];
  EXPECT_TRUE(Modals().empty()) << Modals()[0];
  EXPECT_EQ(Form1->ZipUnpacker1->LastResult(), 0);
  EXPECT_EQ(Form1->ArchiveEntries(), static_cast<int>(names.size()));
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_EQ(Differences(Snapshot(drive_), expected), "");
}

// An entry named as the holding folder used to be, before or after the entry
// that sets the user's program aside.
struct HoldingName {
  const char* name;
  bool first;   // the entry comes before the game's files, else after them
  bool cancel;  // cancelled during the last file, else to the end
};

void PrintTo(const HoldingName& c, std::ostream* os) { *os << c.name; }

class HoldingNames : public UserFiles, public ::testing::WithParamInterface<HoldingName> {};

TEST_P(HoldingNames, DoNotBlockSettingTheUsersFilesAside) {
  std::vector<ztest::ZipBuildEntry> entries = GameEntries();
  const ztest::ZipBuildEntry named{".~Kelvaro_4762", "ein Eintrag, keine Mappe"};
  if (GetParam().first)
    entries.insert(entries.begin(), named);
  else
    entries.push_back(named);
  UseArchive(ztest::BuildZip(entries).bytes);
  auto expected = Snapshot(drive_);
  if (!GetParam().cancel)
    for (const auto& e : entries) expected["Spiele/Kelvaro_4762/" + e.name] = e.data;
  if (GetParam().cancel) CancelDuringFile(static_cast<int>(entries.size()));

  if (GetParam().cancel)
    InstallAndWait();
  else
    ClickStart();  // and no further: the shortcuts would add to the drive
  EXPECT_TRUE(Modals().empty()) << Modals()[0];
  EXPECT_EQ(Differences(Snapshot(drive_), expected), "");
  if (GetParam().cancel)
    ExpectCleanedUp();
  else
    EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_EQ(Form1->Cancelled(), GetParam().cancel);
  EXPECT_FALSE(Form1->ReplacedFiles().Refused());
}

INSTANTIATE_TEST_SUITE_P(Install, HoldingNames,
                         ::testing::Values(HoldingName{"FirstToTheEnd", true, false},
                                           HoldingName{"LastToTheEnd", false, false},
                                           HoldingName{"FirstCancelled", true, true},
                                           HoldingName{"LastCancelled", false, true}),
                         [](const ::testing::TestParamInfo<HoldingName>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace installer_test
