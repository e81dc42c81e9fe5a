/*
 * Builds a window's shared frame: a body panel filling the form, a caption panel across its top,
 * and a caption bar inside that panel carrying the look's caption, glyph and gradient. Every
 * control is owned by the form. ShowApplicationActive later recolours only the bar's gradient.
 */
#include "windowkit/WindowFrame.h"

#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "platform/ui/Form.h"
#include "windowkit/FormBuild.h"
#include "windowkit/FormPictures.h"

namespace windowkit {

using namespace plat;
using namespace ctl;

namespace {
// Each panel's bevel takes two pixels off every side; the body's border two more.
constexpr int BodyInset = 4;
// The caption bar sits inside the caption panel's bevel, so it is moved and shrunk by this on
// every side.
constexpr int BevelInset = 2;
}  // namespace

TWindowFrame BuildWindowFrame(TForm* form, const TFrameLook& look) {
  const int width = form->ClientWidth();
  const int height = form->ClientHeight();
  TWindowFrame frame{};

  // With alClient, these bounds are only the starting size; the body then follows the form's
  // client area.
  frame.body = NewControl<TColorPanel>(form, form, "ColorPanel1", 0, 0, width, height);
  frame.body->SetAlign(alClient);
  frame.body->SetColor(PanelColor);
  frame.body->SetBevelInner(bvLowered);
  frame.body->SetBorderWidth(2);

  // Example: a client width of 400 gives a caption panel 392 wide and a caption bar 388 wide.
  const int panelWidth = width - 2 * BodyInset;
  frame.captionPanel = NewControl<TColorPanel>(form, frame.body, look.captionPanelName, BodyInset,
                                               BodyInset, panelWidth, look.captionPanelHeight);
  frame.captionPanel->SetAlign(alTop);
  frame.captionPanel->SetColor(PanelColor);
  frame.captionPanel->SetBevelInner(bvLowered);

  TCaptionBar* bar = NewControl<TCaptionBar>(form, frame.captionPanel, "CaptionBar_Label", BevelInset,
                                             BevelInset, panelWidth - 2 * BevelInset,
                                             look.captionPanelHeight - 2 * BevelInset);
  bar->SetAlign(alClient);
  bar->SetCaption(look.caption);
  StoreFont(bar, "MS Sans Serif", 13, fsBold, clWhite);
  bar->SetGlyph(ResourceBitmap(look.glyph).get());
  bar->Gradient()->SetSteps(255);
  bar->Gradient()->SetStyle(gsBottom);
  bar->Gradient()->SetStartColor(look.startColor);
  bar->Gradient()->SetEndColor(look.endColor);
  bar->FormMove = true;
  frame.captionBar = bar;
  return frame;
}

void ShowApplicationActive(TCaptionBar* bar, bool active) {
  // Both ends are set on every call, so after the first call the look's own start colour is gone:
  // the light blue start, with the panel blue or grey end.
  bar->Gradient()->SetStartColor(CaptionLightColor);
  bar->Gradient()->SetEndColor(active ? PanelColor : CaptionInactiveColor);
}

}  // namespace windowkit
