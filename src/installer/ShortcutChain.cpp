// The shortcut steps after a successful extraction, one timer each so that
// every step's text is seen: the desktop shortcut, the start-menu shortcut,
// the closing texts. A step the user did not choose hands on after 50 ms.
#include <string>

#include "controls/Pathlab.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "installer/ShellLink.h"
#include "platform/sys/FileRoutines.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace inst {

using namespace plat;

namespace {

// Pause after a step that showed a text, in milliseconds, so the text stays readable.
constexpr unsigned kAfterStep = 2500;
constexpr unsigned kAfterSkip = 50;

}  // namespace

// Every shortcut points at the program and icon in the target folder and starts there; only the
// link file differs. The names are appended directly, so targetFolder_ must end in a separator.
void TForm1::WriteShortcut(const std::string& linkFile) {
  ShellLink1->ProgramFile = targetFolder_ + "Kelvaro_4762.exe";
  ShellLink1->IconFile = targetFolder_ + "Kelvaro_4762.ico";
  ShellLink1->WorkingDirectory = targetFolder_;
  ShellLink1->LinkFile = linkFile;
  ShellLink1->Write();
}

// First step of the chain: writes the desktop link when chosen, then arms Timer4 with the long or
// the short pause.
void TForm1::Timer3Timer(TObject* Sender) {
  Timer3->SetEnabled(false);
  unsigned next = kAfterSkip;
  if (desktopLinkWanted_) {
    Label4->SetCaption("Erstelle Desktopicon...");
    Label8->SetCaption("Bitte warten...");
    // Repaint and Refresh draw the new captions before the shortcut is written in this same
    // handler.
    Repaint();
    Refresh();
    WriteShortcut(PathLabel1_Desktop->Caption() + "Kelvaro_4762.lnk");
    next = kAfterStep;
  }
  Timer4->SetInterval(next);
  Timer4->SetEnabled(true);
}

void TForm1::Timer4Timer(TObject* Sender) {
  Timer4->SetEnabled(false);
  if (startMenuLinkWanted_) {
    Label4->SetCaption("Erstelle Startmen\xFCverkn\xFCpfung...");
    Label8->SetCaption("Bitte warten...");
    Repaint();
    Refresh();
    // The start-menu shortcut gets its own Kelvaro_4762 subfolder below the programs path.
    const std::string folder = PathLabel1_Programme->Caption() + "Kelvaro_4762\\";
    bool there = DirectoryExists(folder);
    if (!there) {
      MkDir(folder);
      // MkDir reports failure through IOResult, not by a return value; a folder that cannot be
      // made shows a notice and skips only this shortcut.
      there = IOResult() == 0;
      if (!there) ShowNotice("Konnte Startmen\xFCverkn\xFCpfung", "nicht erstellen.", "");
    }
    if (there) WriteShortcut(folder + "Kelvaro_4762.lnk");
    // The long pause follows even when the folder could not be made.
    Timer5->SetInterval(kAfterStep);
  } else {
    Timer5->SetInterval(kAfterSkip);
  }
  Timer5->SetEnabled(true);
}

void TForm1::Timer5Timer(TObject* Sender) {
  Timer5->SetEnabled(false);
  SpeedButton4->SetVisible(true);
  SpeedButton6->SetVisible(true);
  Label8->SetCaption("Installation erfolgreich abgeschlossen.");
  Label4->SetCaption(hintsRead_ ? "Viel Spa\xDF beim Spielen von Kelvaro_4762."
                                    : "Lesen sie bitte noch die Installationshinweise und dann viel Spa\xDF.");
  Repaint();
  Refresh();
}

}  // namespace inst
