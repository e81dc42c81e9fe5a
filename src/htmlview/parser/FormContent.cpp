// Form controls in running text, the OPTIONs of a SELECT, the raw lines of a
// TEXTAREA, and client-side image maps.
#include <memory>
#include <string>

#include "htmlview/document/ImageMap.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/ImageObj.h"
#include "htmlview/document/forms/FormControlFactory.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/document/forms/ListControls.h"
#include "htmlview/document/forms/TextAreaControl.h"
#include "htmlview/parser/ParserState.h"
#include "htmlview/util/ViewUtils.h"
#include "platform/sys/Ansi.h"

namespace hv {

namespace {

// Option texts and values are kept to this many characters.
constexpr size_t kMaxOptionText = 80;

std::string TrimOption(std::string_view s) { return std::string(TrimBlanksView(s).substr(0, kMaxOptionText)); }

// Appends only as much of Piece as keeps Text within Limit, and drops anything more once Limit is
// reached. For example, with Text at 78 characters and Limit 80, a 5-character piece adds just its
// first 2.
void AppendLimited(std::string& Text, std::string_view Piece, size_t Limit) {
  if (Text.size() < Limit) Text.append(Piece.substr(0, Limit - Text.size()));
}

}  // namespace

// Builds the control from the tag's attributes and adds it to the pending form, opening a form of
// its own when no FORM is open. A window control goes into the current section. An image input
// goes in as a picture that points back at its control.
TFormControlObj* THtmlParser::InsertFormControl(THtmlSymbol Symbol) {
  if (!pendingForm_) pendingForm_ = &ThtmlForm::AddForm(document_, nullptr);
  TFormControlObj* control =
      pendingForm_->AddControl(MakeFormControl(Symbol, *pendingForm_, Reader.Attributes, currentCell_));
  // Hidden inputs stand nowhere; image inputs stand as their picture.
  if (!currentSection_) return control;
  if (control->WindowControl()) {
    currentSection_->InsertFormControl(control);
  } else if (dynamic_cast<TImageFormControlObj*>(control)) {
    auto picture = std::make_unique<TImageObj>(Reader.Attributes, currentCell_);
    picture->InputControl = control;
    currentSection_->InsertImage(std::move(picture));
  }
  return control;
}

// A section is ensured first, so the control always has a section to stand in. SELECT and TEXTAREA
// then read their contents up to their end tags.
void THtmlParser::ParseFormControl(int32_t Level) {
  const THtmlSymbol s = Reader.Symbol;
  EnsureSection(Level);
  TFormControlObj* control = InsertFormControl(s);
  if (s == symSELECT) {
    if (auto* list = dynamic_cast<TListBoxFormControlObj*>(control)) ParseSelect(*list);
  } else if (s == symTEXTAREA) {
    if (auto* area = dynamic_cast<TTextAreaFormControlObj*>(control)) ParseTextArea(*area);
  }
}

// Text is gathered only while an option is open. Each option is added when the next OPTION, an end
// OPTION or the SELECT's end closes it.
void THtmlParser::ParseSelect(TListBoxFormControlObj& Control) {
  Next();
  std::string text, value;
  bool selected = false, open = false;
  while (Reader.Symbol != symEndSELECT && Reader.Symbol != symEndOfInput) {
    const THtmlSymbol s = Reader.Symbol;
    if (s == symText) {
      if (open) AppendLimited(text, Reader.Token(), kMaxOptionText);
    } else if (s == symOPTION || s == symEndOPTION) {
      const std::string trimmed = TrimOption(text);
      // An option without text adds nothing; its VALUE passes to the next one.
      if (!trimmed.empty()) {
        if (open) Control.AddOption(trimmed, value, selected);
        text.clear();
        value.clear();
        selected = false;
      }
      // Only an OPTION tag opens the next option. After an end OPTION, text is ignored until
      // another OPTION comes.
      open = s == symOPTION;
      if (open) {
        TAttribute* a = nullptr;
        // SELECTED counts by its presence alone. A VALUE overwrites any value carried over from an
        // option without text, and it is cut to 80 characters.
        selected = Reader.Attributes.FindAttribute(attrSELECTED, a);
        if (Reader.Attributes.FindAttribute(attrVALUE, a)) value = a->Text.substr(0, kMaxOptionText);
      }
    }
    Next();
  }
  // The last option may run into the end SELECT or the end of input without its own end tag; it
  // still counts when it has text.
  const std::string trimmed = TrimOption(text);
  if (open && !trimmed.empty()) Control.AddOption(trimmed, value, selected);
  Control.ResetValue();
}

// Each end of line adds the line gathered so far, so an empty line in the text area adds an empty
// line to the control.
void THtmlParser::ParseTextArea(TTextAreaFormControlObj& Control) {
  Reader.NextTextAreaSymbol();
  std::string line;
  while (Reader.Symbol != symEndTEXTAREA && Reader.Symbol != symEndOfInput) {
    if (Reader.Symbol == symEndOfLine) {
      Control.AddLine(line);
      line.clear();
    } else {
      line += Reader.Token();
    }
    Reader.NextTextAreaSymbol();
  }
  while (Reader.CurrentChar != '>' && Reader.CurrentChar != THtmlReader::kEndOfInput) Reader.NextChar();
  // This steps past the '>' where the loop above stops, so the next symbol is read after the end
  // tag.
  Reader.NextChar();
  // A last line without a line end is added only when it has text. Text ending in a line end
  // therefore adds no extra empty line.
  if (!line.empty()) Control.AddLine(line);
  Control.ResetValue();
}

void THtmlParser::ParseMap() {
  auto map = std::make_unique<TMapItem>();
  TAttribute* name = nullptr;
  // The map's key is its NAME upper-cased; without a NAME, the key is not set here.
  if (Reader.Attributes.FindAttribute(attrNAME, name)) map->MapKey = plat::AnsiUpperCase(name->Text);
  Next();
  // Inside the map only AREA tags count; every other symbol, text included, is skipped.
  while (Reader.Symbol != symEndMAP && Reader.Symbol != symEndOfInput) {
    if (Reader.Symbol == symAREA) map->AppendMapArea(Reader.Attributes);
    Next();
  }
  // A map whose end never comes is dropped.
  if (Reader.Symbol == symEndMAP) document_.Maps.Add(std::move(map));
}

}  // namespace hv
