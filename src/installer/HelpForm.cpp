/*
 * Builds the borderless help window in code: a panel filling the form, with a caption panel on top
 * that holds a gradient caption bar and four flat speed buttons, plus a two-item popup menu.
 * FormCreate hooks the application's activate and deactivate events, so the caption gradient shows
 * whether the application has the focus. It also sets the help file's path from Form1's program
 * folder. The minimise and close buttons play a click sound before they act.
 */
#include "installer/HelpForm.h"

#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "installer/FormBuild.h"
#include "installer/FormPictures.h"
#include "installer/MainForm.h"
#include "installer/ResWave.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Menus.h"

namespace inst {

using namespace plat;
using namespace ctl;

TForm4* Form4 = nullptr;

namespace {
// One colour for both panels, for the gradient's start at creation and for its end while the
// application is active.
constexpr TColor PanelColor = static_cast<TColor>(10907648);
}

TForm4::TForm4(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form4");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientWidth(500);
  SetClientHeight(495);
  CreateControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TForm4::CreateControls() {
  ColorPanel1 = NewControl<TColorPanel>(this, this, "ColorPanel1", 0, 0, 500, 495);
  ColorPanel1->SetAlign(alClient);
  ColorPanel1->SetColor(PanelColor);
  ColorPanel1->SetBevelInner(bvLowered);
  ColorPanel1->SetBorderWidth(2);

  ColorPanel3 = NewControl<TColorPanel>(this, ColorPanel1, "ColorPanel3", 4, 4, 492, 41);
  ColorPanel3->SetAlign(alTop);
  ColorPanel3->SetColor(PanelColor);
  ColorPanel3->SetBevelInner(bvLowered);

  CaptionBar_Label = NewControl<TCaptionBar>(this, ColorPanel3, "CaptionBar_Label", 2, 2, 488, 37);
  CaptionBar_Label->SetAlign(alClient);
  CaptionBar_Label->SetCaption("Installationshilfe");
  StoreFont(CaptionBar_Label, "MS Sans Serif", 13, fsBold, clWhite);
  CaptionBar_Label->SetGlyph(ResourceBitmap("CAPTION_HELP").get());
  CaptionBar_Label->Gradient()->SetSteps(255);
  CaptionBar_Label->Gradient()->SetStyle(gsBottom);
  CaptionBar_Label->Gradient()->SetStartColor(PanelColor);
  CaptionBar_Label->Gradient()->SetEndColor(static_cast<TColor>(15375872));
  CaptionBar_Label->FormMove = true;

  // Makes a flat, 32-pixel-high button on the caption panel; an empty hint leaves the button
  // without a hint.
  auto button = [&](const char* name, int left, int width, const char* text, const char* hint,
                    const char* glyph) {
    TSpeedButton* b = NewControl<TSpeedButton>(this, ColorPanel3, name, left, 4, width, 32);
    b->SetFlat(true);
    b->SetCaption(text);
    StoreFont(b, "Small Fonts", 9, 0);
    b->SetGlyph(ResourceBitmap(glyph).get());
    if (*hint) {
      b->SetHint(hint);
      b->SetShowHint(true);
    }
    return b;
  };
  SpeedButton5 = button("SpeedButton5", 190, 96, "Seitenanfang", "", "BTN_PAGETOP");
  SpeedButton6 = button("SpeedButton6", 290, 96, "      Inhalt       ", "", "BTN_CONTENTS");
  SB_Icon = button("SB_Icon", 390, 46, "", "Minimieren", "BTN_MINIMIZE");
  SB_Icon->OnClick = [this](TObject* s) { SB_IconClick(s); };
  SB_Beenden = button("SB_Beenden", 440, 46, "", "Beenden", "BTN_CLOSE");
  SB_Beenden->OnClick = [this](TObject* s) { SB_BeendenClick(s); };

  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  Seitenanfang = new TMenuItem(this);
  Seitenanfang->SetName("Seitenanfang");
  Seitenanfang->SetCaption("Seitenanfang");
  PopupMenu1->Items()->Add(Seitenanfang);
  Inhaltsangabe = new TMenuItem(this);
  Inhaltsangabe->SetName("Inhaltsangabe");
  Inhaltsangabe->SetCaption("Inhaltsangabe");
  PopupMenu1->Items()->Add(Inhaltsangabe);
}

void TForm4::FormCreate(TObject* Sender) {
  // From here on the application's activate and deactivate events drive the caption colours.
  Application->OnDeactivate = [this](TObject* s) { AppDeactivate(s); };
  Application->OnActivate = [this](TObject* s) { AppActivate(s); };
  // Form1 must already exist when this runs, since its ProgramFolder is read. That folder is
  // expected to end with a separator, because the file name is appended directly.
  HelpFile = Form1->ProgramFolder + "Hilfe.htm";
}

void TForm4::SB_IconClick(TObject* Sender) {
  PlayClickSound();
  Application->Minimize();
}

void TForm4::SB_BeendenClick(TObject* Sender) {
  PlayClickSound();
  Close();
}

// Active and inactive share this start colour and differ only in the end colour. The start differs
// from the PanelColor set at creation, so the first activation changes the look.
void TForm4::AppActivate(TObject* Sender) {
  CaptionBar_Label->Gradient()->SetStartColor(static_cast<TColor>(16757781));
  CaptionBar_Label->Gradient()->SetEndColor(PanelColor);
}

void TForm4::AppDeactivate(TObject* Sender) {
  CaptionBar_Label->Gradient()->SetStartColor(static_cast<TColor>(16757781));
  CaptionBar_Label->Gradient()->SetEndColor(static_cast<TColor>(7237230));
}

}  // namespace inst
