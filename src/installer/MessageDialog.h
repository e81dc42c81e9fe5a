#pragma once
// TForm3 is the installer's own message box, styled like its other windows.
// It can ask yes/no, but today every caller just informs (ShowNotice).
#include <string>

#include "platform/ui/Form.h"

namespace plat {
class TButton;
class TImage;
class TLabel;
class TSpeedButton;
}  // namespace plat
namespace ctl {
class TBackground;
class TCaptionBar;
class TColorPanel;
}  // namespace ctl

namespace inst {

class TForm3 : public plat::TForm {
 public:
  explicit TForm3(plat::TComponent* AOwner);

  ctl::TColorPanel* ColorPanel1;
  ctl::TColorPanel* ColorPanel2;
  ctl::TCaptionBar* CaptionBar_Label;
  ctl::TColorPanel* ColorPanel3;
  ctl::TBackground* Background6;
  plat::TLabel* Label4;
  plat::TImage* Image15;
  plat::TImage* Image2;
  plat::TLabel* Label1;
  plat::TLabel* Label2;
  plat::TLabel* Label3;
  plat::TSpeedButton* SpeedButton1;
  plat::TSpeedButton* SpeedButton2;
  plat::TSpeedButton* SpeedButton3;
  plat::TButton* Button1;
  plat::TButton* Button2;
  plat::TButton* Button3;

  void SpeedButton1Click(plat::TObject* Sender);
  void SpeedButton2Click(plat::TObject* Sender);
  void SpeedButton3Click(plat::TObject* Sender);

 private:
  void CreateControls();
};

extern TForm3* Form3;

// The notice: the three lines under the heading "Hinweis:", only "OK", shown
// modally; returns when the user has pressed OK.
void ShowNotice(const std::string& line1, const std::string& line2, const std::string& line3);

}  // namespace inst
