#pragma once
// Small helpers that run the reader over a text and collect what it yields.
#include <ostream>
#include <string>
#include <vector>

#include "htmlview/reader/HtmlReader.h"

namespace hv::test {

struct TSym {
  int Symbol;
  std::string Token;
  friend bool operator==(const TSym&, const TSym&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const TSym& s) {
  os << "{" << s.Symbol << ", \"";
  for (unsigned char c : s.Token) {
    if (c < 32 || c >= 127) os << "\\x" << std::hex << int(c) << std::dec;
    else os << c;
  }
  return os << "\"}";
}

// Primes the reader over a copy of text as the parser's entry points do; the
// copy lives until the next Open.
inline void Open(THtmlReader& r, const std::string& text) {
  static std::string source;
  source = text;
  r.Reset();
  r.SetSourceBuffer(source.data(), static_cast<int32_t>(source.size()));
  r.NextChar();
}

// The characters NextChar delivers up to the end of input.
inline std::string Chars(THtmlReader& r, const std::string& text) {
  Open(r, text);
  std::string out;
  for (int guard = 0; r.CurrentChar != THtmlReader::kEndOfInput && guard < 100000; ++guard) {
    out += r.CurrentChar;
    r.NextChar();
  }
  return out;
}

enum class TStep { Normal, TextArea, Script };

// The symbols up to (not including) the end of input.
inline std::vector<TSym> Symbols(THtmlReader& r, const std::string& text,
                                 TStep step = TStep::Normal) {
  Open(r, text);
  std::vector<TSym> out;
  for (int guard = 0; guard < 100000; ++guard) {
    switch (step) {
      case TStep::Normal: r.NextSymbol(); break;
      case TStep::TextArea: r.NextTextAreaSymbol(); break;
      case TStep::Script: r.NextScriptSymbol(); break;
    }
    if (r.Symbol == symEndOfInput) break;
    out.push_back({r.Symbol, std::string(r.Token())});
  }
  return out;
}

inline std::vector<TSym> Symbols(const std::string& text, TStep step = TStep::Normal) {
  THtmlReader r;
  return Symbols(r, text, step);
}

}  // namespace hv::test
