// A form with every standard control of the windowing layer, for the smoke test
// of the real (SDL2) backend.
//   ui_smoke_form                    runs the form until it is closed
//   ui_smoke_form --screenshot FILE  shows it, writes what the window shows as PNG,
//                                    prints the window size and ends
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gfx/Gfx.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Ui.h"

using namespace plat;

namespace {

// A window that holds one of each standard control, built entirely in the constructor. Every
// control is created with the form as owner, and its parent is set apart from that, so a control
// can sit inside a panel while the form still owns it.
class TSmokeForm : public TForm {
 public:
  explicit TSmokeForm(TComponent* owner) : TForm(owner) {
    SetName("SmokeForm");
    SetCaption("Kelvaro_4762 Steuerelemente");
    // No border and centred on the screen, so the window's size matches the 480 x 360 bounds set
    // below.
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 480, 360);
    SetColor(clBtnFace);

    auto* top = new TPanel(this);
    top->SetName("TopPanel");
    top->SetParent(this);
    top->SetAlign(alTop);
    top->SetHeight(36);
    top->SetBevelInner(bvLowered);
    top->SetCaption("Alle Steuerelemente");
    top->SetAlignment(taLeftJustify);

    auto* help = new TSpeedButton(this);
    help->SetName("SB_Hilfe");
    help->SetParent(top);
    help->SetBounds(380, 4, 46, 28);
    help->SetFlat(true);
    help->SetHint("Hilfe");
    help->SetShowHint(true);
    // The help button uses the BTN_HELP bitmap as its glyph when that resource exists, and falls
    // back to a "?" caption when it does not.
    if (const ResourceEntry* e = FindResource("BTN_HELP", "BITMAP")) {
      TBitmap glyph;
      glyph.LoadFromBytes(e->data, e->size);
      help->SetGlyph(&glyph);
    } else {
      help->SetCaption("?");
    }
    help->OnClick = [](TObject*) { MessageDlg("Eine kleine Hilfe.", mtInformation, mbOK); };

    auto* close = new TSpeedButton(this);
    close->SetName("SB_Beenden");
    close->SetParent(top);
    close->SetBounds(428, 4, 46, 28);
    close->SetFlat(true);
    close->SetCaption("&X");
    close->SetHint("Beenden");
    close->SetShowHint(true);
    close->OnClick = [this](TObject*) { Close(); };

    auto* label = new TLabel(this);
    label->SetName("NameLabel");
    label->SetParent(this);
    label->SetBounds(12, 50, 60, 16);
    label->SetCaption("&Name:");

    auto* edit = new TEdit(this);
    edit->SetName("NameEdit");
    edit->SetParent(this);
    edit->SetBounds(80, 46, 150, 21);
    edit->SetText("Kelvaro");
    // The & in the label's caption marks its accelerator, and this link makes that accelerator
    // move the focus to the edit.
    label->SetFocusControl(edit);

    auto* pass = new TEdit(this);
    pass->SetName("PasswordEdit");
    pass->SetParent(this);
    pass->SetBounds(80, 72, 150, 21);
    pass->SetPasswordChar('*');
    // The text of six characters fits within the limit of eight, and it is shown masked with '*'.
    pass->SetMaxLength(8);
    pass->SetText("geheim");

    auto* memo = new TMemo(this);
    memo->SetName("Memo");
    memo->SetParent(this);
    memo->SetBounds(12, 100, 218, 80);
    memo->SetScrollBars(ssVertical);
    // The lines are separated by \r\n, and the first line is long enough to wrap within the
    // 218-pixel width.
    memo->SetText("Ein Memo mit Zeilenumbruch: dieser Text ist lang genug, um umzubrechen.\r\n"
                  "Zweite Zeile.\r\nDritte Zeile.\r\nVierte Zeile.\r\nF\xFCnfte Zeile.");

