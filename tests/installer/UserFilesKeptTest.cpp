// The installer on archives made for each way an installation can end badly:
// whatever happens, a cancelled or failed installation leaves the drive as it
// was, byte for byte, and a successful one adds the archive and nothing else.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <zlib.h>

#include "FileRights.h"
#include "UserFiles.h"
#include "installer/ZipUnpack.h"
#include "platform/ui/MouseRouter.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using inst::Form1;

struct BadEnd {
  const char* name;
  // Prepares the medium and whatever else makes the installation end badly.
  std::function<void(UserFiles&)> arrange;
  bool notice;  // the error notice is shown (not after a cancel)
};

void PrintTo(const BadEnd& c, std::ostream* os) { *os << c.name; }

class BadEnds : public UserFiles, public ::testing::WithParamInterface<BadEnd> {};

TEST_P(BadEnds, LeaveTheDriveAsItWas) {
  GetParam().arrange(*this);
  const auto before = Snapshot(drive_);
  std::unique_ptr<WithoutFileRights> rights;
  if (fs::exists(target()) && (fs::status(target()).permissions() & fs::perms::owner_exec) == fs::perms::none)
    rights = std::make_unique<WithoutFileRights>();
  InstallAndWait();
  rights.reset();
  fs::permissions(target(), fs::perms::owner_all, fs::perm_options::add);

  EXPECT_EQ(Differences(Snapshot(drive_), before), "");
  ExpectCleanedUp();
  if (GetParam().notice) {
    ASSERT_EQ(Modals().size(), 1u);
    EXPECT_NE(Modals()[0].find(kNotice), std::string::npos) << Modals()[0];
  } else {
    EXPECT_TRUE(Modals().empty());
  }
  EXPECT_FALSE(Form1->Label4->Caption() == "Datentransfer abgeschlossen.");
}

std::string Truncated() {
  const ztest::ZipBuilt z = ztest::BuildZip(GameEntries());
  return z.bytes.substr(0, z.dataOffsets[1] + 4);
}

std::string WithBadChecksum() {
  ztest::ZipBuilt z = ztest::BuildZip(GameEntries());
  z.bytes[z.dataOffsets[2] + 5] ^= 0x40;  // the third entry's data, after two files were written
  return z.bytes;
}

std::uint32_t Le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// The game's files packed by 7z with AES-256 and the installer's password.
std::string SevenZipAes(const fs::path& work, const std::string& level) {
  fs::create_directories(work / "src");
  std::string names;
  for (const auto& e : GameEntries()) {
    Write(work / "src" / e.name, e.data);
    names += " '" + e.name + "'";
  }
  const std::string cmd = "cd '" + (work / "src").string() + "' && 7z a -tzip '-p" + Form1->ArchivePassword() +
                          "' -mem=AES256 -mx" + level + " ../a.zip" + names + " >/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return InstallRun::Slurp(work / "a.zip");
}

// Where the data of entry `n` (0 = first) lies and how long it is, in an
// archive without data descriptors.
std::pair<std::size_t, std::size_t> DataOf(const std::string& bytes, int n) {
  for (std::size_t at = 0;; --n) {
    const std::size_t data = at + 30 + (Le32(bytes, at + 26) & 0xFFFF) + (Le32(bytes, at + 28) & 0xFFFF);
    const std::size_t size = Le32(bytes, at + 18);
    if (n == 0) return {data, size};
    at = data + size;
  }
}

std::string AesWithDamagedThirdEntry(const fs::path& work, std::size_t fromEnd) {
  std::string bytes = SevenZipAes(work, "0");
  const auto [data, size] = DataOf(bytes, 2);
  bytes[data + size - fromEnd] ^= 0x10;
  return bytes;
}

