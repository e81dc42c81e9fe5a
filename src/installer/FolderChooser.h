#pragma once
// TForm2 lets the user choose where the game goes: an existing folder from
// the tree plus a sub-folder name, assembled in Edit1, with the drive's free
// space next to what the game needs so a full drive is spotted early.
#include "platform/ui/Form.h"

namespace plat {
class TEdit;
class TLabel;
class TPanel;
class TSpeedButton;
}  // namespace plat
namespace ctl {
class TCaptionBar;
class TClrBevel;
class TColorPanel;
class TFolderTree;
class TPathLabel;
}  // namespace ctl

namespace inst {

class TForm2 : public plat::TForm {
 public:
  explicit TForm2(plat::TComponent* AOwner);

  ctl::TColorPanel* ColorPanel1;
  ctl::TColorPanel* ColorPanel3;
  ctl::TCaptionBar* CaptionBar_Label;
  plat::TSpeedButton* SB_Beenden;
  ctl::TColorPanel* ColorPanel2;
  plat::TLabel* Label1;
  plat::TPanel* Panel1;
  ctl::TPathLabel* Edit1;
  plat::TLabel* Label2;
  plat::TEdit* Edit2;
  ctl::TClrBevel* ClrBevel1;
  ctl::TColorPanel* ColorPanel4;
  plat::TLabel* Label3;
  plat::TLabel* Label4;
  plat::TLabel* Label5;
  plat::TLabel* Label6;
  ctl::TClrBevel* ClrBevel3;
  ctl::TFolderTree* FolderTree1;

  void FormCreate(plat::TObject* Sender);
  void FormShow(plat::TObject* Sender);
  void FolderTree1MouseUp(plat::TObject* Sender, plat::TMouseButton Button,
                          plat::TShiftState Shift, int X, int Y);
  void Edit2Change(plat::TObject* Sender);
  void SB_BeendenClick(plat::TObject* Sender);
  void ShowFreeSpace();

 private:
  void CreateControls();
  void RebuildPath();
};

extern TForm2* Form2;

}  // namespace inst
