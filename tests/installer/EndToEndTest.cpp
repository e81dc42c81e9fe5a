// The installer driven as a user drives it, on the real medium: install.dat
// unpacked by Install.uzl into a temporary drive, shortcuts read back by an
// outside reader, cancel and cleanup, and the refusals before anything is made.
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>

#include "InstallRun.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Surface.h"
#include "controls/ClrPanel.h"
#include "controls/DcScroll.h"
#include "installer/MainForm.h"
#include "installer/ZipUnpack.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using inst::Form1;

// The default target as the form reports it, with its trailing backslash; the shortcut fields are
// expected to build on this same text.
const char kTarget[] = "C:\\Programme\\Spiele\\Kelvaro_4762\\";

// Only the direct entries of the folder, not a recursive walk, so the tests compare one level at a
// time.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Makes any missing parent folders first, so a test can place a file deep in a drive that lacks
// them; an existing file is overwritten.
void Write(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// The game file as the build packed it.
std::string Packed(const std::string& name) {
  // The reference bytes for each installed file, which is compared byte for byte after unpacking.
  return InstallRun::Slurp(fs::path(KELVARO_BINARY_DIR) / "medium-build" / "game" / name);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using EndToEnd = InstallRun;

// Runs a whole installation to the end of the shortcut steps on the real medium with the default
// target.
TEST_F(EndToEnd, FullInstallationLeavesTheArchiveAndTwoShortcuts) {
  const std::vector<std::string> names = ArchiveNames();
  // The file list has one more row than this count because row 0 is a header, which is why the
  // cells are read at i + 1.
  ASSERT_EQ(names.size(), 7u);
  ClickStart();

  EXPECT_TRUE(Modals().empty());
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  EXPECT_EQ(Form1->Label8->Caption(), "Bitte warten...");
  EXPECT_TRUE(Form1->ColorPanel6->Visible());
  EXPECT_FALSE(Form1->ColorPanel4->Visible());
  EXPECT_FALSE(Form1->SpeedButton5->Visible());
  EXPECT_FALSE(Form1->SB_Beenden->Visible());
  EXPECT_EQ(Form1->SB_Icon->Left(), 295);
  EXPECT_EQ(Form1->Label3->Caption(), "insgesamt: 100%");
  EXPECT_EQ(Form1->DcScroll1->Position(), 100);
  EXPECT_EQ(Form1->TargetFolder(), kTarget);
  EXPECT_EQ(Form1->LastFolderName(), "Kelvaro_4762\\");
  // The start click's sound comes first, then the start sound, played synchronously.
  ASSERT_GE(audio_->Plays().size(), 2u);
  EXPECT_EQ(audio_->Plays()[0].source, "A_Click");
  EXPECT_EQ(audio_->Plays()[1].source, "A_Start");
  EXPECT_TRUE(audio_->Plays()[1].sync);

  // The walk: the drive root was there, the three folders were made.
  const std::pair<const char*, const char*> rows[] = {{"C:\\", "1"},
                                                      {"C:\\Programme\\", "0"},
                                                      {"C:\\Programme\\Spiele\\", "0"},
                                                      {kTarget, "0"}};
  // Five rows: the header and the four levels of the walk, from the drive root down to the target.
  ASSERT_EQ(Form1->FolderList().RowCount(), 5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Form1->FolderList().Cells(0, i + 1), rows[i].first);
    EXPECT_EQ(Form1->FolderList().Cells(1, i + 1), rows[i].second);
  }

  // Every file of the archive, as it was packed, and nothing else.
  const fs::path target = OnC("Programme/Spiele/Kelvaro_4762");
  ASSERT_EQ(Form1->UnpackedFileList().RowCount(), 8);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Form1->UnpackedFileList().Cells(0, static_cast<int>(i) + 1), names[i]);
    EXPECT_EQ(Slurp(target / names[i]), Packed(names[i])) << names[i];
  }
  EXPECT_EQ(FilesIn(target), std::set<std::string>(names.begin(), names.end()));

  // The shortcut steps, one after the other.
  Advance(1499);
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  Advance(1);
  EXPECT_EQ(Form1->Label4->Caption(), "Erstelle Desktopicon...");
  EXPECT_TRUE(fs::exists(OnC("Desktop/Kelvaro_4762.lnk")));
  Advance(2500);
  EXPECT_EQ(Form1->Label4->Caption(), "Erstelle Startmen\xFCverkn\xFCpfung...");
  EXPECT_TRUE(fs::exists(OnC("Startmenue/Programme/Kelvaro_4762/Kelvaro_4762.lnk")));
  Advance(2500);
  EXPECT_EQ(Form1->Label8->Caption(), "Installation erfolgreich abgeschlossen.");
  EXPECT_EQ(Form1->Label4->Caption(), "Lesen sie bitte noch die Installationshinweise und dann viel Spa\xDF.");
  EXPECT_TRUE(Form1->SpeedButton4->Visible());
  EXPECT_TRUE(Form1->SpeedButton6->Visible());
  EXPECT_FALSE(Form1->SB_Beenden->Visible());
  EXPECT_FALSE(Form1->SB_Hilfe->Visible());
  EXPECT_TRUE(Modals().empty());
  Screenshot("Install-finished");

  // Everything above has already been checked when the link fields are skipped for want of the
  // outside reader.
  if (system("command -v lnkinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "lnkinfo is not installed";
  for (const fs::path& link : {OnC("Desktop/Kelvaro_4762.lnk"), OnC("Startmenue/Programme/Kelvaro_4762/Kelvaro_4762.lnk")}) {
    // Each link is read back into a map from field name to value, so a missing field compares as
    // an empty string.
    auto f = LnkInfo(link);
    EXPECT_EQ(f["Local path"], std::string(kTarget) + "Kelvaro_4762.exe") << link;
    EXPECT_EQ(f["Working directory"], kTarget) << link;
    EXPECT_EQ(f["Icon location"], std::string(kTarget) + "Kelvaro_4762.ico") << link;
    EXPECT_EQ(f["Icon index"], "0") << link;
  }
}

TEST_F(EndToEnd, CancelDuringTheThirdFileRemovesEverythingItMade) {
  // A file of the user's beside the new folders: the cleanup must remove Neu but leave Spiele and
  // this file as they were.
  Write(OnC("Spiele/Spielstand.sav"), "eigener Stand");
  SetTarget("C:\\Spiele\\Neu\\Kelvaro_4762");
  // The user clicks "Abbruch" while the third file is unpacked; the click has
  // to get through the installer's own message processing.
  DuringFile(3, [&] {
    Screenshot("Install-progress");
    QueueClick(Form1->SpeedButton3);
  });
  ClickStart();

  EXPECT_TRUE(Form1->Cancelled());
  EXPECT_EQ(Form1->ZipUnpacker1->ExtractBusy, 0);
  // The header and three files: the third is listed at its start, before the cancel arrives.
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 4);
  EXPECT_EQ(Form1->Label4->Caption(), "L\xF6sche schon erstellte Daten und Verzeichnisse.");
  EXPECT_EQ(Form1->Label8->Caption(), "Bitte warten...");
  EXPECT_TRUE(Form1->ColorPanel6->Visible());
  EXPECT_FALSE(Form1->SpeedButton5->Visible());
  EXPECT_FALSE(Form1->Timer3->Enabled());
  // ClickStart returns before the cleanup runs, so the unpacked file is still there.
  EXPECT_TRUE(fs::exists(OnC("Spiele/Neu/Kelvaro_4762/Grafik.dat")));

  // Polling once a second until the component is idle, then two seconds.
  Advance(2999);
  EXPECT_TRUE(fs::exists(OnC("Spiele/Neu/Kelvaro_4762/Grafik.dat")));
  Advance(1);
  EXPECT_FALSE(fs::exists(OnC("Spiele/Neu")));
  EXPECT_EQ(Slurp(OnC("Spiele/Spielstand.sav")), "eigener Stand");
  EXPECT_EQ(FilesIn(OnC("Spiele")), std::set<std::string>{"Spielstand.sav"});
  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
  EXPECT_EQ(Form1->Label8->Caption(), "Dateien und Verzeichnisse gel\xF6scht.");
  EXPECT_TRUE(Form1->SpeedButton5->Visible());
  EXPECT_TRUE(Form1->SB_Beenden->Visible());
  EXPECT_EQ(Form1->SB_Icon->Left(), 245);
  EXPECT_TRUE(Modals().empty());
  Screenshot("Install-cleaned");
  // The success texts never came.
  Advance(10000);
  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");

  // OK on the cleaned page leads back to the start page.
  driver_->Click(Form1->SpeedButton5);
  EXPECT_TRUE(Form1->ColorPanel2->Visible());
  EXPECT_FALSE(Form1->ColorPanel6->Visible());
  EXPECT_FALSE(Form1->SpeedButton5->Visible());
  EXPECT_TRUE(Form1->SpeedButton4->Visible());
}

