#pragma once
// TForm4: the help window, with its caption bar and the buttons for the page
// top, the table of contents, minimise and close above the document area.
#include <string>

#include "platform/ui/Form.h"

namespace plat {
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
}  // namespace plat
namespace ctl {
class TCaptionBar;
class TColorPanel;
}  // namespace ctl

namespace inst {

class TForm4 : public plat::TForm {
 public:
  explicit TForm4(plat::TComponent* AOwner);

  ctl::TColorPanel* ColorPanel1;
  ctl::TColorPanel* ColorPanel3;
  ctl::TCaptionBar* CaptionBar_Label;
  plat::TSpeedButton* SpeedButton5;
  plat::TSpeedButton* SpeedButton6;
  plat::TSpeedButton* SB_Icon;
  plat::TSpeedButton* SB_Beenden;
  plat::TPopupMenu* PopupMenu1;
  plat::TMenuItem* Seitenanfang;
  plat::TMenuItem* Inhaltsangabe;

  // The help document: "Hilfe.htm" in the installer's folder.
  std::string HelpFile;

  void FormCreate(plat::TObject* Sender);
  void SB_IconClick(plat::TObject* Sender);
  void SB_BeendenClick(plat::TObject* Sender);
  void AppActivate(plat::TObject* Sender);
  void AppDeactivate(plat::TObject* Sender);

 private:
  void CreateControls();
};

extern TForm4* Form4;

}  // namespace inst
