// Cancel and cleanup of the main window: "Abbruch" (or an archive error) asks
// the archive component to stop, waits until it is idle, then deletes what
// the installation unpacked and the folders it made, deepest first, and puts
// back the user's files that the archive had replaced.
#include <string>

#include "controls/ClrPanel.h"
#include "installer/MainForm.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/FileRoutines.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace inst {

using namespace plat;

void TForm1::Abbruch_Click(TObject* Sender) {
  cancelled_ = true;
  PlayWave("A_Click");
  // The unpacker checks this flag when it next reports progress.
  if (ZipUnpacker1->ExtractBusy) ZipUnpacker1->CancelRequested = 1;
  ShowStatusPage("L\xF6sche schon erstellte Daten und Verzeichnisse.");
  Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer(TObject* Sender) {
  // The cleanup never starts while the library is still writing.
  if (ZipUnpacker1->ExtractBusy) return;
  Timer1->SetEnabled(false);
  Timer2->SetEnabled(true);
}

void TForm1::Timer2Timer(TObject* Sender) {
  Timer2->SetEnabled(false);

  // The unpacked files, last first, by exactly the names the library wrote;
  // a name that does not stay inside the target folder deletes nothing. The
  // game program needs no step of its own: when this installation wrote it,
  // it is among them; when not, it is the user's.
  for (int row = unpackedFileList_.RowCount() - 1; row >= 1; --row)
    replacedFiles_.RemoveWritten(unpackedFileList_.Cells(0, row));
  // The user's own files that the archive replaced return.
  replacedFiles_.PutBack();

  ChDir(programFolder_);
  IOResult();

  // The folders the walks made ("0"), deepest first; folders that were there
  // before ("1") stay.
  for (int row = folderList_.RowCount() - 1; row >= 1; --row) {
    if (folderList_.Cells(1, row) != "0") continue;
    const std::string folder = folderList_.Cells(0, row);
    if (!DirectoryExists(folder)) continue;
    RmDir(folder);
    if (IOResult() != 0) MessageDlg("Verzeichnis kann nicht gel\xF6scht werden", mtWarning, mbOK);
  }

  SB_Beenden->SetVisible(true);
  SB_Hilfe->SetVisible(true);
  SB_Icon->SetLeft(245);
  Label4->SetCaption("System wurde wieder bereinigt.");
  Label8->SetCaption("Dateien und Verzeichnisse gel\xF6scht.");
  SpeedButton5->SetVisible(true);
  SpeedButton4->SetVisible(false);
  SpeedButton6->SetVisible(false);
  Repaint();
  Refresh();
  if (quitAfterCleanup_) Close();
}

void TForm1::SpeedButton5Click(TObject* Sender) {
  SpeedButton5->SetVisible(false);
  SpeedButton4->SetVisible(true);
  SpeedButton6->SetVisible(true);
  ReturnToStartPage();
}

}  // namespace inst