// The session ending or a signal (SIGTERM, SIGINT) reaches the installer as a quit request.
void QueueQuitRequest(plat::THeadlessBackend& backend) {
  plat::TInputEvent e;
  e.kind = plat::TInputEvent::QuitRequest;
  backend.Inject(e);
}

// The first quit request only cancels; the application is checked as terminated only once the 3000
// ms cleanup has run.
TEST_F(EndToEnd, AQuitRequestDuringTheExtractionCancelsItAndEndsOnceTheCleanupRan) {
  SetTarget("C:\\Spiele\\Neu\\Kelvaro_4762");
  DuringFile(3, [&] { QueueQuitRequest(driver_->Backend()); });
  ClickStart();
  EXPECT_TRUE(Form1->Cancelled());
  EXPECT_FALSE(plat::Application->Terminated()) << "not before the cleanup";
  EXPECT_TRUE(Form1->Visible());
  QueueQuitRequest(driver_->Backend());  // asked again while the cleanup waits
  Advance(3000);
  EXPECT_FALSE(fs::exists(OnC("Spiele/Neu")));
  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
  EXPECT_TRUE(plat::Application->Terminated());
  EXPECT_FALSE(Form1->Visible());
  EXPECT_TRUE(Modals().empty());
}

// With nothing under way, one pump of the queued request ends the application, and since no
// extraction began it counts as no cancel.
TEST_F(EndToEnd, AQuitRequestOnTheStartPageEndsAtOnce) {
  QueueQuitRequest(driver_->Backend());
  driver_->Pump();
  EXPECT_TRUE(plat::Application->Terminated());
  EXPECT_FALSE(Form1->Visible());
  EXPECT_FALSE(Form1->Cancelled());
}

