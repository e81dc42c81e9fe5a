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

struct TFolderWalk;
class TShellLink;
class TWave;
class TZipUnpacker;

class TForm1 : public plat::TForm {
 public:
  // archivePassword: the password install.dat was made with.
  TForm1(plat::TComponent* AOwner, std::string archivePassword);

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

  // The installation's state: read here, changed only by the window's own steps.
  // The folder of the running program, ending in "\": install.dat is read and
  // the help document found there, and the cleanup returns there.
  const std::string& ProgramFolder() const { return programFolder_; }
  // The password install.dat was made with, a setting of the build; it is
  // handed to ZipUnpacker1 before each extraction and shown nowhere.
  const std::string& ArchivePassword() const { return archivePassword_; }
  // The install target as the last Start made it, ending in "\"; empty before.
  const std::string& TargetFolder() const { return targetFolder_; }
  // The last folder name of the target with its "\", once the walk is through.
  const std::string& LastFolderName() const { return lastFolderName_; }
  // The folders of all walks so far (path, "1" when it existed, "0" when made)
  // and the files unpacked by the last extraction; row 0 is the header.
  const ctl::TStringTable& FolderList() const { return folderList_; }
  const ctl::TStringTable& UnpackedFileList() const { return unpackedFileList_; }
  // The archive's entry count, taken before the last extraction.
  int32_t ArchiveEntries() const { return archiveEntries_; }
  // The size of the file being unpacked in KB, the divisor of its percent.
  int64_t FileSizeKB() const { return fileSizeKB_; }
  // The files of the target that the running installation replaces.
  const TReplacedFiles& ReplacedFiles() const { return replacedFiles_; }
  // The two shortcut toggles of the start page.
  bool DesktopLinkWanted() const { return desktopLinkWanted_; }
  bool StartMenuLinkWanted() const { return startMenuLinkWanted_; }
  // The user opened the help window; the closing text says so.
  bool HintsRead() const { return hintsRead_; }
  // The user (or an archive error) cancelled the last installation.
  bool Cancelled() const { return cancelled_; }

  // For a host that runs the installer elsewhere than from its medium (a
  // test, a benchmark): folder, ending in "\", becomes the program folder.
  void UseProgramFolder(const std::string& folder);
  // The install procedure up to the unpacking, for a host that feeds the
  // archive component's progress events itself: target becomes the target
  // folder, its folders are walked (made where missing) and recorded, the
  // records of the last extraction are cleared and totalBytes are to be
  // unpacked. False when a folder could not be made.
  bool PrepareExtraction(const std::string& target, uint64_t totalBytes);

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

 private:
  std::string programFolder_;
  const std::string archivePassword_;
  std::string targetFolder_;
  // During the walk the part of the target not yet walked.
  std::string lastFolderName_;
  ctl::TStringTable folderList_{2, 1};
  ctl::TStringTable unpackedFileList_{1, 1};
  int32_t archiveEntries_ = 0;
  int64_t fileSizeKB_ = 0;
  // The kilobytes counted for the file being unpacked.
  int64_t fileDoneKB_ = 0;
  // The overall figure goes by the bytes of all entries, so it is full only
  // when the last one is written.
  TOverallProgress overallProgress_;
  TReplacedFiles replacedFiles_;
  bool desktopLinkWanted_ = false;
  bool startMenuLinkWanted_ = false;
  bool hintsRead_ = false;
  bool cancelled_ = false;
  // The program ends once the cleanup that a request to quit started has run.
  bool quitAfterCleanup_ = false;

  void CreateControls();
  void CreateStartPage();
  void CreateProgressPage();
  void CreateStatusPage();
  void CreateStorage();
  // Start's steps before the unpacking: the walk of the target's folders
  // (false when one could not be made), then the records of a new extraction.
  bool WalkToTarget(TFolderWalk& walk);
  void BeginExtractionRecords();
  void ReturnToStartPage();
  void ShowZeroProgress();
  // The status page with Message above "Bitte warten..." and no buttons.
  void ShowStatusPage(const std::string& Message);
  void WriteShortcut(const std::string& linkFile);
};

extern TForm1* Form1;

}  // namespace inst
