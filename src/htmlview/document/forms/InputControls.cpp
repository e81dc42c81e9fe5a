/*
 * Builds the INPUT kinds of form control: hidden, image, text field, button, check box and radio
 * button. Each kind except hidden creates a window control and hands it to AdoptWindow, and each
 * kind answers resetting, sizing and submit entries in its own way. During a submission the form
 * asks each control for entries by index, and these controls answer name=value at index 0 while
 * they have something to send. Click handlers pass the ONCLICK text to ReportClick. Buttons and
 * radio buttons then act on their form only while LifeToken shows that the control still exists.
 */
#include "htmlview/document/forms/InputControls.h"

#include "htmlview/document/Cell.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/forms/FormLimits.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/reader/Attributes.h"
#include "htmlview/reader/HtmlReader.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"

namespace hv {

namespace {

// A null list or an attribute that is absent gives an empty string here and false below.
std::string AttributeText(const TAttributeList* Attributes, THtmlSymbol Symbol) {
  TAttribute* a = nullptr;
  return Attributes && Attributes->FindAttribute(Symbol, a) ? a->Text : std::string();
}

bool HasAttribute(const TAttributeList* Attributes, THtmlSymbol Symbol) {
  TAttribute* a = nullptr;
  return Attributes && Attributes->FindAttribute(Symbol, a);
}

// Width in characters of a text field: a positive SIZE, or the number before
// the first blank or comma of a quoted list such as "40,1"; 20 otherwise.
int32_t EditCharWidth(const TAttributeList* Attributes) {
  TAttribute* size = nullptr;
  if (!Attributes || !Attributes->FindAttribute(attrSIZE, size)) return 20;
  // A SIZE of 40 gives 40; a SIZE of 600 is clamped to 500.
  if (size->Number > 0) return ClampChars(size->Number);
  const std::string& text = size->Text;
  // The search starts at index 1, so a leading blank or comma is not taken as the cut. "40,1" is
  // cut at 2 and gives 40, while a text with no separator gives the default 20.
  const size_t cut = text.find_first_of(" ,", 1);
  if (cut == std::string::npos) return 20;
  int32_t n = 0;
  return TextToInt(std::string_view(text).substr(0, cut), n) ? ClampChars(n) : 20;
}

}  // namespace

// --- hidden ---

bool THiddenFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  // A hidden field always sends exactly one entry, even when its value is empty.
  if (Index != 0) return false;
  Entry = NameText + "=" + ValueText;
  return true;
}

// --- image ---

bool TImageFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  // A negative SubmitX means that no click point is waiting. A click at (10, 5) on a control named
  // "go" sends "go.x=10" and then "go.y=5"; an unnamed one sends "x=10" and "y=5".
  if (SubmitX < 0 || Index > 1) return false;
  const std::string prefix = NameText.empty() ? std::string() : NameText + ".";
  if (Index == 0) {
    Entry = prefix + "x=" + std::to_string(SubmitX);
  } else {
    Entry = prefix + "y=" + std::to_string(SubmitY);
    SubmitX = -1;  // a later submission by another button sends no point
  }
  return true;
}

void TImageFormControlObj::SubmitWithClickPoint() {
  // The point is stored before SendFormData runs, because that call reads it back through
  // GetSubmitEntry.
  SubmitX = ClickX;
  SubmitY = ClickY;
  OwnerForm->SendFormData("");
}

// --- edit ---

