/*
 * Reads NAME and VALUE at construction, adopts a window control and binds its focus events, and
 * moves that window on and off the document's paint panel as drawings place it or put it away.
 * PlaceAt and PutAway keep onPanel_ in step with the window's parent. The focus events tell the
 * document when a control gains or loses the focus, so it can put unplaced controls aside and
 * later hide them. The destructor moves a window that still exists into the control's own owner
 * and frees it there, before the members go.
 */
#include "htmlview/document/FormControlObj.h"

#include "htmlview/document/SectionList.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/reader/Attributes.h"
#include "platform/gfx/Font.h"
#include "platform/ui/WinControl.h"

namespace hv {

namespace {
// Left edge of a control that must stay focusable while it is out of sight.
constexpr int kAsideLeft = -4000;
}  // namespace

// Document is taken from the form; when it is nil, every document call below is skipped.
TFormControlObj::TFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes)
    : Document(Form.Document), OwnerForm(&Form) {
  if (!Attributes) return;
  TAttribute* a = nullptr;
  if (Attributes->FindAttribute(attrVALUE, a)) ValueText = a->Text;
  if (Attributes->FindAttribute(attrNAME, a)) NameText = a->Text;
}

TFormControlObj::~TFormControlObj() {
  // A panel freed first took its windows along (the weak reference knows).
  if (plat::TWinControl* w = window_.get()) windowOwner_.InsertComponent(w);
  // Now rather than with the members: the window's handlers point at this control.
  windowOwner_.DestroyComponents();
}

plat::TComponent* TFormControlObj::WindowOwner() {
  plat::TWinControl* panel = Document ? Document->PaintPanel() : nullptr;
  return panel ? panel : &windowOwner_;
}

// window_ is a weak reference, so it turns nil if the window's owner frees it first.
void TFormControlObj::AdoptWindow(plat::TWinControl* Window, plat::TWinControl* Focus) {
  window_ = Window;
  // Out of sight until a drawing places it.
  Window->SetVisible(false);
  // Until PlaceAt sets the real bounds, the window sits above the panel's top edge.
  Window->SetTop(-400);
  plat::TWinControl* focus = Focus ? Focus : Window;
  // Only the focus control gets these handlers, and both capture this, which is why the window
  // must be freed before this control is.
  focus->OnEnter = [this](plat::TObject*) { ControlEntered(); };
  focus->OnExit = [this](plat::TObject*) { ControlExited(); };
}

// Keeps the window's own width and height and changes only its position. The window is reparented
// only when its parent differs, so a control placed again on the next drawing is not inserted into
// the panel a second time.
void TFormControlObj::PlaceAt(int32_t X, int32_t Y) {
  plat::TWinControl* w = WindowControl();
  if (!w) return;
  if (Document) Document->NoteControlPlaced(*this);
  Placed = true;
  BeforeShow();
  w->SetBounds(X, Y, w->Width(), w->Height());
  w->SetVisible(true);
  plat::TWinControl* panel = Document ? Document->PaintPanel() : nullptr;
  if (panel && w->Parent() != panel) w->SetParent(panel);
  onPanel_ = true;
}

void TFormControlObj::PutAway(bool KeepFocusable) {
  plat::TWinControl* w = WindowControl();
  if (!w) return;
  if (KeepFocusable) {
    w->SetVisible(true);
    // The window stays shown and parented, and only its left edge moves, so its top and size stay
    // as they were.
    w->SetLeft(kAsideLeft);
    plat::TWinControl* panel = Document ? Document->PaintPanel() : nullptr;
    if (panel && w->Parent() != panel) w->SetParent(panel);
    onPanel_ = true;
  } else {
    // The window leaves the panel first, so the panel keeps no child for a control that is not
    // shown.
    w->SetParent(nullptr);
    w->SetVisible(false);
    onPanel_ = false;
  }
}

void TFormControlObj::ReportClick(const std::string& OnClickText) {
  if (!Document || !Document->OnObjectClick) return;
  // Copies: the handler may free this control and replace itself.
  const TObjectClickEvent handler = Document->OnObjectClick;
  const std::string text = OnClickText;
  handler(Document->Viewer(), this, text);
}

// Without a document the font keeps the platform's default name and charset, and only the size is
// set.
void TFormControlObj::UsePreFont(plat::TWinControl& Window) const {
  plat::TFont font;
  if (Document) {
    font.SetName(Document->PreFontName);
    font.SetCharset(Document->CharSet);
  }
  font.SetSize(10);
  Window.SetFont(&font);
}

plat::TSize TFormControlObj::GlyphExtent(plat::TCanvas& Canvas, const plat::TFont* Font, std::string_view Text) {
  // The canvas font is copied into a separate object, so its settings can be restored after the
  // measurement in Font.
  plat::TFont saved;
  saved.Assign(&Canvas.Font());
  Canvas.Font().Assign(Font);
  const plat::TSize extent = Canvas.TextExtent(Text);
  Canvas.Font().Assign(&saved);
  return extent;
}

// The document is told of the focus before it is asked to put unplaced controls aside.
// ControlExited asks it to hide them again.
void TFormControlObj::ControlEntered() {
  if (!Document) return;
  Document->ControlFocused(this);
  Document->PutUnplacedControlsAside();
}

void TFormControlObj::ControlExited() {
  if (Document) Document->HideUnplacedControls();
}

}  // namespace hv
