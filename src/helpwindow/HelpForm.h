#pragma once
// TForm4 shows the installation help; its own caption bar carries the
// navigation and window buttons, the rest is the HTML view. It opens
// "Hilfe.htm" in the program folder it is given, so that every program of the
// medium can show it for its own folder; without the file the view stays
// empty and nothing is said. A program whose folder has no Windows path says
// so in the window, naming the folder, rather than read a "Hilfe.htm" of
// whatever folder happens to be current.
#include <string>

#include "platform/ui/Form.h"

namespace plat {
class TLabel;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
}  // namespace plat
namespace ctl {
class TCaptionBar;
class TColorPanel;
}  // namespace ctl
namespace hv {
class THtmlView;
}  // namespace hv

namespace help {

class TForm4 : public plat::TForm {
 public:
  // programFolder ends in "\" (a Windows path, as the program's folder is kept);
  // empty when the folder has none, and hostFolder then names it on the host.
  TForm4(plat::TComponent* AOwner, std::string programFolder, std::string hostFolder = {});

  ctl::TColorPanel* ColorPanel1;
  ctl::TColorPanel* ColorPanel3;
  ctl::TCaptionBar* CaptionBar_Label;
  plat::TSpeedButton* SpeedButton5;
  plat::TSpeedButton* SpeedButton6;
  plat::TSpeedButton* SB_Icon;
  plat::TSpeedButton* SB_Beenden;
  hv::THtmlView* Hilfe;
  // In the view's place when the program's folder has no Windows path.
  plat::TLabel* FolderProblem;
  plat::TPopupMenu* PopupMenu1;
  plat::TMenuItem* Seitenanfang;
  plat::TMenuItem* Inhaltsangabe;

  const std::string ProgramFolder;
  const std::string HostFolder;
  // The help document: "Hilfe.htm" in ProgramFolder.
  std::string HelpFile;

  void FormCreate(plat::TObject* Sender);
  void SpeedButton5Click(plat::TObject* Sender);
  void SpeedButton6Click(plat::TObject* Sender);
  void SB_IconClick(plat::TObject* Sender);
  void SB_BeendenClick(plat::TObject* Sender);
  void AppActivate(plat::TObject* Sender);
  void AppDeactivate(plat::TObject* Sender);

 private:
  void CreateControls();
  void CreateView();
  void ShowFolderProblem();
};

extern TForm4* Form4;

}  // namespace help