// The third entry deflates to little and declares 1 KB, but holds 64 MB.
std::string SizeBomb() {
  std::vector<ztest::ZipBuildEntry> entries = GameEntries();
  const std::string big(64 << 20, 'x');
  std::string packed(compressBound(static_cast<uLong>(big.size())), '\0');
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(big.data()));
  z.avail_in = static_cast<uInt>(big.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  entries[2] = {"Karten.dat", packed, 8};
  ztest::ZipBuilt built = ztest::BuildZip(entries);
  ztest::Patch32(built.bytes, built.localOffsets[2] + 22, 1024);
  ztest::Patch32(built.bytes, built.centralOffsets[2] + 24, 1024);
  return built.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Install, BadEnds,
    ::testing::Values(
        BadEnd{"MissingArchive", [](UserFiles& t) { t.UseArchive(nullptr); }, true},
        BadEnd{"DamagedArchive", [](UserFiles& t) { t.UseArchive(Truncated()); }, true},
        BadEnd{"EmptyArchive", [](UserFiles& t) { t.UseArchive(ztest::BuildZip({}).bytes); }, true},
        BadEnd{"LibraryFailureAfterTwoFiles", [](UserFiles& t) { t.UseArchive(WithBadChecksum()); }, true},
        BadEnd{"CancelDuringTheThirdFile",
               [](UserFiles& t) {
                 t.UseArchive(ztest::BuildZip(GameEntries()).bytes);
                 t.CancelDuringFile(3);
               },
               false},
        BadEnd{"CancelDuringTheLastFile",
               [](UserFiles& t) {
                 t.UseArchive(ztest::BuildZip(GameEntries()).bytes);
                 t.CancelDuringFile(4);
               },
               false},
        BadEnd{"AesDataChanged", [](UserFiles& t) { t.UseArchive(AesWithDamagedThirdEntry(t.work(), 40)); }, true},
        BadEnd{"AesCodeChanged", [](UserFiles& t) { t.UseArchive(AesWithDamagedThirdEntry(t.work(), 2)); }, true},
        BadEnd{"SizeBomb", [](UserFiles& t) { t.UseArchive(SizeBomb()); }, true},
        BadEnd{"TargetThatCannotBeEntered",
               [](UserFiles& t) {
                 t.UseArchive(ztest::BuildZip(GameEntries()).bytes);
                 fs::permissions(t.target(), fs::perms::owner_read | fs::perms::owner_write);
               },
               true}),
    [](const ::testing::TestParamInfo<BadEnd>& info) { return std::string(info.param.name); });

TEST_F(UserFiles, SuccessAddsTheArchiveAndKeepsEveryOtherFile) {
  const std::vector<ztest::ZipBuildEntry> entries = GameEntries();
  UseArchive(ztest::BuildZip(entries).bytes);
  auto expected = Snapshot(drive_);
  for (const auto& e : entries) expected["Spiele/Kelvaro_4762/" + e.name] = e.data;
  ClickStart();
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_TRUE(Modals().empty());
  // Karten.dat came beside the user's karten.dat; the old program was replaced.
  EXPECT_EQ(Differences(Snapshot(drive_), expected), "");
}

TEST_F(UserFiles, EmptyEntriesAreRecordedAndGoOnCancel) {
  SetTarget("C:\\Neu\\Kelvaro_4762");
  UseArchive(ztest::BuildZip({{"Leer.txt", ""}, {"Auch leer.cfg", ""}, {"Karten.dat", Pattern(100000, 4)}}).bytes);
  const auto before = Snapshot(drive_);
  CancelDuringFile(1);  // the first file that has a size
  InstallAndWait();
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 4);
  EXPECT_EQ(Differences(Snapshot(drive_), before), "");
  EXPECT_TRUE(Modals().empty()) << Modals()[0];
  ExpectCleanedUp();
}

// Entries whose stored names the installer's own header reading sees other
// than the library: the user's file of the name the library writes is still
// kept, on cancel and on failure.
struct OddName {
  const char* name;
  std::string stored;
};

void PrintTo(const OddName& c, std::ostream* os) { *os << c.name; }

class OddNames : public UserFiles, public ::testing::WithParamInterface<OddName> {};

