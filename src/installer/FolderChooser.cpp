/*
 * Builds the borderless folder-choice dialog in code and keeps its path label in step with the
 * user's choices. RebuildPath joins the tree's selected folder and the sub-folder text of Edit2
 * into Edit1's caption. It runs on creation, on each mouse-up in the tree and on each change of
 * Edit2. ShowFreeSpace reads the drive back from Edit1's caption, so it must run after
 * RebuildPath; it runs on show and after each tree click. OK plays a click sound and closes the
 * form.
 */
#include "installer/FolderChooser.h"

#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "controls/FolderTree.h"
#include "controls/Pathlab.h"
#include "installer/MessageDialog.h"
#include "installer/SizeText.h"
#include "installer/TargetFolder.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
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

TForm2* Form2 = nullptr;

namespace {

// The folder the tree opens at, and the one a path is built on while the tree
// has no selection.
constexpr const char* StartFolder = "C:\\";

}  // namespace

// The controls are made before OnCreate and OnShow are hooked, because FormCreate and FormShow use
// FolderTree1, Edit1 and Label6.
TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  SetName("Form2");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientWidth(287);
  SetClientHeight(454);
  CreateControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TForm2::CreateControls() {
  // The shared window frame supplies the body panel, the caption panel and the caption bar; the OK
  // button sits on the caption panel.
  const TWindowFrame frame =
      BuildWindowFrame(this, {.caption = "Verzeichnis", .glyph = "CAPTION_FOLDER"});
  ColorPanel1 = frame.body;
  ColorPanel3 = frame.captionPanel;
  CaptionBar_Label = frame.captionBar;

  SB_Beenden = NewControl<TSpeedButton>(this, ColorPanel3, "SB_Beenden", 197, 4, 77, 32);
  SB_Beenden->SetFlat(true);
  SB_Beenden->SetCaption("OK");
  StoreFont(SB_Beenden, "MS Sans Serif", 13, fsBold);
  SB_Beenden->SetGlyph(ResourceBitmap("BTN_OK").get());
  SB_Beenden->OnClick = [this](TObject* s) { SB_BeendenClick(s); };

  ColorPanel2 = NewControl<TColorPanel>(this, ColorPanel1, "ColorPanel2", 4, 45, 279, 120);
  ColorPanel2->SetAlign(alTop);
  ColorPanel2->SetBevelOuter(bvNone);
  ColorPanel2->SetColor(PageColor);

  auto label = [&](TWinControl* parent, const char* name, int left, int top, int width,
                   const char* text) {
    TLabel* l = NewControl<TLabel>(this, parent, name, left, top, width, 13);
    StoreFont(l, "MS Sans Serif", 11, fsBold);
    l->SetCaption(text);
    return l;
  };
  Label1 = label(ColorPanel2, "Label1", 8, 4, 200, "Installationsfad:");

  Panel1 = NewControl<TPanel>(this, ColorPanel2, "Panel1", 8, 19, 263, 21);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetBorderStyle(bsSingle);
  Panel1->SetColor(FieldColor);
  Edit1 = NewControl<TPathLabel>(this, Panel1, "Edit1", 0, 0, 259, 17);
  Edit1->SetAlign(alClient);
  Edit1->SetTransparent(true);
  StoreFont(Edit1, "MS Sans Serif", 11, fsBold);
  // Edit1 shows the start folder until FormCreate rebuilds the path.
  Edit1->SetCaption(StartFolder);

  Label2 = label(ColorPanel2, "Label2", 8, 43, 200, "Neues Unterverzeichnis:");
  Edit2 = NewControl<TEdit>(this, ColorPanel2, "Edit2", 8, 58, 263, 21);
  Edit2->SetColor(FieldColor);
  StoreFont(Edit2, "MS Sans Serif", 11, fsBold);
  Edit2->SetText("Kelvaro_4762");
  Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };

  ClrBevel1 = NewControl<TClrBevel>(this, ColorPanel2, "ClrBevel1", 0, 82, 279, 2);
  ClrBevel1->SetShape(bsBottomLine);
  ClrBevel1->SetStyle(bsRaised);
  ClrBevel1->SetColor(PageColor);

  ColorPanel4 = NewControl<TColorPanel>(this, ColorPanel2, "ColorPanel4", 0, 84, 279, 36);
  ColorPanel4->SetAlign(alBottom);
  ColorPanel4->SetBevelOuter(bvNone);
  ColorPanel4->SetColor(PageColor);
  Label3 = label(ColorPanel4, "Label3", 8, 4, 140, "Ben\xF6tigter Speicher:");
  Label4 = label(ColorPanel4, "Label4", 8, 19, 140, "Freier Speicher:");
  // Right-aligned size values that start with a placeholder text; ShowFreeSpace overwrites Label6,
  // and Label5 keeps it.
  auto sizeLabel = [&](const char* name, int top) {
    TLabel* l = NewFixedLabel(this, ColorPanel4, name, 150, top, 121, 13);
    StoreFont(l, "MS Sans Serif", 11, fsBold);
    l->SetAlignment(taRightJustify);
    l->SetCaption("4.800 kB");
    return l;
  };
  Label5 = sizeLabel("Label5", 4);
  Label6 = sizeLabel("Label6", 19);

  ClrBevel3 = NewControl<TClrBevel>(this, ColorPanel1, "ClrBevel3", 4, 165, 279, 2);
  ClrBevel3->SetAlign(alTop);
  ClrBevel3->SetShape(bsBottomLine);
  ClrBevel3->SetStyle(bsRaised);

  FolderTree1 = NewControl<TFolderTree>(this, ColorPanel1, "FolderTree1", 4, 167, 279, 283);
  FolderTree1->SetAlign(alClient);
  FolderTree1->SetColor(clWhite);
  // The tree is read-only and used only for picking: it has no popup menu and no expand buttons,
  // and its selection stays visible while Edit2 has the focus.
  FolderTree1->PopUpMenuEnabled = false;
  FolderTree1->ReadOnly = true;
  FolderTree1->ShowButtons = false;
  FolderTree1->HideSelection = false;
  FolderTree1->SetIndent(19);
  FolderTree1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FolderTree1MouseUp(s, b, sh, x, y);
  };
}

