// What the page says about itself (TITLE, BASE, BGSOUND, META) and SCRIPT
// text, which goes to the application rather than into the document.
#include <string>

#include "htmlview/document/SectionList.h"
#include "htmlview/parser/ParserState.h"

namespace hv {

// The title is the run of text tokens after the tag, and a later TITLE replaces an earlier one.
// The first other symbol ends the title and stays current for the caller.
void THtmlParser::ParseTitle() {
  Head.Title.clear();
  Next();
  while (Reader.Symbol == symText) {
    Head.Title += Reader.Token();
    Next();
  }
}

// Within one tag the last HREF and the last TARGET win, and a later BASE overwrites the values of
// an earlier one.
void THtmlParser::ParseBase() {
  for (int n = 0; n < Reader.Attributes.Count(); ++n) {
    const TAttribute& a = *Reader.Attributes.Items(n);
    if (a.Symbol == attrHREF) Head.Base = a.Text;
    else if (a.Symbol == attrTARGET) Head.BaseTarget = a.Text;
  }
  Next();
}

void THtmlParser::ParseSound() {
  TAttribute* src = nullptr;
  if (sound_ && Reader.Attributes.FindAttribute(attrSRC, src)) {
    TAttribute* loop = nullptr;
    // Without a LOOP attribute the count is 1. When there is no handler or no SRC, the tag is
    // simply skipped.
    const int32_t count = Reader.Attributes.FindAttribute(attrLOOP, loop) ? loop->Number : 1;
    sound_(Reader.Viewer, src->Text, count, false);
  }
  Next();
}

void THtmlParser::ParseMeta() {
  if (meta_)
    meta_(Reader.Viewer, AttributeText(attrHTTPEQUIV), AttributeText(attrNAME),
          AttributeText(attrCONTENT));
  Next();
}

void THtmlParser::ParseScript() {
  const TScriptEvent& handler = document_.OnScript;
  // Without a script handler, the script's symbols are skipped and its end tag is left current for
  // the caller.
  if (!handler) {
    do Reader.NextScriptSymbol();
    while (Reader.Symbol != symEndSCRIPT && Reader.Symbol != symEndOfInput);
    return;
  }
  // Comments inside the script are part of its text.
  struct TScriptMode {
    // The destructor clears InScript on every way out, including when the handler throws.
    explicit TScriptMode(THtmlReader& r) : reader(r) { reader.InScript = true; }
    ~TScriptMode() { reader.InScript = false; }
    THtmlReader& reader;
  } mode(Reader);
  const std::string language = AttributeText(attrLANGUAGE);
  std::string text;
  Reader.NextScriptSymbol();
  while (Reader.Symbol != symEndSCRIPT && Reader.Symbol != symEndOfInput) {
    // Line ends reach the handler as CR LF pairs.
    if (Reader.Symbol == symEndOfLine) text += "\r\n";
    else text += Reader.Token();
    Reader.NextScriptSymbol();
  }
  handler(Reader.Viewer, language, text);
}

}  // namespace hv
