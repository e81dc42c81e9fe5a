/*
 * Builds a form from its FORM tag's attributes and owns the controls added to it. AddForm hands
 * each new form to the document's Forms list. AddControl records each control in the form, counts
 * it when it is visible, files a named radio button under its lower-cased name, and appends it to
 * the document's AllFormControls. Submission asks every control for its entries in order and
 * passes them to the document's submit handler, together with copies of the form's fields.
 */
#include "htmlview/document/forms/HtmlForm.h"

#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/reader/Attributes.h"
#include "platform/sys/Ansi.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Strings.h"

namespace hv {

// Null attributes keep the defaults, so METHOD stays "Get". When an attribute repeats, its last
// occurrence wins.
ThtmlForm::ThtmlForm(TSectionList& ADocument, const TAttributeList* Attributes) : Document(&ADocument) {
  if (!Attributes) return;
  for (int i = 0; i < Attributes->Count(); ++i) {
    const TAttribute& a = *Attributes->Items(i);
    switch (a.Symbol) {
      // METHOD is cut to kMaxMethodLength characters: "POST" stays as it is, and "POSTED" becomes
      // "POST".
      case attrMETHOD: MethodText = a.Text.substr(0, kMaxMethodLength); break;
      case attrACTION: ActionUrl = a.Text; break;
      case attrTARGET: TargetName = a.Text; break;
      case attrENCTYPE: EncodingType = a.Text; break;
      default: break;
    }
  }
}

ThtmlForm::~ThtmlForm() {
  // Last first: each window control then leaves the end of its owner's lists.
  while (!controls_.empty()) controls_.pop_back();
}

ThtmlForm& ThtmlForm::AddForm(TSectionList& Document, const TAttributeList* Attributes) {
  auto form = std::make_unique<ThtmlForm>(Document, Attributes);
  ThtmlForm& result = *form;
  Document.Forms.Add(std::move(form));
  return result;
}

// The pointer returned, and the copy kept in AllFormControls, point into controls_, so they are
// valid only as long as the form holds the control.
TFormControlObj* ThtmlForm::AddControl(std::unique_ptr<TFormControlObj> Control) {
  TFormControlObj* c = Control.get();
  controls_.push_back(std::move(Control));
  // Hidden fields are not counted, so a form with one text field and any number of hidden fields
  // still submits on Enter.
  if (!c->IsHidden()) ++VisibleControlCount;
  // A radio button without NAME joins no group, so clicking it unchecks no other button. Names
  // that differ only in case, such as "Color" and "color", share one group.
  if (auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(c); radio && !radio->NameText.empty())
    radioGroups_[plat::AnsiLowerCase(radio->NameText)].push_back(radio);
  Document->AllFormControls.push_back(c);
  return c;
}

void ThtmlForm::UncheckRadioGroup(const TFormControlObj& Radio) {
  if (Radio.NameText.empty()) return;
  auto group = radioGroups_.find(plat::AnsiLowerCase(Radio.NameText));
  if (group == radioGroups_.end()) return;
  for (TRadioButtonFormControlObj* other : group->second)
    if (other != &Radio) other->SetChecked(false);
}

void ThtmlForm::ResetControls() {
  for (auto& c : controls_) c->ResetValue();
}

void ThtmlForm::EditKeyDown(plat::TObject* Sender, uint16_t& Key, plat::TShiftState) {
  // Key 13 is Enter. A submission starts only when the form has exactly one visible control and
  // the sender is a one-line edit; no button entry is sent.
  if (Key == 13 && VisibleControlCount == 1 && dynamic_cast<plat::TEdit*>(Sender)) SendFormData("");
}

void ThtmlForm::SendFormData(const std::string& ButtonEntry) {
  if (!Document->SubmitHandler) return;
  auto results = std::make_unique<plat::TStringList>();
  std::string entry;
  // Each control is asked for entries at index 0, 1, 2 and so on until it answers false, so an
  // image control adds two entries. Empty entries are skipped.
  for (auto& c : controls_)
    for (int index = 0;; ++index) {
      entry.clear();
      if (!c->GetSubmitEntry(index, entry)) break;
      if (!entry.empty()) results->Add(entry);
    }
  if (!ButtonEntry.empty()) results->Add(ButtonEntry);
  // Copies: the handler may clear the document and this form with it.
  const TFormSubmitEvent handler = Document->SubmitHandler;
  const std::string action = ActionUrl, target = TargetName, encoding = EncodingType, method = MethodText;
  // The list of entries passes to the handler; after this call only the local copies are used.
  handler(Document->Viewer(), action, target, encoding, method, std::move(results));
}

void ThtmlForm::SizeControls(plat::TCanvas& Canvas) {
  for (auto& c : controls_) c->SetSizeFromFont(Canvas);
}

}  // namespace hv