// The tree is opened at the start folder first, so RebuildPath finds it selected unless the drive
// map lacks it.
void TForm2::FormCreate(TObject* Sender) {
  FolderTree1->ShowFolderPath(StartFolder);
  RebuildPath();
}

// Free space is read on show, by which time FormCreate has filled Edit1.
void TForm2::FormShow(TObject* Sender) { ShowFreeSpace(); }

// A click may pick a folder on another drive, so both the path and the free space are redone. The
// path comes first because ShowFreeSpace reads Edit1.
void TForm2::FolderTree1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y) {
  RebuildPath();
  ShowFreeSpace();
}

// The drive comes from the tree's part of the path, so typing redoes only the path.
void TForm2::Edit2Change(TObject* Sender) { RebuildPath(); }

void TForm2::SB_BeendenClick(TObject* Sender) {
  PlayClickSound();
  Close();
}

void TForm2::RebuildPath() {
  // Without a selection (the start folder missing from the drive map) the
  // path is built on the start folder rather than on an empty text.
  std::string path = FolderTree1->SelectedPath();
  if (path.empty()) path = StartFolder;
  // The path shows in the form the installation will use, which folds the
  // doubled "\" of a root or of a name typed with one.
  Edit1->SetCaption(TargetFolderOf(path + "\\" + Edit2->Text()));
}

void TForm2::ShowFreeSpace() {
  // The drive is the text up to and including the first backslash: D:\Spiele\X gives D:\, and a
  // caption with no backslash gives an empty drive.
  const std::string& path = Edit1->Caption();
  const size_t slash = path.find('\\');
  const std::string drive = Trim(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
  // ChDir comes first because DiskFree(0) asks about the current drive. When the change fails, the
  // notice shows and Label6 keeps its earlier text.
  ChDir(drive);
  if (IOResult() != 0) {
    ShowNotice("Auf das Laufwerk:", drive, "kann nicht zugegriffen werden.");
    return;
  }
  // The full 64-bit count; an unknown free space shows as the empty text.
  Label6->SetCaption(SizeText(DiskFree(0)));
}

}  // namespace inst