    auto* check = new TCheckBox(this);
    check->SetName("DesktopCheck");
    check->SetParent(this);
    check->SetBounds(12, 188, 160, 17);
    check->SetCaption("&Desktopverkn\xFCpfung");
    check->SetChecked(true);

    auto* r1 = new TRadioButton(this);
    r1->SetName("Radio1");
    r1->SetParent(this);
    r1->SetBounds(12, 208, 100, 17);
    r1->SetCaption("Vollst\xE4ndig");
    r1->SetChecked(true);
    auto* r2 = new TRadioButton(this);
    r2->SetName("Radio2");
    r2->SetParent(this);
    r2->SetBounds(120, 208, 100, 17);
    r2->SetCaption("Minimal");

    auto* list = new TListBox(this);
    list->SetName("List");
    list->SetParent(this);
    list->SetBounds(244, 46, 110, 100);
    for (const char* s : {"Eins", "Zwei", "Drei", "Vier", "F\xFCnf", "Sechs", "Sieben", "Acht"})
      list->Items()->Add(s);
    // Indexes count from zero, so "Zwei" starts out selected.
    list->SetItemIndex(1);

    auto* combo = new TComboBox(this);
    combo->SetName("Combo");
    combo->SetParent(this);
    combo->SetBounds(244, 154, 110, 21);
    combo->SetStyle(csDropDownList);
    // The literal is split after \xE7 because a hex escape takes every hex digit that follows it,
    // and the "a" would otherwise join the escape.
    for (const char* s : {"Deutsch", "English", "Fran\xE7" "ais"}) combo->Items()->Add(s);
    combo->SetItemIndex(0);

    auto* bar = new TScrollBar(this);
    bar->SetName("Bar");
    bar->SetParent(this);
    bar->SetBounds(244, 184, 110, 16);
    // The arguments are position, minimum and maximum, so the thumb starts at 30 of the range 0 to
    // 100.
    bar->SetParams(30, 0, 100);
    bar->LargeChange = 10;

    auto* bevel = new TBevel(this);
    bevel->SetName("Bevel");
    bevel->SetParent(this);
    bevel->SetBounds(362, 46, 106, 106);
    bevel->SetShape(bsFrame);

    auto* image = new TImage(this);
    image->SetName("Image");
    image->SetParent(this);
    // The image is inset 3 pixels on each side, so it sits inside the 106 x 106 bevel frame.
    image->SetBounds(365, 49, 100, 100);
    image->SetStretch(true);
    TBitmap* pic = image->Picture()->Bitmap();
    pic->SetPixelFormat(pf24bit);
    pic->SetSize(16, 16);
    // The colour alternates every 4 pixels along each axis, which gives a checkerboard of 4 x 4
    // squares. For example, (0,0) gives 0, which is yellow, and (4,0) gives 1, which is blue;
    // stretching then spreads the pattern over 100 x 100.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        pic->Canvas().SetPixels(x, y, ((x / 4 + y / 4) % 2) ? RGB(40, 80, 160) : RGB(230, 200, 90));
    image->Picture()->SetBitmap(pic);

    auto* paint = new TPaintBox(this);
    paint->SetName("PaintBox");
    paint->SetParent(this);
    paint->SetBounds(362, 160, 106, 60);
    // Everything is drawn again on each paint: a white background, then a yellow ellipse with a
    // red outline, then text on a clear brush so that the ellipse shows behind the letters.
    paint->OnPaint = [paint](TObject*) {
      TCanvas* c = paint->Canvas();
      c->Brush().SetColor(clWhite);
      c->FillRect(Rect(0, 0, paint->Width(), paint->Height()));
      c->Pen().SetColor(clRed);
      c->Brush().SetColor(clYellow);
      c->Ellipse(10, 8, 96, 52);
      c->Brush().SetStyle(bsClear);
      // The literal is split for the same reason as before: "c" is a hex digit.
      c->TextOut(30, 22, "Malfl\xE4" "che");
    };

