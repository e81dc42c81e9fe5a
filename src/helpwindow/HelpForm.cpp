/*
 * Builds the borderless help window in code: a frame with a caption panel for four flat buttons
 * and a body panel holding an HTML view and a hidden message label. The constructor only creates
 * controls; FormCreate, run through OnCreate, hooks the application's activate events and then
 * either loads Hilfe.htm from ProgramFolder into the view or swaps the view for the label when the
 * folder has no usable drive. The caption buttons and the view's popup menu share the handlers for
 * going to the top and to the contents.
 */
#include "helpwindow/HelpForm.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/ViewerResources.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"
#include "windowkit/ClickSound.h"
#include "windowkit/FormBuild.h"
#include "windowkit/FormPictures.h"
#include "windowkit/WindowFrame.h"

namespace help {

using namespace plat;
using namespace ctl;
using namespace windowkit;

TForm4* Form4 = nullptr;

namespace {

// The host's UTF-8 name as the window can show it: a letter outside the code
// page becomes "?".
std::string Displayable(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte sets the length: below 0xC0 one byte (ASCII and stray continuation bytes),
    // below 0xE0 two, below 0xF0 three, else four.
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the string takes only the bytes that remain.
    length = std::min(length, utf8.size() - i);
    // Each sequence is converted alone, so one unconvertible letter becomes one "?" and the rest
    // of the name survives.
    out += plat::Utf8ToCp1252(utf8.substr(i, length)).value_or("?");
    i += length;
  }
  return out;
}

}  // namespace

TForm4::TForm4(TComponent* AOwner, std::string programFolder, std::string hostFolder)
    : TForm(AOwner), ProgramFolder(std::move(programFolder)), HostFolder(std::move(hostFolder)) {
  SetName("Form4");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientWidth(500);
  SetClientHeight(495);
  // The controls exist before OnCreate is attached, so FormCreate can rely on Hilfe and
  // FolderProblem.
  CreateControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TForm4::CreateControls() {
  const TWindowFrame frame =
      BuildWindowFrame(this, {.caption = "Installationshilfe", .glyph = "CAPTION_HELP"});
  ColorPanel1 = frame.body;
  ColorPanel3 = frame.captionPanel;
  CaptionBar_Label = frame.captionBar;

  // Every caption button sits on the caption panel at top 4, 32 pixels high; a hint is set only
  // when one is given.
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
  SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
  SpeedButton6 = button("SpeedButton6", 290, 96, "      Inhalt       ", "", "BTN_CONTENTS");
  SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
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
  // The menu offers the same two moves as the caption bar's buttons.
  Seitenanfang->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
  Inhaltsangabe->OnClick = [this](TObject* s) { SpeedButton6Click(s); };

  // The view comes after the menu because CreateView hands PopupMenu1 to it.
  CreateView();
}

void TForm4::CreateView() {
  Hilfe = NewControl<hv::THtmlView>(this, ColorPanel1, "Hilfe", 0, 0, 0, 0);
  Hilfe->SetAlign(alClient);
  Hilfe->SetCursor(static_cast<TCursor>(hv::crViewerIBeam));
  Hilfe->SetViewImages(true);
  Hilfe->SetDefBackground(static_cast<TColor>(15400959));
  Hilfe->SetBorderStyle(hv::htFocused);
  // One document only: no way back and forth, so nothing to remember.
  Hilfe->SetHistoryMaxCount(0);
  Hilfe->SetDefFontName("Times New Roman");
  Hilfe->SetDefPreFontName("Courier New");
  Hilfe->SetNoSelect(false);
  Hilfe->SetCharSet(1);  // the default character set
  Hilfe->SetPopupMenu(PopupMenu1);

  // Shares the view's place and background; ShowFolderProblem hides the view and shows this label
  // instead.
  FolderProblem = NewControl<TLabel>(this, ColorPanel1, "FolderProblem", 0, 0, 0, 0);
  FolderProblem->SetAlign(alClient);
  FolderProblem->SetAutoSize(false);
  FolderProblem->SetWordWrap(true);
  FolderProblem->SetShowAccelChar(false);
  FolderProblem->SetAlignment(taCenter);
  FolderProblem->SetLayout(tlCenter);
  FolderProblem->SetColor(static_cast<TColor>(15400959));
  StoreFont(FolderProblem, "Times New Roman", 16, fsBold);
  FolderProblem->SetVisible(false);
}

void TForm4::ShowFolderProblem() {
  // An empty HostFolder gives a message without a folder name; otherwise the name goes through
  // Displayable first.
  const std::string where =
      HostFolder.empty()
          ? std::string("Der Ordner des Programms ist nicht bekannt.")
          : "Der Ordner des Programms\n" + Displayable(HostFolder) +
                "\nl\xE4sst sich keinem Laufwerk zuordnen: alle Laufwerksbuchstaben sind vergeben.";
  FolderProblem->SetCaption("Die Hilfe kann nicht gezeigt werden.\n\n" + where);
  Hilfe->SetVisible(false);
  FolderProblem->SetVisible(true);
}

void TForm4::FormCreate(TObject* Sender) {
  // The caption bar follows the application's active state from now on; these assignments replace
  // any handlers set before.
  Application->OnDeactivate = [this](TObject* s) { AppDeactivate(s); };
  Application->OnActivate = [this](TObject* s) { AppActivate(s); };
  // Only a folder with a drive: any other text would find the document in
  // the current folder.
  if (ExtractFileDrive(ProgramFolder).size() != 2) {
    ShowFolderProblem();
    return;
  }
  // The page has the keyboard from the start: Page Down works before any click.
  FocusControl(Hilfe);
  // ProgramFolder ends in a backslash, so the file name is appended directly.
  HelpFile = ProgramFolder + "Hilfe.htm";
  if (FileExists(HelpFile)) Hilfe->LoadHtmlFile(HelpFile);
}

void TForm4::SpeedButton5Click(TObject* Sender) {
  PlayClickSound();
  // Used by the button and the Seitenanfang menu item alike.
  Hilfe->SetVScrollPosition(0);
}

void TForm4::SpeedButton6Click(TObject* Sender) {
  PlayClickSound();
  // A document without a contents anchor simply stays where it is.
  Hilfe->JumpToAnchor("#Inhalt:");
}

void TForm4::SB_IconClick(TObject* Sender) {
  PlayClickSound();
  Application->Minimize();
}

void TForm4::SB_BeendenClick(TObject* Sender) {
  PlayClickSound();
  Close();
}

// Both handlers repaint the caption bar to show whether the application is active.
void TForm4::AppActivate(TObject* Sender) { ShowApplicationActive(CaptionBar_Label, true); }

void TForm4::AppDeactivate(TObject* Sender) { ShowApplicationActive(CaptionBar_Label, false); }

}  // namespace help
