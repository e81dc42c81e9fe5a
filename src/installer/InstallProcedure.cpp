// What happens after Start: checks of the target, the folders, unpacking
// install.dat, and the progress handler that keeps the window alive (and
// cancellable) while the library works.
#include <optional>
#include <string>

#include "controls/ClrPanel.h"
#include "controls/DcScroll.h"
#include "controls/Pathlab.h"
#include "installer/FolderWalk.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "installer/SizeText.h"
#include "installer/TargetFolder.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/FileRoutines.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace inst {

using namespace plat;

namespace {

// Fewer free bytes than this and the installation does not begin.
constexpr int64_t kLeastFreeBytes = 4800;

}  // namespace

void TForm1::ReturnToStartPage() {
  SB_Beenden->SetVisible(true);
  SB_Hilfe->SetVisible(true);
  SB_Icon->SetLeft(245);
  ColorPanel2->SetVisible(true);
  ColorPanel4->SetVisible(false);
  ColorPanel6->SetVisible(false);
  Repaint();
  Refresh();
}

void TForm1::ShowZeroProgress() {
  ColorPanel2->SetVisible(false);
  ColorPanel4->SetVisible(true);
  ColorPanel6->SetVisible(false);
  DcScroll1->SetPosition(0);
  Label6->SetCaption("0%");
  Label7->SetCaption("");
  Label3->SetCaption("insgesamt: 0%");
  Repaint();
  Refresh();
}

void TForm1::ShowStatusPage(const std::string& Message) {
  Label4->SetCaption(Message);
  Label8->SetCaption("Bitte warten...");
  ColorPanel2->SetVisible(false);
  ColorPanel4->SetVisible(false);
  ColorPanel6->SetVisible(true);
  // Nothing is left to choose while the status page waits for its timer.
  SpeedButton5->SetVisible(false);
  SpeedButton4->SetVisible(false);
  SpeedButton6->SetVisible(false);
  Repaint();
  Refresh();
}

// Every folder made here is remembered, so a cancel can remove it again.
bool TForm1::WalkToTarget(TFolderWalk& walk) {
  const bool walked = WalkFolders(targetFolder_, folderList_, walk);
  lastFolderName_ = walk.LastFolderName;
  return walked;
}

void TForm1::BeginExtractionRecords() {
  unpackedFileList_.SetRowCount(1);
  cancelled_ = false;
  replacedFiles_.Begin(targetFolder_);
}

bool TForm1::PrepareExtraction(const std::string& target, uint64_t totalBytes) {
  targetFolder_ = TargetFolderOf(target);
  TFolderWalk walk;
  if (!WalkToTarget(walk)) return false;
  BeginExtractionRecords();
  overallProgress_.Begin(totalBytes);
  return true;
}

void TForm1::SB_StartClick(TObject* Sender) {
  // "Abbruch" takes the place of "Start": the second press of a double click
  // on Start never becomes a cancel, however soon the work starts.
  Application->DropSecondPressOfDoubleClick();
  // The user sees the progress page before the start sound plays.
  PlayWave("A_Click");
  SpeedButton3->SetVisible(false);
  SB_Beenden->SetVisible(false);
  SB_Hilfe->SetVisible(false);
  SB_Icon->SetLeft(295);
  Label2->SetCaption("Bereite Installation vor...");
  ShowZeroProgress();
  PlayWave("A_Start");

  // One form of the target for the walk, the records, the unpacking and the
  // label, which shows exactly the folder the installation goes into.
  targetFolder_ = TargetFolderOf(PathLabel1->Caption());
  PathLabel1->SetCaption(targetFolder_);

  // Nothing is created on a drive we cannot even enter; a path without a
  // drive would be taken from whatever folder is current.
  const std::string drive = Trim(targetFolder_.substr(0, targetFolder_.find('\\') + 1));
  if (HasDrive(targetFolder_))
    ChDir(drive);
  else
    SetInOutRes(ERROR_INVALID_DRIVE);
  if (IOResult() != 0) {
    ShowNotice("Auf das Laufwerk:", drive, "kann nicht zugegriffen werden.");
    ReturnToStartPage();
    return;
  }

  // 64-bit count, so a large drive is never taken for a full one; an unknown
  // size (-1) is treated as too little room.
  int64_t free = DiskFree(0);
  if (free < 0) free = -free;
  Label9->SetCaption("Freier Speicher: " + std::to_string(free));
  if (free < kLeastFreeBytes) {
    ShowNotice("Auf dem Laufwerk:", drive, "ist nicht gen\xFCgend Speicherplatz.");
    ReturnToStartPage();
    return;
  }

  TFolderWalk walk;
  if (!WalkToTarget(walk)) {
    ShowNotice("Konnte das Unterverzeichnis:", walk.FailedFolder, "nicht erstellen.");
    ReturnToStartPage();
    return;
  }

  ShowZeroProgress();
  BeginExtractionRecords();

  // Unpacking.
  bool failed = false;
  try {
    ZipUnpacker1->SetPassword(archivePassword_);
    // Without a program folder the name alone would find an archive in the current folder.
    ZipUnpacker1->SetZipFilename(programFolder_.empty() ? std::string() : programFolder_ + "install.dat");
    ZipUnpacker1->ExtrBaseDir = targetFolder_;
    overallProgress_.Begin(ZipUnpacker1->UncompressedTotal());
    archiveEntries_ = ZipUnpacker1->EntryCount();
    ZipUnpacker1->ExtractFiles();
    if (cancelled_) return;
    // The component reports a missing archive or unzip library only in its
    // own message box, and the library's failures (and a target it cannot
    // enter) only in its result; none of these is a finished installation.
    failed = ZipUnpacker1->LastResult() != 0 || unpackedFileList_.RowCount() <= 1 || replacedFiles_.Refused();
  } catch (...) {
    failed = true;
  }
  if (failed) {
    ShowNotice("Bei der Installation ist ein", "Fehler aufgetreten.", "Installieren Sie bitte erneut.");
    Abbruch_Click(this);
    Repaint();
    Refresh();
    return;
  }

  // Finished: the kept copies of overwritten files are no longer needed and the
  // shortcut timers take over.
  replacedFiles_.DropOrReturnCopies();
  ShowStatusPage("Datentransfer abgeschlossen.");
  Timer3->SetEnabled(true);
}

