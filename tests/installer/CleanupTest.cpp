// The cleanup's limits: it deletes only what resolves inside the target
// folder and removes only the folders that a walk made.
#include <filesystem>
#include <fstream>

#include "InstallRun.h"
#include "installer/FolderWalk.h"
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
  fs::create_directories(OnC("Neu/Tiefer"));
  Form1->TargetFolder = "C:\\Spiele\\Kelvaro_4762\\";
  Form1->ReplacedFiles.Begin(Form1->TargetFolder);
  // As announced by a library that reports names with folders, some climbing out.
  for (const char* name : {"Grafik.dat", "..\\..\\Opfer.txt", "Sub\\..\\..\\..\\Opfer.txt", "Sub\\Karten.dat"}) {
    Form1->ReplacedFiles.BeforeWrite(name);
    inst::AppendRow(Form1->UnpackedFileList, name);
  }
  Write(OnC("Spiele/Kelvaro_4762/Grafik.dat"), "entpackt");
  Write(OnC("Spiele/Kelvaro_4762/Sub/Karten.dat"), "entpackt");
  // "Leer" was there before; "Neu" and "Neu\Tiefer" were made by a walk.
  inst::AppendRow(Form1->FolderList, "C:\\Leer\\", "1");
  inst::AppendRow(Form1->FolderList, "C:\\Neu\\", "0");
  inst::AppendRow(Form1->FolderList, "C:\\Neu\\Tiefer\\", "0");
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
