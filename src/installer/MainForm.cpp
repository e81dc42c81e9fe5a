/*
 * Builds the installer's main window in code and handles its simple events. The constructor lays
 * out the caption bar, the splash picture, three pages and the hidden components. FormCreate runs
 * through OnCreate: it shows only the start page, finds the program folder, and reads the two
 * shell folders into hidden labels. All three pages have the same bounds under the splash, so
 * visibility alone decides which one shows. The five timers are created disabled, and nothing in
 * this file starts them. The path and help buttons open Form2 and Form4, so those forms must exist
 * before either button is clicked.
 */
#include "installer/MainForm.h"

#include "controls/Backgnd.h"
#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "controls/DcScroll.h"
#include "controls/Pathlab.h"
#include "helpwindow/HelpForm.h"
#include "installer/FolderChooser.h"
#include "installer/ResWave.h"
#include "installer/ShellLink.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"
#include "windowkit/FormBuild.h"
#include "windowkit/FormPictures.h"
#include "windowkit/WindowFrame.h"

namespace inst {

using namespace plat;
using namespace ctl;
using namespace help;
using namespace windowkit;

// Starts null, and nothing in this file assigns it.
TForm1* Form1 = nullptr;

namespace {

// The colours of the pages' gradient strips, light to dark.
constexpr TColor StripColors[5] = {CaptionLightColor, static_cast<TColor>(16755712), CaptionEndColor,
                                   static_cast<TColor>(13995776), PageColor};

// Every page gets the same bounds and is docked to the bottom of the body, so the three pages
// overlap and only their visibility decides which one shows.
TColorPanel* Page(TForm1* form, TWinControl* parent, const char* name, TColor color) {
  TColorPanel* p = NewControl<TColorPanel>(form, parent, name, 4, 276, 350, 80);
  p->SetAlign(alBottom);
  p->SetColor(color);
  return p;
}

// A horizontal gradient strip of the progress and status pages.
TBackground* Strip(TForm1* form, TWinControl* parent, const char* name, TAlign align, bool lightFirst) {
  // The strips are docked by align, so the bounds given here only hold until the parent lays them
  // out.
  TBackground* b = NewControl<TBackground>(form, parent, name, 2, 2, 346, 19);
  b->SetAlign(align);
  TGradient g;
  g.SetGradientStyle(gsLine);
  g.SetLineDirection(diHorizonal);
  g.SetLineSize(1);
  g.SetColorCount(4);
  // Five colours are taken from StripColors, in order when lightFirst is set and reversed
  // otherwise; with lightFirst false, i=0 takes StripColors[4], which is PageColor, so the strip
  // runs dark to light.
  for (int i = 0; i < 5; ++i) {
    TColor c = StripColors[lightFirst ? i : 4 - i];
    switch (i) {
      case 0: g.SetColor1(c); break;
      case 1: g.SetColor2(c); break;
      case 2: g.SetColor3(c); break;
      case 3: g.SetColor4(c); break;
      default: g.SetColor5(c); break;
    }
  }
  b->BackObj()->SetGradient(&g);
  b->BackObj()->SetBackStyle(bgGradient);
  return b;
}

// A two-pixel separator line.
TClrBevel* Separator(TForm1* form, TWinControl* parent, const char* name, TAlign align,
                     TColor color, TBevelShape shape = bsBottomLine) {
  TClrBevel* b = NewControl<TClrBevel>(form, parent, name, 2, 0, 346, 2);
  b->SetAlign(align);
  b->SetShape(shape);
  b->SetStyle(bsRaised);
  b->SetColor(color);
  return b;
}

TLabel* StripLabel(TForm1* form, TWinControl* parent, const char* name, int left, int top,
                   int width, TAlignment alignment, TFontStyles styles, const char* text) {
  // The height is fixed at 15 pixels, one line, whatever the caption's length.
  TLabel* l = NewFixedLabel(form, parent, name, left, top, width, 15);
  // The strips show file and folder names, whose "&" is part of the name.
  l->SetShowAccelChar(false);
  l->SetAlignment(alignment);
  l->SetTransparent(true);
  StoreFont(l, "MS Sans Serif", 11, styles);
  l->SetCaption(text);
  return l;
}

}  // namespace

// The password is moved into a const member here and never changes afterwards; FormCreate runs
// only through OnCreate, wired last, and it uses controls that CreateControls has already made.
TForm1::TForm1(TComponent* AOwner, std::string archivePassword)
    : TForm(AOwner), archivePassword_(std::move(archivePassword)) {
  SetName("Form1");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientWidth(358);
  SetClientHeight(364);
  CreateControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TForm1::CreateControls() {
  // The frame builder makes the body, the caption panel and the caption bar; the form keeps them
  // under its own field names so the rest of the code can reach them.
  const TWindowFrame frame =
      BuildWindowFrame(this, {.caption = "Kelvaro_4762", .glyph = "CAPTION_INSTALL"});
  ColorPanel1 = frame.body;
  ColorPanel3 = frame.captionPanel;
  CaptionBar_Label = frame.captionBar;

  // Each caption button is 46 by 32 at top 4 in the caption panel. They are placed 50 pixels apart
  // (195, 245, 295), and the handler member pointer is captured so that a click calls it on this
  // form.
  auto captionButton = [&](const char* name, int left, const char* hint, const char* glyph,
                           void (TForm1::*handler)(TObject*)) {
    TSpeedButton* b = NewControl<TSpeedButton>(this, ColorPanel3, name, left, 4, 46, 32);
    b->SetFlat(true);
    b->SetGlyph(ResourceBitmap(glyph).get());
    b->SetHint(hint);
    b->SetShowHint(true);
    b->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    return b;
  };
  SB_Hilfe = captionButton("SB_Hilfe", 195, "Installationshilfe", "BTN_HELP", &TForm1::SB_HilfeClick);
  SB_Icon = captionButton("SB_Icon", 245, "Minimieren", "BTN_MINIMIZE", &TForm1::SB_IconClick);
  SB_Beenden = captionButton("SB_Beenden", 295, "Beenden", "BTN_CLOSE", &TForm1::SB_BeendenClick);

  // Docked to the top, the splash keeps the upper part of the body while the pages sit at its
  // bottom.
  Splash = NewControl<TImage>(this, ColorPanel1, "Splash", 4, 45, 350, 235);
  Splash->SetAlign(alTop);
  Splash->Picture()->SetBitmap(ResourceBitmap("SPLASH").get());

  CreateStartPage();
  CreateProgressPage();
  CreateStatusPage();
  CreateStorage();
}

void TForm1::CreateStartPage() {
  ColorPanel2 = Page(this, ColorPanel1, "ColorPanel2", PageColor);

  auto pageButton = [&](TWinControl* parent, const char* name, int left, int top, int width,
                        int height, const char* text, const char* glyph) {
    TSpeedButton* b = NewControl<TSpeedButton>(this, parent, name, left, top, width, height);
    b->SetFlat(true);
    b->SetCaption(text);
    StoreFont(b, "MS Sans Serif", 13, fsBold);
    b->SetGlyph(ResourceBitmap(glyph).get());
    return b;
  };
  SpeedButton1 = pageButton(ColorPanel2, "SpeedButton1", 6, 5, 78, 28, "Pfad:", "BTN_FOLDER");
  SpeedButton1->SetHint("Installationsverzeichnis w\xE4hlen");
  SpeedButton1->SetShowHint(true);
  SpeedButton1->OnClick = [this](TObject* s) { SB_PfadClick(s); };

  PathLabel1 = NewControl<TPathLabel>(this, ColorPanel2, "PathLabel1", 90, 12, 254, 15);
  StoreFont(PathLabel1, "MS Sans Serif", 11, fsBold);
  PathLabel1->SetWidth(254);
  // This default target is shown until SB_PfadClick replaces it with the folder chooser's text.
  PathLabel1->SetCaption("C:\\Programme\\Spiele\\Kelvaro_4762");

  ClrBevel6 = Separator(this, ColorPanel2, "ClrBevel6", alNone, PageColor);
  // The separator is made with alNone, so its place is set explicitly here instead of by docking.
  ClrBevel6->SetBounds(4, 37, 342, 2);

  Image2 = NewControl<TImage>(this, ColorPanel2, "Image2", 10, 44, 15, 15);
  Label5 = NewControl<TLabel>(this, ColorPanel2, "Label5", 30, 44, 150, 16);
  Label5->SetCaption("Desktopverkn\xFCpfung");
  StoreFont(Label5, "MS Sans Serif", 13, fsBold);
  Label5->OnClick = [this](TObject* s) { Label5Click(s); };

  Image1 = NewControl<TImage>(this, ColorPanel2, "Image1", 10, 61, 15, 15);
  Label1 = NewControl<TLabel>(this, ColorPanel2, "Label1", 30, 61, 150, 16);
  Label1->SetCaption("Programmverkn\xFCpfung");
  StoreFont(Label1, "MS Sans Serif", 13, fsBold);
  Label1->OnClick = [this](TObject* s) { Label1Click(s); };

  // The two hidden images only hold the ticked and unticked pictures, which the toggle images copy
  // from.
  checktrue = NewControl<TImage>(this, ColorPanel2, "checktrue", 190, 44, 15, 15);
  checktrue->Picture()->SetBitmap(ResourceBitmap("CHECKTRUE").get());
  checktrue->SetVisible(false);
  checkfalse = NewControl<TImage>(this, ColorPanel2, "checkfalse", 190, 61, 15, 15);
  checkfalse->Picture()->SetBitmap(ResourceBitmap("CHECKFALSE").get());
  checkfalse->SetVisible(false);
  // Both toggle images start ticked, which matches FormCreate setting desktopLinkWanted_ and
  // startMenuLinkWanted_ to true; only the labels carry OnClick, so clicking an image does
  // nothing.
  Image2->Picture()->Assign(checktrue->Picture());
  Image1->Picture()->Assign(checktrue->Picture());

  SpeedButton2 = pageButton(ColorPanel2, "SpeedButton2", 246, 44, 98, 30, "Start", "BTN_START");
  SpeedButton2->SetHint("Installation starten");
  SpeedButton2->SetShowHint(true);
  SpeedButton2->OnClick = [this](TObject* s) { SB_StartClick(s); };
}

void TForm1::CreateProgressPage() {
  // The progress page starts hidden, as the status page does; only the start page is left visible.
  ColorPanel4 = Page(this, ColorPanel1, "ColorPanel4", PanelColor);
  ColorPanel4->SetVisible(false);

  Background1 = Strip(this, ColorPanel4, "Background1", alTop, true);
  Label2 = StripLabel(this, ColorPanel4, "Label2", 4, 4, 342, taCenter, 0, "");
  ClrBevel2 = Separator(this, ColorPanel4, "ClrBevel2", alTop, PanelColor);

  ColorPanel5 = NewControl<TColorPanel>(this, ColorPanel4, "ColorPanel5", 2, 23, 346, 32);
  ColorPanel5->SetAlign(alTop);
  ColorPanel5->SetBevelOuter(bvNone);
  ColorPanel5->SetColor(PageColor);

  DcScroll1 = NewControl<TDcScroll>(this, ColorPanel5, "DcScroll1", 0, 0, 257, 32);
  DcScroll1->SetAlign(alLeft);
  DcScroll1->SetPic_Thumb(ResourceBitmap("PROGRESSTHUMB").get());
  DcScroll1->SetTransparentThumb(true);
  DcScroll1->Background()->SetBackStyle(bgSingleColor);
  DcScroll1->Background()->SetColor(PageColor);
  DcScroll1->Bevel()->SetBevelType(btNone);
  DcScroll1->SetMin(0);
  // The thumb's range is 0 to 100, a percent scale.
  DcScroll1->SetMax(100);

  ClrBevel3 = NewControl<TClrBevel>(this, ColorPanel5, "ClrBevel3", 257, 0, 2, 32);
  ClrBevel3->SetAlign(alLeft);
  ClrBevel3->SetShape(bsLeftLine);
  ClrBevel3->SetStyle(bsRaised);
  ClrBevel3->SetColor(PageColor);

  SpeedButton3 = NewControl<TSpeedButton>(this, ColorPanel5, "SpeedButton3", 259, 0, 87, 32);
  SpeedButton3->SetAlign(alClient);
  SpeedButton3->SetFlat(true);
  SpeedButton3->SetCaption("Abbruch");
  StoreFont(SpeedButton3, "MS Sans Serif", 13, fsBold);
  SpeedButton3->SetGlyph(ResourceBitmap("BTN_CANCEL").get());
  // The cancel button of the progress page; Abbruch_Click is also reached from QuitRequested.
  SpeedButton3->OnClick = [this](TObject* s) { Abbruch_Click(s); };

  ClrBevel1 = Separator(this, ColorPanel4, "ClrBevel1", alTop, PanelColor);
  Background3 = Strip(this, ColorPanel4, "Background3", alClient, false);
  // These are the starting texts of the lower strip: the file's percent, the file name line, and
  // the overall percent.
  Label6 = StripLabel(this, ColorPanel4, "Label6", 4, 61, 60, taCenter, 0, "0%");
  Label7 = StripLabel(this, ColorPanel4, "Label7", 68, 61, 130, taLeftJustify, 0, "von");
  Label3 = StripLabel(this, ColorPanel4, "Label3", 200, 61, 146, taCenter, 0, "insgesamt: 0%");
}

void TForm1::CreateStatusPage() {
  // The status page starts hidden, and all three of its buttons start hidden as well.
  ColorPanel6 = Page(this, ColorPanel1, "ColorPanel6", PanelColor);
  ColorPanel6->SetVisible(false);

  Background4 = Strip(this, ColorPanel6, "Background4", alTop, true);
  Label8 = StripLabel(this, ColorPanel6, "Label8", 4, 3, 342, taCenter, fsBold, "");
  ClrBevel5 = Separator(this, ColorPanel6, "ClrBevel5", alTop, PanelColor);

  ColorPanel7 = NewControl<TColorPanel>(this, ColorPanel6, "ColorPanel7", 2, 23, 346, 36);
  ColorPanel7->SetAlign(alTop);
  ColorPanel7->SetColor(PageColor);

  auto statusButton = [&](const char* name, int left, int width, const char* text,
                          const char* glyph) {
    TSpeedButton* b = NewControl<TSpeedButton>(this, ColorPanel7, name, left, 3, width, 30);
    b->SetFlat(true);
    b->SetCaption(text);
    StoreFont(b, "MS Sans Serif", 13, fsBold);
    b->SetGlyph(ResourceBitmap(glyph).get());
    b->SetVisible(false);
    return b;
  };
  SpeedButton4 = statusButton("SpeedButton4", 4, 166, "Installation beenden", "BTN_EXIT");
  SpeedButton4->OnClick = [this](TObject* s) { SB_BeendenClick(s); };
  SpeedButton6 = statusButton("SpeedButton6", 176, 166, "Hinweise lesen", "BTN_HINTS");
  // This button reuses the help handler, so reading the hints from here also sets hintsRead_.
  SpeedButton6->OnClick = [this](TObject* s) { SB_HilfeClick(s); };
  // Its span, 123 to 223, overlaps both other buttons (4 to 170 and 176 to 342).
  SpeedButton5 = statusButton("SpeedButton5", 123, 100, "OK", "BTN_DONE");
  SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };

  ClrBevel4 = Separator(this, ColorPanel6, "ClrBevel4", alTop, PanelColor);
  Background2 = Strip(this, ColorPanel6, "Background2", alClient, false);
  Label4 = StripLabel(this, ColorPanel6, "Label4", 4, 62, 342, taCenter, 0, "");
}

void TForm1::CreateStorage() {
  // These labels are never shown; the desktop and program-menu folders read in FormCreate are kept
  // in their captions.
  PathLabel1_Desktop = NewControl<TPathLabel>(this, ColorPanel1, "PathLabel1_Desktop", 8, 8, 200, 13);
  PathLabel1_Desktop->SetVisible(false);
  PathLabel1_Programme = NewControl<TPathLabel>(this, ColorPanel1, "PathLabel1_Programme", 8, 24, 200, 13);
  PathLabel1_Programme->SetVisible(false);
  Label9 = NewControl<TLabel>(this, ColorPanel1, "Label9", 8, 40, 200, 13);
  Label9->SetVisible(false);

  ShellLink1 = new TShellLink(this);
  ShellLink1->SetName("ShellLink1");
  ShellLink1->IconIndex = 0;
  ShellLink1->HotKey = 0;
  ShellLink1->WindowState = TWindowState::wsNormal;

  Wave1 = new TWave(this);
  Wave1->SetName("Wave1");
  Wave1->WhereWave = wwInExe;
  Wave1->SetResourceType("WAVE");
  // Play returns only when the sound has ended, so a click sound delays the action that follows
  // it.
  Wave1->Options = WaveOptions({woSync, woNoDefault});

  ZipUnpacker1 = new TZipUnpacker(this);
  ZipUnpacker1->SetName("ZipUnpacker1");
  ZipUnpacker1->ExtrOptions = ExtrOpts{ExtrOverWrite};
  ZipUnpacker1->Verbose = false;
  ZipUnpacker1->Trace = false;
  // Every progress event of the unpacker is forwarded unchanged to ZipUnpacker1Progress.
  ZipUnpacker1->OnProgress = [this](TObject* s, ProgressType t, const std::string& name, int64_t size) {
    ZipUnpacker1Progress(s, t, name, size);
  };

  // Entry i configures Timer(i+1), giving Timer1 to Timer5 the intervals 1000, 2000, 1500, 2500
  // and 2500 and each its own handler.
  const unsigned intervals[5] = {1000, 2000, 1500, 2500, 2500};
  TTimer** timers[5] = {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5};
  void (TForm1::*handlers[5])(TObject*) = {&TForm1::Timer1Timer, &TForm1::Timer2Timer, &TForm1::Timer3Timer,
                                           &TForm1::Timer4Timer, &TForm1::Timer5Timer};
  for (int i = 0; i < 5; ++i) {
    TTimer* t = new TTimer(this);
    t->SetName("Timer" + std::to_string(i + 1));
    t->SetEnabled(false);
    t->SetInterval(intervals[i]);
    auto handler = handlers[i];
    // The handler is captured by value per loop pass, so each timer calls its own method and not
    // the last one.
    t->SetOnTimer([this, handler](TObject* s) { (this->*handler)(s); });
    *timers[i] = t;
  }

  // Row 0 holds the header: the folder list has a path column and a "vorhanden" column, while the
  // unpacked-file list has a path column only.
  folderList_.SetCells(0, 0, "Pfad");
  folderList_.SetCells(1, 0, "vorhanden");
  unpackedFileList_.SetCells(0, 0, "Pfad");
}

// The visibility is set again here, so the window always opens on the start page.
void TForm1::FormCreate(TObject* Sender) {
  ColorPanel2->SetVisible(true);
  ColorPanel4->SetVisible(false);
  ColorPanel6->SetVisible(false);

  // A program folder that cannot be had stays empty: a lone "\" would be the
  // root of whatever drive is current.
  programFolder_ = ExtractFilePath(ParamStr(0));
  // Ensures the trailing backslash, so "D:\Setup" becomes "D:\Setup\" and a path that already ends
  // in "\" is unchanged.
  if (!programFolder_.empty() && programFolder_.back() != '\\') programFolder_ += '\\';
  // The target stays empty until Start sets it.
  targetFolder_.clear();

  {
    // The two shell folders are read once, into the labels that keep them.
    TRegistry reg;
    reg.RootKey = HKEY_CURRENT_USER;
    std::string shellFolder;
    // The Desktop value is read only when the key opened.
    if (reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true)) {
      shellFolder = reg.ReadString("Desktop");
    }
    // A backslash is appended to whatever was read, so the stored folder can be joined directly
    // with a file name.
    PathLabel1_Desktop->SetCaption(shellFolder + "\\");
    shellFolder = reg.ReadString("Programs");
    PathLabel1_Programme->SetCaption(shellFolder + "\\");
  }