void TForm1::ZipUnpacker1Progress(TObject* Sender, ProgressType ProgrType, const std::string& Filename,
                                  int64_t FileSize) {
  if (ProgrType == ProgrFileStart) {
    // Every file the library announces is recorded, empty ones too, once the
    // user's file of that name is out of its way; a file that cannot be moved
    // aside stops the library before it writes.
    if (replacedFiles_.BeforeWrite(Filename))
      AppendRow(unpackedFileList_, Filename);
    else
      ZipUnpacker1->CancelRequested = 1;
  }
  if (FileSize > 0) {
    fileSizeKB_ = FileSize / 1024;
    // A file shown complete gives way to the next one; a file still in
    // progress stays on display.
    if (Label6->Caption() == "100%") {
      Label7->SetCaption("");
      Label2->SetCaption("");
    }
    if (Label7->Caption().empty()) {
      Label7->SetCaption("von " + SizeText(FileSize));
      // The library reports the name as it wrote it, in the host's UTF-8; the
      // line shows it in the window's own code page.
      Label2->SetCaption("Entpacke " + Utf8ToCp1252Lossy(Filename) + " nach ...\\" + lastFolderName_);
    }
    if (fileSizeKB_ < 1) fileSizeKB_ = 1;
    fileDoneKB_ = 0;
  }

  // Each event counts as 32 KB of the current file. Before any file has
  // begun there is no size to divide by, and the file percent stays.
  fileDoneKB_ += 32;
  if (fileSizeKB_ > 0) {
    const int64_t p = fileDoneKB_ * 100 / fileSizeKB_;
    Label6->SetCaption(p < 100 ? std::to_string(p) + "%" : "100%");
  }
  // The overall percent by bytes written of all the archive holds. An archive
  // without a directory's sizes has nothing to divide by: the overall
  // percent stays where it is.
  if (ProgrType == ProgrFileStart) overallProgress_.FileBegins(FileSize > 0 ? static_cast<uint64_t>(FileSize) : 0);
  if (ProgrType == ProgrStep) overallProgress_.Step();
  if (ProgrType == ProgrBatchEnd) overallProgress_.BatchEnds();
  if (const std::optional<int> q = overallProgress_.Percent()) {
    Label3->SetCaption("insgesamt: " + std::to_string(*q) + "%");
    DcScroll1->SetPosition(*q);
  }
  // "Abbruch" lies where "Start" was: a second click on "Start" that waited
  // in the queue (a double click, an impatient click during the start sound)
  // must not become a cancel once it appears.
  if (!SpeedButton3->Visible()) Application->DiscardPendingClicks();
  SpeedButton3->SetVisible(true);

  // The window's messages are served here, inside the unzip library's call:
  // this is what lets "Abbruch" and the window's repaints through.
  Update();
  Refresh();
  Repaint();
  Application->ProcessMessages();
}

}  // namespace inst
