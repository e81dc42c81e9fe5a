#include "htmlview/parser/HtmlParser.h"

#include <algorithm>

#include "htmlview/parser/ParserState.h"
#include "platform/sys/TextFile.h"

namespace hv {

namespace {

// Runs Read, which reads the page; the document is finished and the head
// handed out also when the read fails, before the error goes on.
template <typename TRead>
void ReadToEnd(THtmlParser& Parser, TParsedHead& Head, const TRead& Read) {
  try {
    Read();
  } catch (...) {
    Parser.Finish();
    Head = std::move(Parser.Head);
    throw;
  }
  Parser.Finish();
  Head = std::move(Parser.Head);
}

}  // namespace

void ParseHtmlBuffer(TSectionList& Document, plat::TStrings& AnchorList, const char* Buffer,
                     int32_t Length, const TIncludeType& IncludeHandler,
                     const TSoundType& SoundHandler, const TMetaType& MetaHandler,
                     TParsedHead& Head) {
  Head = TParsedHead();
  THtmlParser parser(Document, AnchorList, IncludeHandler, SoundHandler, MetaHandler);
  parser.Reader.SetSourceBuffer(Buffer, Buffer ? std::max<int32_t>(Length, 0) : 0);
  ReadToEnd(parser, Head, [&] { parser.Run(); });
}

void ParseHtmlFile(TSectionList& Document, plat::TStrings& AnchorList, const std::string& FileName,
                   const TIncludeType& IncludeHandler, const TSoundType& SoundHandler,
                   const TMetaType& MetaHandler, TParsedHead& Head) {
  Head = TParsedHead();
  THtmlParser parser(Document, AnchorList, IncludeHandler, SoundHandler, MetaHandler);
  plat::TextFile file;
  ReadToEnd(parser, Head, [&] {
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
      throw;
    }
  });
  file.Close();
}

}  // namespace hv
