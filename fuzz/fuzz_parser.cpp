// The parser over arbitrary bytes: a document built from the buffer, its
// anchors walked (each must still point at a live section), then emptied
// for the next page. Include directives get the input's first bytes back,
// so included text is parsed too; the sound and META handlers read what
// they are given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmlview/document/SectionBase.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const int32_t length = static_cast<int32_t>(size);
  const std::string included(text, size < 64 ? size : 64);
  size_t heard = 0;
  const hv::TIncludeType include = [&](plat::TObject*, const std::string& command, const hv::TIncludeParams& params,
                                       const char*& buffer, int32_t& bufSize) {
    heard += command.size() + params.size();
    buffer = included.data();
    bufSize = static_cast<int32_t>(included.size());
  };
  const hv::TSoundType sound = [&](plat::TObject*, const std::string& src, int32_t, bool) { heard += src.size(); };
  const hv::TMetaType meta = [&](plat::TObject*, const std::string& httpEq, const std::string& name,
                                 const std::string& content) {
    heard += httpEq.size() + name.size() + content.size();
  };

  hv::TSectionList doc(nullptr);
  plat::TStringList anchors;
  hv::TParsedHead head;
  try {
    hv::ParseHtmlBuffer(doc, anchors, text, length, include, sound, meta, head);
  } catch (const hv::EParseError&) {
    // An open comment at the end: the document keeps what came before it.
  }
  for (int i = 0; i < anchors.Count(); ++i) {
    const auto* section = dynamic_cast<const hv::TSectionBase*>(anchors.Objects(i));
    if (anchors.Objects(i) && !section) abort();
    if (section && section->TextLength < 0) abort();
  }
  (void)heard;
  doc.ClearContents();
  anchors.Clear();
  return 0;
}
