#pragma once
// A parsed document written out as readable text, one line per section and
// per font run, then the anchors and the head, so that a parse can be
// compared with an expected file.
#include <string>

#include "htmlview/parser/HtmlParser.h"

namespace plat {
class TStrings;
}

namespace hv {
class TSectionList;
}

namespace hv::test {

std::string DumpDocument(const TSectionList& Document, const plat::TStrings& Anchors,
                         const TParsedHead& Head);

// Parses Html into a fresh document without a host and dumps it.
std::string ParseAndDump(const std::string& Html);

}  // namespace hv::test