  // These match the ticked images set up in CreateStartPage; a new window starts with both
  // shortcuts wanted and the hints unread.
  desktopLinkWanted_ = true;
  startMenuLinkWanted_ = true;
  hintsRead_ = false;

  // The caption bar is redrawn as active or inactive whenever the application gains or loses
  // focus.
  Application->OnActivate = [this](TObject* s) { AppActivate(s); };
  Application->OnDeactivate = [this](TObject* s) { AppDeactivate(s); };
}

// The source is set again before every sound, then the named resource plays through to its end.
void TForm1::PlayWave(const char* name) {
  Wave1->WhereWave = wwInExe;
  Wave1->SetWaveName(name);
  Wave1->Play();
}

void TForm1::SB_BeendenClick(TObject* Sender) {
  PlayWave("A_Click");
  Close();
}

// Timer1 or Timer2 running counts as cleanup in progress. During an extraction or a cleanup, the
// quit is only recorded in quitAfterCleanup_. If an extraction is running and has not been
// cancelled, it is cancelled through Abbruch_Click; a cleanup already under way is left to finish.
// Otherwise the window closes at once.
void TForm1::QuitRequested(TObject* Sender) {
  const bool cleaning = Timer1->Enabled() || Timer2->Enabled();
  if (ZipUnpacker1->ExtractBusy || cleaning) {
    quitAfterCleanup_ = true;
    if (!cleaning && !cancelled_) Abbruch_Click(Sender);
    return;
  }
  Close();
}

