// Memory buffer in, symbols out. The first byte chooses the reader's modes
// (preformatted text, an include handler, raw SCRIPT reading); the rest is
// the document. Checks the token limit and that the reader always advances.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmlview/reader/HtmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t modes = data[0];
  const char* text = reinterpret_cast<const char*>(data + 1);
  const int32_t length = static_cast<int32_t>(size - 1);

  hv::THtmlReader r;
  r.Reset();
  r.SetSourceBuffer(text, length);
  r.InPreformatted = modes & 1;
  const std::string included(text, static_cast<size_t>(length) < 64 ? length : 64);
  if (modes & 2) {
    r.IncludeHandler = [&](plat::TObject*, const std::string&, const hv::TIncludeParams&,
                           const char*& buffer, int32_t& bufSize) {
      buffer = included.data();
      bufSize = static_cast<int32_t>(included.size());
    };
  }
  // Every symbol but the end consumes at least one character of the document
  // or of an included text; each directive includes at most 64 characters.
  const size_t limit = (static_cast<size_t>(length) + 2) * (included.size() + 2);
  try {
    r.NextChar();
    size_t steps = 0;
    for (;;) {
      r.NextSymbol();
      if (r.Token().size() > hv::THtmlReader::kMaxToken) abort();
      if (r.Symbol == hv::symEndOfInput) break;
      if (r.Symbol == hv::symTEXTAREA || r.Symbol == hv::symSCRIPT) {
        const bool script = r.Symbol == hv::symSCRIPT;
        r.InScript = script && (modes & 4);
        do {
          if (script) r.NextScriptSymbol();
          else r.NextTextAreaSymbol();
          if (r.Token().size() > hv::THtmlReader::kMaxToken) abort();
          if (++steps > limit) abort();
        } while (r.Symbol != hv::symEndOfInput && r.Symbol != hv::symEndSCRIPT &&
                 r.Symbol != hv::symEndTEXTAREA);
        r.InScript = false;
      }
      for (int i = 0; i < r.Attributes.Count(); ++i) (void)r.Attributes.Items(i)->Text.size();
      if (++steps > limit) abort();
    }
  } catch (const hv::EParseError&) {
  }
  return 0;
}