TEditFormControlObj::TEditFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes,
                                         const std::string& TypeText)
    : TFormControlObj(Form, Attributes) {
  CharWidth = EditCharWidth(Attributes);
  auto* edit = new plat::TEdit(WindowOwner());
  AdoptWindow(edit);
  // The initial width of 120 holds only until SetSizeFromFont sets the width from CharWidth.
  edit->SetBounds(edit->Left(), edit->Top(), 120, 20);
  UsePreFont(*edit);
  edit->SetText(ValueText);
  TAttribute* maxLength = nullptr;
  if (Attributes && Attributes->FindAttribute(attrMAXLENGTH, maxLength) && maxLength->Number > 0)
    edit->SetMaxLength(std::min(maxLength->Number, kMaxFieldLength));
  if (TypeText == "password") edit->SetPasswordChar('*');
  // Key presses go to the form, which knows how many visible controls it has and so whether Enter
  // submits.
  edit->OnKeyDown = [form = &Form](plat::TObject* Sender, uint16_t& Key, plat::TShiftState Shift) {
    form->EditKeyDown(Sender, Key, Shift);
  };
}

plat::TEdit* TEditFormControlObj::Edit() const { return static_cast<plat::TEdit*>(WindowControl()); }

void TEditFormControlObj::ResetValue() {
  if (plat::TEdit* edit = Edit()) edit->SetText(ValueText);
}

bool TEditFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  plat::TEdit* edit = Edit();
  if (Index != 0 || !edit) return false;
  // The current text of the edit is sent, not VALUE; an empty field still sends "name=".
  Entry = NameText + "=" + edit->Text();
  return true;
}

void TEditFormControlObj::SetSizeFromFont(plat::TCanvas& Canvas) {
  plat::TEdit* edit = Edit();
  if (!edit) return;
  // The width is glyph width times CharWidth plus 5, within the pixel limit: with 8-pixel glyphs
  // and 20 characters it is 165 pixels.
  edit->SetWidth(ControlPixels(GlyphExtent(Canvas, edit->Font()).cx, CharWidth, 5));
}

// --- button ---

TButtonFormControlObj::TButtonFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes,
                                             const std::string& TypeText)
    : TFormControlObj(Form, Attributes) {
  // Every type text other than "reset" and "button" makes a submit button.
  ButtonKind = TypeText == "reset" ? bkReset : TypeText == "button" ? bkPlain : bkSubmit;
  OnClickText = AttributeText(Attributes, attrONCLICK);
  auto* button = new plat::TButton(WindowOwner());
  AdoptWindow(button);
  // The screen's standard face, not the panel's, so the size measured is the size shown.
  const plat::TFont standard;
  button->SetFont(&standard);
  static const char* const kCaptions[] = {"Submit", "Reset", "Button"};
  // Without VALUE the caption is the standard word for the button's kind.
  button->SetCaption(ValueText.empty() ? kCaptions[ButtonKind] : ValueText);
  button->OnClick = [this](plat::TObject*) { ButtonClicked(); };
}

plat::TButton* TButtonFormControlObj::Button() const { return static_cast<plat::TButton*>(WindowControl()); }

void TButtonFormControlObj::SetSizeFromFont(plat::TCanvas& Canvas) {
  plat::TButton* button = Button();
  if (!button) return;
  // The width is the caption's width plus 20 pixels, and the height is a glyph height plus 8
  // pixels.
  const int32_t width = ControlPixels(GlyphExtent(Canvas, button->Font(), button->Caption()).cx, 1, 20);
  const int32_t height = ControlPixels(GlyphExtent(Canvas, button->Font()).cy, 1, 8);
  button->SetBounds(button->Left(), button->Top(), width, height);
}

void TButtonFormControlObj::ButtonClicked() {
  // The token is taken before ReportClick, because the click handler may clear the document and
  // this control with it.
  const std::weak_ptr<void> alive = LifeToken();
  ReportClick(OnClickText);
  if (alive.expired()) return;  // the handler cleared the document
  switch (ButtonKind) {
    case bkReset: OwnerForm->ResetControls(); break;
    // A named submit button adds its own name=value; an unnamed one adds nothing.
    case bkSubmit: OwnerForm->SendFormData(NameText.empty() ? std::string() : NameText + "=" + ValueText); break;
    case bkPlain: break;
  }
}

// --- check box ---

