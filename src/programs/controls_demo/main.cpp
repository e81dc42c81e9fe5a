// A form with the drawn controls: coloured panels and bevels, a caption bar, gradient and
// tiled backgrounds, drawn scroll bars and a path label that shortens its path.
//   controls_demo [FILE]    paints the form headless and writes it as PNG (default
//                           controls_demo.png)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/Backgnd.h"
#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "controls/DcCtrls.h"
#include "controls/Pathlab.h"
#include "platform/gfx/Gfx.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Ui.h"

using namespace plat;
using namespace ctl;

namespace {

constexpr TColor kPanel = 10907648;  // the windows' blue
constexpr TColor kPage = 12615680;   // the pages' lighter blue
constexpr TColor kText = 4194304;    // dark blue text

// Looks the name up among resources of type "BITMAP" and loads its bytes into b. On a miss it
// returns false and leaves b alone, so each caller skips the setter that would take the bitmap.
bool LoadResourceBitmap(TBitmap& b, const char* name) {
  const ResourceEntry* e = FindResource(name, "BITMAP");
  if (!e) return false;
  b.LoadFromBytes(e->data, e->size);
  return true;
}

// Unreversed, Color1 to Color5 get entries 0 to 4. Reversed, they get entries 4, 3, 2, 1, 0, so
// the middle colour is the same either way and the strips above and below the progress bar mirror
// each other.
void SetBarColors(TGradient& g, bool reversed) {
  const TColor colors[5] = {16757781, 16755712, 15375872, 13995776, 12615680};
  g.SetGradientStyle(gsLine);
  g.SetLineSize(1);
  g.SetColorCount(4);
  g.SetLineDirection(diHorizonal);
  g.SetColor1(colors[reversed ? 4 : 0]);
  g.SetColor2(colors[reversed ? 3 : 1]);
  g.SetColor3(colors[2]);
  g.SetColor4(colors[reversed ? 1 : 3]);
  g.SetColor5(colors[reversed ? 0 : 4]);
}

class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* owner) : TForm(owner) {
    SetName("DemoForm");
    SetCaption("Kelvaro_4762 Steuerelemente");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 358, 330);
    SetColor(kPanel);

    // The frame fills the form. Inside it the three alTop panels, 41, 80 and 40 pixels high, are
    // aligned in their stored order, and the alClient panel made last takes what is left.
    auto* frame = new TColorPanel(this);
    frame->SetParent(this);
    frame->SetAlign(alClient);
    frame->SetBevelInner(bvLowered);
    frame->SetBorderWidth(2);

    // Caption bar with its glyph on a panel of its own.
    auto* top = new TColorPanel(frame);
    top->SetParent(frame);
    top->SetAlign(alTop);
    top->SetHeight(41);
    top->SetBevelInner(bvLowered);
    auto* caption = new TCaptionBar(top);
    caption->SetParent(top);
    caption->SetAlign(alClient);
    caption->Gradient()->SetSteps(255);
    caption->Gradient()->SetStyle(gsBottom);
    caption->Gradient()->SetStartColor(kPanel);
    caption->Gradient()->SetEndColor(15375872);
    caption->SetCaption("Install Kelvaro_4762");
    TBitmap glyph;
    if (LoadResourceBitmap(glyph, "CAPTION_INSTALL")) caption->SetGlyph(&glyph);

    // The progress page: gradient strips, the drawn progress bar and separators.
    auto* page = new TColorPanel(frame);
    page->SetParent(frame);
    page->SetAlign(alTop);
    page->SetHeight(80);
    page->SetBevelOuter(bvNone);
    // The page's pieces are placed by hand and abut: strip 0..20, separator 20..22, bar panel
    // 22..54, separator 54..56 and bottom strip 56..72, inside the 80-pixel page.
    auto* strip = new TBackground(page);
    strip->SetParent(page);
    strip->SetBounds(0, 0, 346, 20);
    SetBarColors(*strip->BackObj()->Gradient(), false);
    strip->BackObj()->SetBackStyle(bgGradient);
    auto* sep1 = new TClrBevel(page);
    sep1->SetParent(page);
    sep1->SetBounds(0, 20, 346, 2);
    sep1->SetShape(bsBottomLine);
    sep1->SetStyle(bsRaised);
    auto* barPanel = new TColorPanel(page);
    barPanel->SetParent(page);
    barPanel->SetBounds(0, 22, 346, 32);
    barPanel->SetBevelOuter(bvNone);
    barPanel->SetColor(kPage);
    auto* progress = new TDcScroll(barPanel);
    progress->SetParent(barPanel);
    progress->SetBounds(0, 0, 257, 32);
    progress->Bevel()->SetBevelType(btNone);
    progress->Background()->SetColor(kPage);
    TBitmap thumb;
    if (LoadResourceBitmap(thumb, "PROGRESSTHUMB")) progress->SetPic_Thumb(&thumb);
    progress->SetTransparentThumb(true);
    progress->SetPosition(42);
    auto* sep2 = new TClrBevel(barPanel);
    sep2->SetParent(barPanel);
    // The vertical separator starts at x 257, exactly where the 257-pixel progress bar ends.
    sep2->SetBounds(257, 0, 2, 32);
    sep2->SetShape(bsLeftLine);
    sep2->SetStyle(bsRaised);
    auto* sep3 = new TClrBevel(page);
    sep3->SetParent(page);
    sep3->SetBounds(0, 54, 346, 2);
    sep3->SetShape(bsBottomLine);
    sep3->SetStyle(bsRaised);
    auto* bottom = new TBackground(page);
    bottom->SetParent(page);
    bottom->SetBounds(0, 56, 346, 16);
    SetBarColors(*bottom->BackObj()->Gradient(), true);
    bottom->BackObj()->SetBackStyle(bgGradient);

    // The start page's path label, too narrow for its path.
    auto* start = new TColorPanel(frame);
    start->SetParent(frame);
    start->SetAlign(alTop);
    start->SetHeight(40);
    start->SetColor(kPage);
    auto* path = new TPathLabel(start);
    path->SetParent(start);
    // The label sits 4 pixels inside the frame bevel on every side. The bevel spans x 6..268 and y
    // 8..32, and the label x 10..264 and y 12..28.
    path->SetBounds(10, 12, 254, 16);
    path->Font()->SetColor(kText);
    path->Font()->SetStyle(fsBold);
    path->SetTransparent(true);
    path->SetCaption("C:\\Programme\\Spiele\\Kelvaro_4762\\Daten\\Grafik\\Texturen");
    auto* box = new TClrBevel(start);
    box->SetParent(start);
    box->SetBounds(6, 8, 262, 24);
    box->SetShape(bsFrame);

    // The other looks: shaped gradients, a tiled picture and a vertical bar with a frame.
    auto* looks = new TColorPanel(frame);
    looks->SetParent(frame);
    looks->SetAlign(alClient);
    looks->SetBevelOuter(bvNone);
    // x steps by 96, a 90-pixel width plus a 6-pixel gap. The two shaped gradients start at 6 and
    // 102, the tiled picture at 198 and the vertical bar at 294, ending at 320.
    int x = 6;
    for (TGradientStyle style : {gsEllipse, gsRect}) {
      auto* shaped = new TBackground(looks);
      shaped->SetParent(looks);
      shaped->SetBounds(x, 6, 90, 130);
      TGradient* g = shaped->BackObj()->Gradient();
      // The loop's two gradients differ only in this style; both share the same five colours and
      // 2-pixel lines.
      g->SetGradientStyle(style);
      g->SetLineSize(2);
      g->SetColorCount(4);
      g->SetColor1(kPanel);
      g->SetColor2(16757781);
      g->SetColor3(clWhite);
      g->SetColor4(15375872);
      g->SetColor5(kPage);
      shaped->BackObj()->SetBackStyle(bgGradient);
      x += 96;
    }
    auto* tiled = new TBackground(looks);
    tiled->SetParent(looks);
    tiled->SetBounds(x, 6, 90, 130);
    TBitmap tile;
    if (LoadResourceBitmap(tile, "DIALOGTILE")) tiled->BackObj()->SetPicture(&tile);
    // The tiling style is set even when the tile resource is missing.
    tiled->BackObj()->SetBackStyle(bgTileBitmap);
    auto* vertical = new TDcScroll(looks);
    vertical->SetParent(looks);
    vertical->SetOrientation(soVertical);
    vertical->SetBounds(x + 96, 6, 26, 130);
    vertical->Bevel()->SetColor(kPage);
    vertical->Background()->SetColor(0x703000);
    TBitmap knob;
    // The thumb is drawn in code: a 22 x 24 block with a 14 x 4 bar centred on it, 4 pixels in
    // from each side, in rows 10..14 of 24.
    knob.SetSize(22, 24);
    knob.Canvas().Brush().SetColor(16757781);
    knob.Canvas().FillRect(Rect(0, 0, 22, 24));
    knob.Canvas().Brush().SetColor(kPanel);
    knob.Canvas().FillRect(Rect(4, 10, 18, 14));
    vertical->SetPic_Thumb(&knob);
    vertical->SetPosition(70);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The demo draws without a screen; its picture is the PNG.
  setenv("KELVARO_HEADLESS", "1", 1);
  SetCommandLine(argc, argv);
  std::string out = argc > 1 ? argv[1] : "controls_demo.png";
  Application->Initialize();
  TDemoForm* form = nullptr;
  // CreateForm is relied on to fill form, which is used right after without a check.
  Application->CreateForm(form);
  form->Show();
  // Messages queued so far are handled before PaintNow paints the form at once.
  Application->ProcessMessages();
  form->PaintNow();
  // The PNG is the form's surface; a failed write ends with exit status 1 and a message on stderr.
  if (!SavePng(*form->Surface(), out)) {
    std::fprintf(stderr, "controls_demo: cannot write %s\n", out.c_str());
    return 1;
  }
  // On success prints the file name and the client size.
  std::printf("%s: %d x %d\n", out.c_str(), form->ClientWidth(), form->ClientHeight());
  return 0;
}
