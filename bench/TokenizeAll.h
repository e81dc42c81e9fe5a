#pragma once
// The reader alone over a document in memory: every symbol read, nothing built.
#include <cstddef>
#include <cstdint>
#include <string>

#include "htmlview/reader/HtmlReader.h"

namespace bench {

// Reads Doc to its end; returns the number of symbols. A document cut off
// inside a comment ends there, as the parser's entry points end it.
inline size_t TokenizeAll(hv::THtmlReader& Reader, const std::string& Doc) {
  size_t symbols = 0;
  Reader.Reset();
  Reader.SetSourceBuffer(Doc.data(), static_cast<int32_t>(Doc.size()));
  try {
    Reader.NextChar();
    do {
      Reader.NextSymbol();
      ++symbols;
    } while (Reader.Symbol != hv::symEndOfInput);
  } catch (const hv::EParseError&) {
  }
  return symbols;
}

}  // namespace bench