TCheckBoxFormControlObj::TCheckBoxFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes)
    : TFormControlObj(Form, Attributes) {
  BaselineAligned = true;
  // Without VALUE, a checked box sends name=On.
  if (ValueText.empty()) ValueText = "On";
  InitiallyChecked = HasAttribute(Attributes, attrCHECKED);
  OnClickText = AttributeText(Attributes, attrONCLICK);
  auto* box = new plat::TCheckBox(WindowOwner());
  AdoptWindow(box);
  box->SetBounds(box->Left(), box->Top(), 13, 13);
  box->SetColor(Document ? Document->BackgroundColor : plat::clWindow);
  // The initial state is set before the handler is bound, so it reports nothing.
  box->SetChecked(InitiallyChecked);
  box->OnClick = [this](plat::TObject*) { ReportClick(OnClickText); };
}

plat::TCheckBox* TCheckBoxFormControlObj::CheckBox() const {
  return static_cast<plat::TCheckBox*>(WindowControl());
}

void TCheckBoxFormControlObj::ResetValue() {
  if (plat::TCheckBox* box = CheckBox()) box->SetChecked(InitiallyChecked);
}

bool TCheckBoxFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  plat::TCheckBox* box = CheckBox();
  // An unchecked box sends no entry at all.
  if (Index != 0 || !box || !box->Checked()) return false;
  Entry = NameText + "=" + ValueText;
  return true;
}

// --- radio button ---

TRadioButtonFormControlObj::TRadioButtonFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes,
                                                       TCell* Cell)
    : TFormControlObj(Form, Attributes), OwnerCell(Cell) {
  BaselineAligned = true;
  InitiallyChecked = HasAttribute(Attributes, attrCHECKED);
  OnClickText = AttributeText(Attributes, attrONCLICK);
  // The radio button sits on a borderless 13 by 14 panel that shows the background colour. The
  // panel is the window control, and radio_ is the button inside it.
  auto* panel = new plat::TPanel(WindowOwner());
  panel->SetBevelInner(plat::bvNone);
  panel->SetBevelOuter(plat::bvNone);
  panel->SetParentColor(false);
  panel->SetBounds(0, 0, 13, 14);
  auto* radio = new plat::TRadioButton(panel);
  radio_ = radio;
  radio->SetParent(panel);
  radio->SetBounds(0, 0, 13, 14);
  radio->SetTabStop(true);
  radio->SetChecked(InitiallyChecked);
  AdoptWindow(panel, radio);
  radio->OnClick = [this](plat::TObject*) {
    // ReportClick runs only if this control still exists after its group has been unchecked.
    const std::weak_ptr<void> alive = LifeToken();
    OwnerForm->UncheckRadioGroup(*this);
    if (!alive.expired()) ReportClick(OnClickText);
  };
}

plat::TWinControl* TRadioButtonFormControlObj::GetWinControl() const {
  return radio_.get();
}

void TRadioButtonFormControlObj::SetChecked(bool Checked) {
  if (plat::TRadioButton* radio = radio_.get()) radio->SetChecked(Checked);
}

void TRadioButtonFormControlObj::ResetValue() { SetChecked(InitiallyChecked); }

bool TRadioButtonFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  plat::TRadioButton* radio = radio_.get();
  if (Index != 0 || !radio || !radio->Checked()) return false;
  Entry = NameText + "=" + ValueText;
  return true;
}

void TRadioButtonFormControlObj::BeforeShow() {
  plat::TWinControl* panel = WindowControl();
  if (!panel) return;
  const bool cellColor = OwnerCell && OwnerCell->HasBgColor;
  // The colour comes from the cell's own background when it has one, otherwise from the document's
  // background, and otherwise from clWindow. The radio button takes the panel's colour.
  panel->SetColor(cellColor ? OwnerCell->BgColor : Document ? Document->BackgroundColor : plat::clWindow);
  radio_->SetColor(panel->Color());
  radio_->Invalidate();
}

}  // namespace hv