// The progress page as the window shows it, pixel by pixel.
std::vector<uint32_t> Pixels(plat::TCustomForm* form) {
  // Paints first, so the surface holds the page as it is now; pixels are stored row by row, so
  // index i is y * width + x.
  form->PaintNow();
  const plat::Surface* s = form->Surface()->GetSurface();
  std::vector<uint32_t> px;
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x) px.push_back(s->PixelRGB(x, y));
  return px;
}

// The first attempt is caught during file 3 and the second during file 6, so the labels' texts
// differ by design and are masked out below.
TEST_F(EndToEnd, ASecondAttemptDrawsTheProgressPageAsTheFirstDid) {
  SetTarget("C:\\Spiele\\Neu\\Kelvaro_4762");
  std::vector<uint32_t> first, second;
  DuringFile(3, [&] {
    first = Pixels(Form1);
    QueueClick(Form1->SpeedButton3);
  });
  ClickStart();
  Advance(3000);
  driver_->Click(Form1->SpeedButton5);  // OK: back to the start page
  ASSERT_TRUE(Form1->ColorPanel2->Visible());
  DuringFile(6, [&] {
    second = Pixels(Form1);
    Screenshot("Install-progress-second-attempt");
    QueueClick(Form1->SpeedButton3);
  });
  ClickStart();
  Advance(3000);
  ASSERT_EQ(first.size(), second.size());
  // The texts of the labels tell the progress of the moment; everything else is the page.
  const int width = Form1->Surface()->Width();
  std::vector<plat::TRect> texts;
  for (plat::TLabel* l : {Form1->Label2, Form1->Label6, Form1->Label7, Form1->Label3}) {
    // Label rectangles are turned into form coordinates by subtracting the form's own screen
    // origin. A label at (120, 340) on a form at (100, 300) gives a rectangle starting at (20,
    // 40).
    plat::TPoint o = l->ClientToScreen(plat::Point(0, 0)), f = Form1->ClientToScreen(plat::Point(0, 0));
    texts.push_back(plat::Rect(o.x - f.x, o.y - f.y, o.x - f.x + l->Width(), o.y - f.y + l->Height()));
  }
  size_t differ = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    // Undoes the row-major index: with width 400, i = 805 is the point (5, 2).
    plat::TPoint p = plat::Point(int(i) % width, int(i) / width);
    bool inText = false;
    for (const plat::TRect& r : texts) inText = inText || r.Contains(p);
    // Counts a pixel only when it lies outside every label rectangle and differs between the two
    // attempts.
    differ += !inText && first[i] != second[i];
  }
  EXPECT_EQ(differ, 0u) << "pixels of the page that differ from the first attempt";
}

