#include "htmlview/parser/HtmlParser.h"

#include <algorithm>

#include "htmlview/parser/ParserState.h"
#include "platform/sys/TextFile.h"

namespace hv {

void ParseHtmlBuffer(TSectionList& Document, plat::TStrings& AnchorList, const char* Buffer,
                     int32_t Length, const TIncludeType& IncludeHandler,
                     const TSoundType& SoundHandler, const TMetaType& MetaHandler,
                     TParsedHead& Head) {
  Head = TParsedHead();
  THtmlParser parser(Document, AnchorList, IncludeHandler, SoundHandler, MetaHandler);
  parser.Reader.SetSourceBuffer(Buffer, Buffer ? std::max<int32_t>(Length, 0) : 0);
  try {
    parser.Run();
  } catch (...) {
    parser.Finish();
    Head = std::move(parser.Head);
    throw;
  }
  parser.Finish();
  Head = std::move(parser.Head);
}

void ParseHtmlFile(TSectionList& Document, plat::TStrings& AnchorList, const std::string& FileName,
                   const TIncludeType& IncludeHandler, const TSoundType& SoundHandler,
                   const TMetaType& MetaHandler, TParsedHead& Head) {
  Head = TParsedHead();
  THtmlParser parser(Document, AnchorList, IncludeHandler, SoundHandler, MetaHandler);
  plat::TextFile file;
  try {
    file.Assign(FileName);
    file.SetTextBuf(THtmlReader::kFileBufferSize);
    file.Reset();
    parser.Reader.SetSourceTextFile(file);
    try {
      parser.Run();
    } catch (const EParseError&) {
      // An open comment at the end: the page shows what came before it.
    }
  } catch (...) {
    if (file.IsOpen()) {
      try {
        file.Close();
      } catch (...) {
        // The first error is the one to report.
      }
    }
    parser.Finish();
    Head = std::move(parser.Head);
    throw;
  }
  parser.Finish();
  Head = std::move(parser.Head);
  file.Close();
}

}  // namespace hv
