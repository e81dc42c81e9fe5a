#pragma once
// TForm1: the installer's main window, with the splash picture, the caption
// bar and three pages below it: the start page (target path, the two shortcut
// toggles, "Start"), the progress page and the status page. Closing it ends
// the program. The install procedure, cancel, cleanup and the shortcut steps
// run on the pages, controls, lists and timers declared here.
#include <cstdint>
#include <string>

#include "controls/StrTable.h"
#include "installer/OverallProgress.h"
#include "installer/ReplacedFiles.h"
#include "installer/ZipDecl.h"
#include "platform/ui/Form.h"

namespace plat {
class TImage;
class TLabel;
class TSpeedButton;
class TTimer;
}  // namespace plat
namespace ctl {
class TBackground;
class TCaptionBar;
class TClrBevel;
class TColorPanel;
class TDcScroll;
class TPathLabel;
}  // namespace ctl

namespace inst {

class TShellLink;
class TWave;
class TZipUnpacker;

class TForm1 : public plat::TForm {
 public:
  explicit TForm1(plat::TComponent* AOwner);

  // Controls, in the stored order.
  ctl::TColorPanel* ColorPanel1;
  ctl::TColorPanel* ColorPanel3;
  ctl::TCaptionBar* CaptionBar_Label;
  plat::TSpeedButton* SB_Hilfe;
  plat::TSpeedButton* SB_Icon;
  plat::TSpeedButton* SB_Beenden;
  plat::TImage* Splash;
  // Start page.
  ctl::TColorPanel* ColorPanel2;
  plat::TSpeedButton* SpeedButton1;
  ctl::TPathLabel* PathLabel1;
  ctl::TClrBevel* ClrBevel6;
  plat::TImage* Image2;
  plat::TLabel* Label5;
  plat::TImage* Image1;
  plat::TLabel* Label1;
  plat::TImage* checktrue;
  plat::TImage* checkfalse;
  plat::TSpeedButton* SpeedButton2;
  // Progress page.
  ctl::TColorPanel* ColorPanel4;
  ctl::TBackground* Background1;
  plat::TLabel* Label2;
  ctl::TClrBevel* ClrBevel2;
  ctl::TColorPanel* ColorPanel5;
  ctl::TDcScroll* DcScroll1;
  ctl::TClrBevel* ClrBevel3;
  plat::TSpeedButton* SpeedButton3;
  ctl::TClrBevel* ClrBevel1;
  ctl::TBackground* Background3;
  plat::TLabel* Label6;
  plat::TLabel* Label7;
  plat::TLabel* Label3;
  // Status page.
  ctl::TColorPanel* ColorPanel6;
  ctl::TBackground* Background4;
  plat::TLabel* Label8;
  ctl::TClrBevel* ClrBevel5;
  ctl::TColorPanel* ColorPanel7;
  plat::TSpeedButton* SpeedButton4;
  plat::TSpeedButton* SpeedButton6;
  plat::TSpeedButton* SpeedButton5;
  ctl::TClrBevel* ClrBevel4;
  ctl::TBackground* Background2;
  plat::TLabel* Label4;
  // Hidden storage.
  ctl::TPathLabel* PathLabel1_Desktop;
  ctl::TPathLabel* PathLabel1_Programme;
  plat::TLabel* Label9;
  // Non-visual components.
  TShellLink* ShellLink1;
  TWave* Wave1;
  TZipUnpacker* ZipUnpacker1;
  plat::TTimer* Timer1;
  plat::TTimer* Timer2;
  plat::TTimer* Timer3;
  plat::TTimer* Timer4;
  plat::TTimer* Timer5;

  // The folders of the last walks (path, "1" when it existed, "0" when made)
  // and the files unpacked by the last extraction; row 0 is the header.
  ctl::TStringTable FolderList{2, 1};
  ctl::TStringTable UnpackedFileList{1, 1};

  // Fields.
  int64_t FileSizeKB = 0;
  // The overall figure goes by the bytes of all entries, so it is full only
  // when the last one is written.
  TOverallProgress OverallProgress;
  int32_t ArchiveEntries = 0;
  std::string ProgramFolder;
  std::string TargetFolder;
  std::string LastFolderName;
  uint8_t DesktopLinkWanted = 0;
  uint8_t StartMenuLinkWanted = 0;
  uint8_t HintsRead = 0;
  uint8_t Cancelled = 0;

  // The password install.dat was made with, a setting of the build; it is
  // handed to ZipUnpacker1 before each extraction and shown nowhere.
  std::string ArchivePassword;

  void FormCreate(plat::TObject* Sender);
  void SB_BeendenClick(plat::TObject* Sender);
  void SB_IconClick(plat::TObject* Sender);
  void SB_PfadClick(plat::TObject* Sender);
  void Label5Click(plat::TObject* Sender);
  void Label1Click(plat::TObject* Sender);
  void SB_HilfeClick(plat::TObject* Sender);
  void AppActivate(plat::TObject* Sender);
  void AppDeactivate(plat::TObject* Sender);
  // The session or a signal asks the program to end: like closing the window, but an
  // extraction under way is cancelled first and the program ends once its cleanup ran.
  void QuitRequested(plat::TObject* Sender);

  // Wave1 plays a sound resource to its end.
  void PlayWave(const char* name);

  // The install procedure, its progress display, cancel and cleanup, and the
  // shortcut steps.
  void SB_StartClick(plat::TObject* Sender);
  void ZipUnpacker1Progress(plat::TObject* Sender, ProgressType ProgrType, const std::string& Filename,
                            int64_t FileSize);
  void Abbruch_Click(plat::TObject* Sender);
  void Timer1Timer(plat::TObject* Sender);
  void Timer2Timer(plat::TObject* Sender);
  void Timer3Timer(plat::TObject* Sender);
  void Timer4Timer(plat::TObject* Sender);
  void Timer5Timer(plat::TObject* Sender);
  void SpeedButton5Click(plat::TObject* Sender);

  // The files of the target that the running installation replaces.
  TReplacedFiles ReplacedFiles;

 private:
  // What only the form's own steps read and write: the kilobytes counted for
  // the file being unpacked, and whether the program ends once the cleanup
  // that a request to quit started has run.
  int64_t FileDoneKB = 0;
  bool QuitAfterCleanup = false;

  void CreateControls();
  void CreateStartPage();
  void CreateProgressPage();
  void CreateStatusPage();
  void CreateStorage();
  void ReturnToStartPage();
  void ShowZeroProgress();
  // The status page with Message above "Bitte warten..." and no buttons.
  void ShowStatusPage(const std::string& Message);
  void WriteShortcut(const std::string& linkFile);
};

extern TForm1* Form1;

}  // namespace inst