TEST_F(EndToEnd, CancelPutsBackTheUsersFilesThatTheArchiveReplaced) {
  // Karten.dat is replaced before the cancel, Liesmich.txt would have been after it.
  Write(OnC("Spiele/Kelvaro_4762/Karten.dat"), "meine Karten");
  Write(OnC("Spiele/Kelvaro_4762/Liesmich.txt"), "meine Notizen");
  Write(OnC("Spiele/Kelvaro_4762/Notiz.txt"), "nicht im Archiv");
  SetTarget("C:\\Spiele\\Kelvaro_4762");
  bool replaced = false;
  DuringFile(3, [&] {
    // Taken while the third file is unpacked, to prove Karten.dat had really been overwritten with
    // the packed copy before the cancel.
    replaced = Slurp(OnC("Spiele/Kelvaro_4762/Karten.dat")) == Packed("Karten.dat");
    QueueClick(Form1->SpeedButton3);
  });
  ClickStart();
  EXPECT_TRUE(replaced);
  Advance(3000);

  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
  const fs::path target = OnC("Spiele/Kelvaro_4762");
  // After the cleanup both replaced files hold the user's content again, and Notiz.txt, which is
  // not in the archive, was never touched.
  EXPECT_EQ(FilesIn(target), (std::set<std::string>{"Karten.dat", "Liesmich.txt", "Notiz.txt"}));
  EXPECT_EQ(Slurp(target / "Karten.dat"), "meine Karten");
  EXPECT_EQ(Slurp(target / "Liesmich.txt"), "meine Notizen");
  EXPECT_EQ(Slurp(target / "Notiz.txt"), "nicht im Archiv");
  EXPECT_TRUE(Modals().empty());
}

TEST_F(EndToEnd, SuccessDropsTheKeptCopiesOfReplacedFiles) {
  Write(OnC("Spiele/Kelvaro_4762/Karten.dat"), "meine Karten");
  Write(OnC("Spiele/Kelvaro_4762/Notiz.txt"), "nicht im Archiv");
  SetTarget("C:\\Spiele\\Kelvaro_4762");
  ClickStart();
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  std::vector<std::string> names = ArchiveNames();
  std::set<std::string> expected(names.begin(), names.end());
  expected.insert("Notiz.txt");
  EXPECT_EQ(FilesIn(OnC("Spiele/Kelvaro_4762")), expected);
  EXPECT_EQ(Slurp(OnC("Spiele/Kelvaro_4762/Karten.dat")), Packed("Karten.dat"));
  // On success nothing replaced is kept any more, while Notiz.txt, which is not in the archive,
  // stays.
  EXPECT_TRUE(Form1->ReplacedFiles().Files().empty());
}

TEST_F(EndToEnd, ArchiveErrorCleansUpTheFoldersTheWalkMade) {
  // install.dat cut off inside its second entry: the entry-header reader
  // raises a stream error when the archive is named.
  const fs::path medium = root_ / "medium";
  fs::create_directories(medium);
  std::string bytes = Slurp(fs::path(KELVARO_MEDIUM_DIR) / "install.dat");
  // Reads n little-endian bytes at the given offset of the archive.
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<size_t>(v);
  };
  // The second local header starts after the first one's 30 fixed bytes, its name, its extra field
  // and its stored data. Name 10, extra 0 and data 1000 give offset 1040.
  size_t second = 30 + le(26, 2) + le(28, 2) + le(18, 4);
  // When the first entry's data is followed by a descriptor with its own signature, its 16 bytes
  // are skipped too.
  if (bytes.substr(second, 4) == std::string("PK\x07\x08", 4)) second += 16;  // a data descriptor
  ASSERT_EQ(bytes.substr(second, 4), std::string("PK\x03\x04", 4));
  // Keeps the second header, its name and 8 more bytes, so the archive ends inside the second
  // entry.
  bytes.resize(second + 30 + le(second + 26, 2) + 8);
  Write(medium / "install.dat", bytes);
  UseMedium(medium);
  SetTarget("C:\\Neu\\Kelvaro_4762");

  ClickStart();
  ASSERT_EQ(Modals().size(), 1u);
  EXPECT_TRUE(Contains(Modals()[0], "Hinweis:|Bei der Installation ist ein|Fehler aufgetreten.|Installieren Sie bitte erneut."))
      << Modals()[0];
  // Only the header row: the error came before any file was listed.
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 1);
  EXPECT_EQ(Form1->Label4->Caption(), "L\xF6sche schon erstellte Daten und Verzeichnisse.");
  // The target folder the walk made stays until the cleanup runs 3000 ms later.
  EXPECT_TRUE(fs::exists(OnC("Neu/Kelvaro_4762")));
  Advance(3000);
  EXPECT_FALSE(fs::exists(OnC("Neu")));
  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
  EXPECT_TRUE(Form1->SpeedButton5->Visible());
}