    auto* bottom = new TPanel(this);
    bottom->SetName("BottomPanel");
    bottom->SetParent(this);
    bottom->SetAlign(alBottom);
    bottom->SetHeight(44);
    bottom->SetBevelOuter(bvLowered);

    auto* ok = new TButton(this);
    ok->SetName("MessageButton");
    ok->SetParent(bottom);
    ok->SetBounds(12, 10, 100, 25);
    ok->SetCaption("&Meldung");
    // The default button is the one that Return clicks, and the cancel button below is the one
    // that Escape clicks.
    ok->SetDefault(true);
    ok->OnClick = [](TObject*) {
      Application->MessageBox("Verzeichnis kann nicht gel\xF6scht werden", "Hinweis", MB_OK | MB_ICONWARNING);
    };

    auto* modal = new TButton(this);
    modal->SetName("ModalButton");
    modal->SetParent(bottom);
    modal->SetBounds(120, 10, 100, 25);
    modal->SetCaption("M&odal");
    modal->OnClick = [](TObject*) {
      // The name of the button chosen in the dialog decides which message follows; any answer
      // other than Yes is reported as No.
      TModalResult r = MessageDlg("Weiter?", mtConfirmation, mbYes | mbNo);
      ShowMessage(r == mrYes ? "Ja gew\xE4hlt." : "Nein gew\xE4hlt.");
    };

    auto* quit = new TButton(this);
    quit->SetName("QuitButton");
    quit->SetParent(bottom);
    quit->SetBounds(368, 10, 100, 25);
    quit->SetCaption("Beenden");
    quit->SetCancel(true);
    quit->OnClick = [this](TObject*) { Close(); };

    auto* menu = new TPopupMenu(this);
    menu->SetName("PopupMenu1");
    for (const char* cap : {"Seitenanfang", "Inhaltsangabe"}) {
      auto* item = new TMenuItem(menu);
      item->SetCaption(cap);
      // cap points at a string literal, so the pointer stays valid after the loop ends.
      item->OnClick = [memo, cap](TObject*) { memo->Lines()->Add(cap); };
      menu->Items()->Add(item);
    }
    SetPopupMenu(menu);
    SetActiveControl(edit);
  }
};

// Filled in by Application->CreateForm in both modes.
TSmokeForm* SmokeForm = nullptr;

int Screenshot(const char* path) {
  Application->CreateForm(SmokeForm);
  SmokeForm->Show();
  // Let the display settle: expose and focus events, then the first paints.
  for (int i = 0; i < 20; ++i) Application->ProcessMessages();
  SmokeForm->PaintNow();
  TSize size{};
  std::vector<uint32_t> pixels;
  // When the backend can read back the window, size and pixels hold its contents row by row.
  // Otherwise the form's own surface is saved at the form's size.
  bool fromWindow = Backend().WindowSnapshot(SmokeForm->BackendId(), size, pixels);
  bool ok;
  if (fromWindow) {
    Surface s(size.cx, size.cy, 32);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) s.SetRawPixel(x, y, pixels[static_cast<size_t>(y) * size.cx + x]);
    ok = SavePng(s, path);
  } else {
    size = TSize{SmokeForm->Width(), SmokeForm->Height()};
    ok = SavePng(*SmokeForm->Surface(), path);
  }
  // For example, the fallback prints "window 480x360 (surface)", so a caller can tell which source
  // was saved.
  std::printf("window %dx%d%s\n", size.cx, size.cy, fromWindow ? "" : " (surface)");
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Application->Initialize();
  Application->Title = "Kelvaro_4762 Steuerelemente";
  // Only exactly two arguments starting with --screenshot take the picture path. Any other command
  // line, such as --screenshot with no file, runs the form until it is closed.
  if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) return Screenshot(argv[2]);
  Application->CreateForm(SmokeForm);
  Application->Run();
  return 0;
}
