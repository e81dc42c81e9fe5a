// The cleanup's limits: it deletes only what resolves inside the target
// folder and removes only the folders that a walk made.
#include <filesystem>
#include <fstream>

#include "InstallRun.h"
#include "installer/MainForm.h"
#include "installer/ZipUnpack.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using inst::Form1;

void Write(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

using Cleanup = InstallRun;

TEST_F(Cleanup, DeletesOnlyNamesInsideTheTargetAndOnlyFoldersTheWalkMade) {
  Write(OnC("Opfer.txt"), "liegt neben dem Ziel");
  // An earlier installation's program, which this one did not write.
  Write(OnC("Spiele/Kelvaro_4762/Kelvaro_4762.exe"), "das Spiel");
  fs::create_directories(OnC("Spiele/Kelvaro_4762/Sub"));
  fs::create_directories(OnC("Leer"));
  // "Leer" was there before; "Neu" and "Neu\Tiefer" are made by the walk of an
  // earlier attempt, whose folders the list keeps.
  ASSERT_TRUE(Form1->PrepareExtraction("C:\\Leer", 0));
  ASSERT_TRUE(Form1->PrepareExtraction("C:\\Neu\\Tiefer", 0));
  ASSERT_TRUE(Form1->PrepareExtraction("C:\\Spiele\\Kelvaro_4762", 0));
  // As announced by a library that reports names with folders, some climbing
  // out: those are refused before anything is written or recorded.
  for (const char* name : {"Grafik.dat", "..\\..\\Opfer.txt", "Sub\\..\\..\\..\\Opfer.txt", "Sub\\Karten.dat"})
    Form1->ZipUnpacker1Progress(Form1->ZipUnpacker1, inst::ProgrFileStart, name, 0);
  EXPECT_TRUE(Form1->ReplacedFiles().Refused());
  ASSERT_EQ(Form1->UnpackedFileList().RowCount(), 3);
  EXPECT_EQ(Form1->UnpackedFileList().Cells(0, 1), "Grafik.dat");
  EXPECT_EQ(Form1->UnpackedFileList().Cells(0, 2), "Sub\\Karten.dat");
  Write(OnC("Spiele/Kelvaro_4762/Grafik.dat"), "entpackt");
  Write(OnC("Spiele/Kelvaro_4762/Sub/Karten.dat"), "entpackt");
  Form1->Timer2Timer(Form1->Timer2);

  EXPECT_TRUE(fs::exists(OnC("Opfer.txt")));
  EXPECT_FALSE(fs::exists(OnC("Spiele/Kelvaro_4762/Grafik.dat")));
  EXPECT_FALSE(fs::exists(OnC("Spiele/Kelvaro_4762/Sub/Karten.dat")));
  EXPECT_EQ(Slurp(OnC("Spiele/Kelvaro_4762/Kelvaro_4762.exe")), "das Spiel");
  EXPECT_TRUE(fs::exists(OnC("Leer")));
  EXPECT_FALSE(fs::exists(OnC("Neu")));
  EXPECT_TRUE(Modals().empty());
  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
}

TEST_F(Cleanup, WaitsUntilTheArchiveComponentIsIdle) {
  Form1->ZipUnpacker1->ExtractBusy = 1;
  Form1->Abbruch_Click(Form1->SpeedButton3);
  EXPECT_EQ(Form1->ZipUnpacker1->CancelRequested, 1);
  Advance(5000);
  EXPECT_TRUE(Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->Label4->Caption(), "L\xF6sche schon erstellte Daten und Verzeichnisse.");
  Form1->ZipUnpacker1->ExtractBusy = 0;
  Form1->ZipUnpacker1->CancelRequested = 0;
  Advance(1000);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_TRUE(Form1->Timer2->Enabled());
  Advance(2000);
  EXPECT_EQ(Form1->Label4->Caption(), "System wurde wieder bereinigt.");
}

}  // namespace
}  // namespace installer_test