TEST_F(EndToEnd, FolderThatStillHoldsOtherFilesGivesTheWarningAndTheCleanupGoesOn) {
  SetTarget("C:\\Neu\\Kelvaro_4762");
  DuringFile(3, [&] {
    // Written during extraction into Neu, which the walk made, so the cleanup can remove
    // Kelvaro_4762 but not Neu.
    Write(OnC("Neu/fremd.txt"), "nicht vom Installer");
    QueueClick(Form1->SpeedButton3);
  });
  ClickStart();
  Advance(3000);
  ASSERT_EQ(Modals().size(), 1u);
  EXPECT_TRUE(Contains(Modals()[0], "Verzeichnis kann nicht gel\xF6scht werden")) << Modals()[0];
  EXPECT_FALSE(fs::exists(OnC("Neu/Kelvaro_4762")));
  EXPECT_EQ(FilesIn(OnC("Neu")), std::set<std::string>{"fremd.txt"});
  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
}

// A refused start: its test name, the target entered, and the notice expected after the heading in
// the modal text.
struct Refusal {
  const char* name;
  const char* target;
  const char* notice;
};

class RefusedStart : public InstallRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedStart, GivesItsNoticeAndTheStartPage) {
  // A file where the walk needs a folder.
  Write(OnC("Spiele"), "keine Mappe");
  SetTarget(GetParam().target);
  const std::set<std::string> before = FilesIn(drive_);
  ClickStart();

