/*
 * Builds the notice dialog Form3 in code: a framed window with a tiled background, a heading,
 * three centred text lines between two decorative images, and the OK, Ja and Nein buttons.
 * ShowNotice fills the three lines, resets the heading, shows only OK and opens the dialog
 * modally. Which buttons are visible decides what each click returns. Three one-pixel buttons
 * carry the keyboard focus and tab order, with the same captions as the visible buttons.
 */
#include "installer/MessageDialog.h"

#include "controls/Backgnd.h"
#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "windowkit/ClickSound.h"
#include "windowkit/FormBuild.h"
#include "windowkit/FormPictures.h"
#include "windowkit/WindowFrame.h"

namespace inst {

using namespace plat;
using namespace ctl;
using namespace windowkit;

// Starts null, and nothing in this file assigns it; ShowNotice uses it, so the form must exist
// before the first notice.
TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form3");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientWidth(314);
  SetClientHeight(281);
  CreateControls();
}

void TForm3::CreateControls() {
  // The caption panel is named ColorPanel2 and is 40 pixels high, with its gradient running from
  // CaptionLightColor to PanelColor.
  const TWindowFrame frame = BuildWindowFrame(this, {.captionPanelName = "ColorPanel2",
                                                     .captionPanelHeight = 40,
                                                     .caption = "Hinweis",
                                                     .glyph = "CAPTION_NOTICE",
                                                     .startColor = CaptionLightColor,
                                                     .endColor = PanelColor});
  ColorPanel1 = frame.body;
  ColorPanel2 = frame.captionPanel;
  CaptionBar_Label = frame.captionBar;

  ColorPanel3 = NewControl<TColorPanel>(this, ColorPanel1, "ColorPanel3", 4, 44, 306, 233);
  ColorPanel3->SetAlign(alClient);
  ColorPanel3->SetColor(PanelColor);
  ColorPanel3->SetBevelInner(bvLowered);

  // The tiled bitmap fills the whole content panel behind the labels, which are transparent.
  Background6 = NewControl<TBackground>(this, ColorPanel3, "Background6", 2, 2, 302, 229);
  Background6->SetAlign(alClient);
  Background6->BackObj()->SetPicture(ResourceBitmap("DIALOGTILE").get());
  Background6->BackObj()->SetBackStyle(bgTileBitmap);

  // Every text line is 289 pixels wide at left 8 and centred, so a caption that is too long is cut
  // off rather than wrapped.
  auto line = [&](const char* name, int top, int height, int pixels, TFontStyles styles,
                  const char* text) {
    TLabel* l = NewFixedLabel(this, ColorPanel3, name, 8, top, 289, height);
    // A notice names drives and folders, whose "&" is part of the name.
    l->SetShowAccelChar(false);
    l->SetAlignment(taCenter);
    l->SetTransparent(true);
    StoreFont(l, "MS Sans Serif", pixels, styles);
    l->SetCaption(text);
    return l;
  };
  Label4 = line("Label4", 12, 24, 19, fsBold | fsUnderline, "Hinweis:");

  auto decoration = [&](const char* name, int top) {
    TImage* i = NewControl<TImage>(this, ColorPanel3, name, 8, top, 289, 33);
    i->Picture()->SetBitmap(ResourceBitmap("DIALOGDECOR").get());
    i->SetStretch(true);
    i->SetTransparent(true);
    return i;
  };
  Image15 = decoration("Image15", 38);
  Image2 = decoration("Image2", 146);

  // The default lines form the notice about the missing help file, and ShowNotice overwrites them.
  Label1 = line("Label1", 74, 20, 16, fsBold, "Kann die Datei");
  Label2 = line("Label2", 98, 20, 16, fsBold, "Hilfe.htm");
  Label3 = line("Label3", 122, 20, 16, fsBold, "nicht finden.");

  auto button = [&](const char* name, int left, int width, const char* text, const char* glyph,
                    void (TForm3::*handler)(TObject*)) {
    // All buttons share top 184. OK spans 72 to 233 and overlaps both Ja (8 to 153) and Nein (160
    // to 297), so it is shown without them.
    TSpeedButton* b = NewControl<TSpeedButton>(this, ColorPanel3, name, left, 184, width, 41);
    b->SetFlat(true);
    b->SetCaption(text);
    StoreFont(b, "MS Sans Serif", 19, fsBold);
    b->SetGlyph(ResourceBitmap(glyph).get());
    b->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    return b;
  };
  SpeedButton1 = button("SpeedButton1", 72, 161, "&OK", "DLG_OK", &TForm3::SpeedButton1Click);
  SpeedButton2 = button("SpeedButton2", 8, 145, "&Ja", "DLG_YES", &TForm3::SpeedButton2Click);
  SpeedButton3 = button("SpeedButton3", 160, 137, "&Nein", "DLG_NO", &TForm3::SpeedButton3Click);

  // One-pixel buttons that only hold the keyboard focus.
  auto focusButton = [&](const char* name, const char* text, int order) {
    TButton* b = NewControl<TButton>(this, ColorPanel3, name, 0, 0, 1, 1);
    b->SetCaption(text);
    b->SetTabOrder(order);
    return b;
  };
  Button1 = focusButton("Button1", "&OK", 0);
  Button2 = focusButton("Button2", "&Ja", 1);
  Button3 = focusButton("Button3", "&Nein", 2);
}

// When Ja is visible, OK returns result 1 just as Ja does; otherwise it simply closes the dialog.
void TForm3::SpeedButton1Click(TObject* Sender) {
  PlayClickSound();
  if (SpeedButton2->Visible())
    SetModalResult(1);
  else
    Close();
}

// Acts only while the button is visible, returning 1.
void TForm3::SpeedButton2Click(TObject* Sender) {
  PlayClickSound();
  if (SpeedButton2->Visible()) SetModalResult(1);
}

// Acts only while the button is visible, returning 2, which is distinct from the Ja and OK result.
void TForm3::SpeedButton3Click(TObject* Sender) {
  PlayClickSound();
  if (SpeedButton3->Visible()) SetModalResult(2);
}

// Puts the heading back to "Hinweis:" whatever it held before, and shows OK alone. Because Ja is
// hidden, OK then closes the dialog instead of returning 1.
void ShowNotice(const std::string& line1, const std::string& line2, const std::string& line3) {
  Form3->Label1->SetCaption(line1);
  Form3->Label2->SetCaption(line2);
  Form3->Label3->SetCaption(line3);
  Form3->Label4->SetCaption("Hinweis:");
  Form3->SpeedButton1->SetVisible(true);
  Form3->SpeedButton2->SetVisible(false);
  Form3->SpeedButton3->SetVisible(false);
  Form3->ShowModal();
}

}  // namespace inst