TEST_P(OddNames, TheUsersFileIsKept) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "library failure" : "cancel");
    std::vector<ztest::ZipBuildEntry> entries = {{"Liesmich.txt", "Lies mich."},
                                                 {GetParam().stored, "aus dem Archiv"},
                                                 {"Grafik.dat", Pattern(70000, 5)},
                                                 {"Karten.dat", Pattern(70000, 6)}};
    ztest::ZipBuilt z = ztest::BuildZip(entries);
    if (fail) z.bytes[z.dataOffsets[3] + 9] ^= 0x01;
    UseArchive(z.bytes);
    const auto before = Snapshot(drive_);
    if (!fail) CancelDuringFile(3);
    InstallAndWait();
    EXPECT_EQ(Differences(Snapshot(drive_), before), "");
    ExpectCleanedUp();
    Form1->SpeedButton5Click(Form1->SpeedButton5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Install, OddNames,
    ::testing::Values(OddName{"CutAtTheNameBuffer", std::string(250, 'd') + "/Spielstand.sav"},
                      OddName{"AtTheNameBuffer", std::string(255 - 15, 'e') + "/Spielstand.sav"},
                      OddName{"HoldingANul", std::string("Spielstand.sav\0.txt", 19)},
                      OddName{"WithAFolderPart", "spiel/Spielstand.sav"}),
    [](const ::testing::TestParamInfo<OddName>& info) { return std::string(info.param.name); });

TEST_F(UserFiles, SecondInstallationAfterAFailedOneSucceeds) {
  UseArchive(WithBadChecksum());
  InstallAndWait();
  ExpectCleanedUp();
  driver_->Click(Form1->SpeedButton5);
  const std::vector<ztest::ZipBuildEntry> entries = GameEntries();
  UseArchive(ztest::BuildZip(entries).bytes);
  ClickStart();
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  for (const auto& e : entries) EXPECT_EQ(Slurp(target() / e.name), e.data) << e.name;
  EXPECT_EQ(Slurp(target() / "Spielstand.sav"), "mein Stand");
  EXPECT_EQ(Slurp(target() / "karten.dat"), "meine Karten");
  for (const auto& e : fs::directory_iterator(target()))
    EXPECT_NE(e.path().filename().string().rfind(".~Kelvaro_4762", 0), 0u) << "a holding folder stayed: " << e.path();
  ASSERT_EQ(Modals().size(), 1u);  // the notice of the first attempt only
}

TEST_F(UserFiles, SecondClickOnStartDoesNotCancel) {
  UseArchive(ztest::BuildZip(GameEntries()).bytes);
  // The second click of a double click waits in the queue while the start
  // sound plays, aimed at where "Start" was and "Abbruch" is about to be.
  bool overlap = false;
  DuringFile(1, [&] {
    const plat::TPoint start = Form1->SpeedButton2->FormOffset(), cancel = Form1->SpeedButton3->FormOffset();
    const int left = std::max(start.x, cancel.x), top = std::max(start.y, cancel.y);
    const int right = std::min(start.x + Form1->SpeedButton2->Width(), cancel.x + Form1->SpeedButton3->Width());
    const int bottom = std::min(start.y + Form1->SpeedButton2->Height(), cancel.y + Form1->SpeedButton3->Height());
    overlap = left < right && top < bottom;
    QueueClickAt(Form1, {(left + right) / 2, (top + bottom) / 2});
  });
  ClickStart();
  EXPECT_TRUE(overlap) << "the click lands where both buttons are";
  EXPECT_FALSE(Form1->Cancelled());
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 5);
}