  ASSERT_EQ(Modals().size(), 1u);
  EXPECT_TRUE(Contains(Modals()[0], std::string("Hinweis:|") + GetParam().notice)) << Modals()[0];
  EXPECT_TRUE(Form1->ColorPanel2->Visible());
  EXPECT_FALSE(Form1->ColorPanel4->Visible());
  EXPECT_FALSE(Form1->ColorPanel6->Visible());
  EXPECT_TRUE(Form1->SB_Beenden->Visible());
  EXPECT_TRUE(Form1->SB_Hilfe->Visible());
  EXPECT_EQ(Form1->SB_Icon->Left(), 245);
  // The refusal comes before anything is made: the drive is as before, no file is listed and
  // neither timer runs.
  EXPECT_EQ(FilesIn(drive_), before);
  EXPECT_EQ(Form1->UnpackedFileList().RowCount(), 1);
  EXPECT_FALSE(Form1->Timer3->Enabled());
  EXPECT_FALSE(Form1->Timer1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Install, RefusedStart,
    ::testing::Values(
        Refusal{"UnmappedDrive", "Q:\\Spiele\\Kelvaro_4762", "Auf das Laufwerk:|Q:\\|kann nicht zugegriffen werden."},
        Refusal{"DriveWithoutSpace", "D:\\Kelvaro_4762", "Auf dem Laufwerk:|D:\\|ist nicht gen\xFCgend Speicherplatz."},
        Refusal{"FolderThatCannotBeMade", "C:\\Spiele\\Kelvaro_4762",
                "Konnte das Unterverzeichnis:|C:\\Spiele\\|nicht erstellen."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, TooLittleSpaceShowsTheCountItFound) {
  SetTarget("D:\\Kelvaro_4762");
  ClickStart();
  // The free space found is shown as a plain count, here 0.
  EXPECT_EQ(Form1->Label9->Caption(), "Freier Speicher: 0");
}

TEST_F(EndToEnd, BothTogglesOffGiveTheClosingTextAbout100msAfterTheFirst1500) {
  // The two labels switch off the desktop link and the start menu link.
  driver_->Click(Form1->Label5);
  driver_->Click(Form1->Label1);
  ASSERT_FALSE(Form1->DesktopLinkWanted());
  ASSERT_FALSE(Form1->StartMenuLinkWanted());
  // The help was read first.
  driver_->AnswerNextModal(plat::mrOk);
  driver_->Click(Form1->SB_Hilfe);
  ASSERT_TRUE(Form1->HintsRead());
  ClickStart();
  ASSERT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");

  // Without links the steps are skipped: the closing text comes 100 ms after the 1500 ms step,
  // still absent at 1599 ms and shown at 1600 ms.
  Advance(1500);
  EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
  Advance(99);
  EXPECT_EQ(Form1->Label8->Caption(), "Bitte warten...");
  Advance(1);
  EXPECT_EQ(Form1->Label8->Caption(), "Installation erfolgreich abgeschlossen.");
  EXPECT_EQ(Form1->Label4->Caption(), "Viel Spa\xDF beim Spielen von Kelvaro_4762.");
  EXPECT_FALSE(fs::exists(OnC("Desktop/Kelvaro_4762.lnk")));
  EXPECT_FALSE(fs::exists(OnC("Startmenue/Programme/Kelvaro_4762")));
}

TEST_F(EndToEnd, StartMenuFolderThatCannotBeMadeGivesItsNoticeAndTheClosingStillFollows) {
  // A file where the start menu folder belongs makes only that step fail.
  Write(OnC("Startmenue/Programme/Kelvaro_4762"), "keine Mappe");
  ClickStart();
  // 1500 ms plus 2500 ms brings the start menu step and its notice; the closing step follows 2500
  // ms later.
  Advance(4000);
  ASSERT_EQ(Modals().size(), 1u);
  EXPECT_TRUE(Contains(Modals()[0], "Hinweis:|Konnte Startmen\xFCverkn\xFCpfung|nicht erstellen.")) << Modals()[0];
  EXPECT_TRUE(fs::exists(OnC("Desktop/Kelvaro_4762.lnk")));
  Advance(2500);
  EXPECT_EQ(Form1->Label8->Caption(), "Installation erfolgreich abgeschlossen.");
}

}  // namespace
}  // namespace installer_test

namespace installer_test {
namespace {

// arrange gets the root of drive C and prepares it before the start; desktopLink says whether the
// desktop link should exist afterwards.
struct ShortcutCase {
  const char* name;
  std::function<void(const fs::path& driveC)> arrange;
  bool desktopLink;
};

class ShortcutChain : public InstallRun, public ::testing::WithParamInterface<ShortcutCase> {};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

TEST_P(ShortcutChain, GoesOnToTheClosingStep) {
  GetParam().arrange(drive_);
  ClickStart();
  // The three shortcut steps' delays added up, as in the full installation: 6500 ms.
  Advance(1500 + 2500 + 2500);
  EXPECT_TRUE(Modals().empty()) << Modals()[0];
  EXPECT_EQ(fs::exists(OnC("Desktop/Kelvaro_4762.lnk")), GetParam().desktopLink);
  EXPECT_TRUE(fs::is_regular_file(OnC("Startmenue/Programme/Kelvaro_4762/Kelvaro_4762.lnk")));
  EXPECT_EQ(Form1->Label8->Caption(), "Installation erfolgreich abgeschlossen.");
  EXPECT_TRUE(Form1->SpeedButton4->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Install, ShortcutChain,
    ::testing::Values(
        ShortcutCase{"StartMenuFolderThere",
                     [](const fs::path& c) { fs::create_directories(c / "Startmenue/Programme/Kelvaro_4762"); },
                     true},
        // The desktop is a file, so its link cannot be written; nothing says so.
        ShortcutCase{"DesktopLinkCannotBeWritten",
                     [](const fs::path& c) {
                       // Whatever the desktop held is removed first, so a file with that name can
                       // take its place.
                       fs::remove_all(c / "Desktop");
                       Write(c / "Desktop", "keine Mappe");
                     },
                     false}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace installer_test