void TForm1::SB_IconClick(TObject* Sender) {
  PlayWave("A_Click");
  Application->Minimize();
}

// After the modal chooser returns, its edit caption becomes the shown path, however the chooser
// was closed.
void TForm1::SB_PfadClick(TObject* Sender) {
  PlayWave("A_Click");
  Form2->ShowModal();
  PathLabel1->SetCaption(Form2->Edit1->Caption());
}

namespace {

// A toggle: on becomes off and off on; the check image shows the state.
void Toggle(bool& flag, TImage* image, TImage* ticked, TImage* unticked) {
  // Inverts the flag and copies the matching picture, so the image always follows the state: a
  // flag that is on shows the ticked picture.
  flag = !flag;
  image->Picture()->Assign((flag ? ticked : unticked)->Picture());
}

}  // namespace

void TForm1::Label5Click(TObject* Sender) { Toggle(desktopLinkWanted_, Image2, checktrue, checkfalse); }

void TForm1::Label1Click(TObject* Sender) { Toggle(startMenuLinkWanted_, Image1, checktrue, checkfalse); }

// The flag is set before the dialog opens, so merely opening help counts as having read the hints.
void TForm1::SB_HilfeClick(TObject* Sender) {
  PlayWave("A_Click");
  hintsRead_ = true;
  Form4->ShowModal();
}

// The folder is stored as given, with no backslash added, unlike the path FormCreate derives.
void TForm1::UseProgramFolder(const std::string& folder) { programFolder_ = folder; }

void TForm1::AppActivate(TObject* Sender) { ShowApplicationActive(CaptionBar_Label, true); }

void TForm1::AppDeactivate(TObject* Sender) { ShowApplicationActive(CaptionBar_Label, false); }

}  // namespace inst