class SecondPressOnStart : public UserFiles, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SecondPressOnStart, NeverCancelsHoweverLateItIsRead) {
  // Without a sound to wait for, the work starts before the second press of
  // a double click exists; it is read while the files are unpacked, where
  // "Abbruch" has taken the place of "Start". The presses' own time stamps
  // tell that it belongs to the click on Start.
  UseArchive(ztest::BuildZip(GameEntries()).bytes);
  audio_->SetDeviceCount(0);
  DuringFile(3, [&] { QueueClick(Form1->SpeedButton3, GetParam()); });
  ClickStart();
  EXPECT_FALSE(Form1->Cancelled());
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(MsAfterThePressOnStart, SecondPressOnStart,
                         ::testing::Values(1u, 120u, 250u, plat::kDoubleClickTime));

TEST_F(UserFiles, ClickOnAbbruchAfterItAppearedStillCancels) {
  UseArchive(ztest::BuildZip(GameEntries()).bytes);
  CancelDuringFile(2);
  InstallAndWait();
  EXPECT_TRUE(Form1->Cancelled());
  ExpectCleanedUp();
}

}  // namespace
}  // namespace installer_test

namespace installer_test {
namespace {

// Archives whose local headers leave the sizes to a ZIP64 field or to a data
// descriptor after the data, made by the tools that write them.
struct ToolArchive {
  const char* name;
  const char* command;  // run in the folder of the files; writes ../a.zip; %F: the file names, %P: the password
  // The file the command pipes in, which the archive holds under the name "-".
  const char* piped = "";
};

void PrintTo(const ToolArchive& c, std::ostream* os) { *os << c.name; }

class ToolArchives : public UserFiles, public ::testing::WithParamInterface<ToolArchive> {};

TEST_P(ToolArchives, InstallInFull) {
  const std::vector<ztest::ZipBuildEntry> entries = GameEntries();
  fs::create_directories(work() / "src");
  std::string names, list;
  for (const auto& e : entries) {
    Write(work() / "src" / e.name, e.data);
    names += " '" + e.name + "'";
    list += "'" + e.name + "',";
  }
  std::string cmd = GetParam().command;
  for (std::size_t at; (at = cmd.find("%F")) != std::string::npos;) cmd.replace(at, 2, names);
  for (std::size_t at; (at = cmd.find("%L")) != std::string::npos;) cmd.replace(at, 2, list);
  for (std::size_t at; (at = cmd.find("%P")) != std::string::npos;) cmd.replace(at, 2, Form1->ArchivePassword());
  cmd = "cd '" + (work() / "src").string() + "' && " + cmd;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  UseArchive(Slurp(work() / "a.zip"));
  auto expected = Snapshot(drive_);
  for (const auto& e : entries) expected["Spiele/Kelvaro_4762/" + (e.name == GetParam().piped ? "-" : e.name)] = e.data;

  ClickStart();
  EXPECT_TRUE(componentMessages.empty()) << componentMessages[0];
  EXPECT_TRUE(Modals().empty()) << Modals()[0];
  EXPECT_EQ(Form1->ArchiveEntries(), 4);
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_EQ(Differences(Snapshot(drive_), expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    Install, ToolArchives,
    ::testing::Values(
        ToolArchive{"ZipForcedZip64", "zip -q -fz ../a.zip %F"},
        ToolArchive{"ZipToAPipe", "zip -q - %F | cat > ../a.zip"},
        // A piped file's size is unknown in advance, so zip writes ZIP64 end
        // records, with real values in the end record's fields too.
        ToolArchive{"ZipEncryptedWithAPipedFile",
                    "cat Karten.dat | zip -q -P '%P' ../a.zip Kelvaro_4762.exe Liesmich.txt - Grafik.dat", "Karten.dat"},
        ToolArchive{"PythonToAPipe",
                    "python3 -c \"import zipfile,sys\n"
                    "with zipfile.ZipFile(sys.stdout.buffer,'w',zipfile.ZIP_DEFLATED) as z:\n"
                    "  for n in [%L]: z.write(n)\" | cat > ../a.zip"},
        ToolArchive{"PythonForcedZip64",
                    "python3 -c \"import zipfile\n"
                    "with zipfile.ZipFile('../a.zip','w',zipfile.ZIP_STORED) as z:\n"
                    "  for n in [%L]:\n"
                    "    with z.open(n,'w',force_zip64=True) as f: f.write(open(n,'rb').read())\""}),
    [](const ::testing::TestParamInfo<ToolArchive>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace installer_test
