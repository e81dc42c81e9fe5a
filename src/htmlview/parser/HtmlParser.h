#pragma once
// Building a document from HTML: the two ways in (a file, a buffer in
// memory) and the handlers a page can call out to while it is read.
#include <cstdint>
#include <functional>
#include <string>

#include "htmlview/reader/HtmlReader.h"
#include "platform/gfx/Object.h"

namespace plat {
class TStrings;
}

namespace hv {

class TSectionList;

// A background sound asked for by the page; Loop is the page's LOOP number
// (1 when it gave none).
using TSoundType =
    std::function<void(plat::TObject* Sender, const std::string& SRC, int32_t Loop, bool Terminate)>;
// A META tag: its HTTP-EQUIV, NAME and CONTENT texts, each empty when absent.
using TMetaType = std::function<void(plat::TObject* Sender, const std::string& HttpEq,
                                     const std::string& Name, const std::string& Content)>;

// What the page says about itself rather than shows: TITLE text, BASE HREF and
// BASE TARGET; empty when absent.
struct TParsedHead {
  std::string Title;
  std::string Base;
  std::string BaseTarget;
};

// Builds into Document, which the caller emptied. AnchorList receives every
// A NAME upper-cased, with the section it stands in as its object. Any
// handler may be empty. An open comment at the end of a file ends the parse
// quietly; from a buffer the EParseError reaches the caller, after the
// document got everything read so far. Other errors (a file that cannot be
// opened, a handler's) pass on, also after that clean-up.
void ParseHtmlFile(TSectionList& Document, plat::TStrings& AnchorList, const std::string& FileName,
                   const TIncludeType& IncludeHandler, const TSoundType& SoundHandler,
                   const TMetaType& MetaHandler, TParsedHead& Head);
void ParseHtmlBuffer(TSectionList& Document, plat::TStrings& AnchorList, const char* Buffer,
                     int32_t Length, const TIncludeType& IncludeHandler,
                     const TSoundType& SoundHandler, const TMetaType& MetaHandler,
                     TParsedHead& Head);

}  // namespace hv
