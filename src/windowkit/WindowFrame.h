#pragma once
// The frame every window of the medium is built in: a bevelled panel filling
// the borderless form, a caption panel along its top and, in it, the caption
// bar that shows the window's title and glyph and drags the window.
#include "windowkit/WindowColors.h"

namespace plat {
class TForm;
}
namespace ctl {
class TCaptionBar;
class TColorPanel;
}  // namespace ctl

namespace windowkit {

struct TFrameLook {
  const char* captionPanelName = "ColorPanel3";
  int captionPanelHeight = 41;
  const char* caption = "";
  const char* glyph = "";  // BITMAP resource
  plat::TColor startColor = PanelColor;
  plat::TColor endColor = CaptionEndColor;
};

struct TWindowFrame {
  ctl::TColorPanel* body;          // "ColorPanel1", fills the form
  ctl::TColorPanel* captionPanel;  // top-aligned on the body
  ctl::TCaptionBar* captionBar;    // "CaptionBar_Label", fills the caption panel
};

// Builds the frame on a form whose client size is already set; the form owns
// the controls.
TWindowFrame BuildWindowFrame(plat::TForm* form, const TFrameLook& look);

// The caption bar's colours while the application is active and while it is not.
void ShowApplicationActive(ctl::TCaptionBar* bar, bool active);

}  // namespace windowkit
