// Splits the character stream into tokens; TEXTAREA and SCRIPT bodies are
// scanned more simply because markup inside them is not interpreted.
#include <array>
#include <cstring>

#include "htmlview/reader/HtmlReader.h"
#include "htmlview/reader/HtmlTables.h"
#include "htmlview/util/ViewUtils.h"
#include "platform/sys/Ansi.h"

namespace hv {
namespace {

constexpr char kCR = THtmlReader::kLineEnd;
constexpr char kEOF = THtmlReader::kEndOfInput;

using reader_detail::IsUpperLetter;
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One flag per symbol code: whether a symbol belongs to a class.
using TSymbolFlags = std::array<bool, 256>;

constexpr TSymbolFlags MakeSet(std::initializer_list<THtmlSymbol> symbols) {
  TSymbolFlags set{};
  for (THtmlSymbol s : symbols) set[s] = true;
  return set;
}

// Start tags whose attributes replace the attribute list.
constexpr TSymbolFlags kKeptTags = MakeSet({
    symBODY, symP,       symBR,     symH,      symHR,       symBASE,     symOL,     symUL,
    symIMG,  symA,       symTABLE,  symTD,     symTR,       symTH,       symCAPTION, symINPUT,
    symFORM, symTEXTAREA, symSELECT, symOPTION, symFONT,     symBASEFONT, symMAP,    symAREA,
    symFRAMESET, symFRAME, symSCRIPT, symDIV,  symBGSOUND,  symWRAP,     symMETA,
});

// Symbols of content that ends a pending paragraph space.
constexpr TSymbolFlags kContentSymbols = MakeSet({
    symBR, symH, symHR, symIMG, symText, symTABLE, symINPUT, symTEXTAREA, symSELECT,
});

// Text characters: CR, 32 to 255 except "&", "<" and ">".
struct TTextChars {
  bool Is[256];
  constexpr TTextChars() : Is() {
    for (int i = 32; i < 256; ++i) Is[i] = i != '&' && i != '<' && i != '>';
    Is[static_cast<int>(kCR)] = true;
  }
};
constexpr TTextChars kTextChars;

bool IsTextChar(char c) { return kTextChars.Is[static_cast<unsigned char>(c)]; }

int32_t IntOrZero(std::string_view text) {
  int32_t v;
  return TextToInt(text, v) ? v : 0;
}

}  // namespace

bool TextToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return false;
  // Accumulated unsigned: hexadecimal values use all 32 bits and wrap to a
  // negative value; decimal values must lie in the signed range.
  uint32_t v = 0;
  if (text[i] == '$') {
    if (++i >= text.size()) return false;
    for (; i < text.size(); ++i) {
      char c = text[i];
      unsigned d;
      if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
      else return false;
      if (v > 0x0FFFFFFFu) return false;
      v = (v << 4) | d;
    }
  } else {
    const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (!IsDigit(c)) return false;
      uint32_t d = static_cast<uint32_t>(c - '0');
      if (v > (limit - d) / 10) return false;
      v = v * 10 + d;
    }
  }
  if (negative) v = 0u - v;
  value = static_cast<int32_t>(v);
  return true;
}

bool THtmlReader::ReadIdentifier(std::string& name) {
  if (!IsUpperLetter(CurrentUpper)) return false;
  while (IsUpperLetter(CurrentUpper) || CurrentUpper == '-') {
    name += CurrentUpper;
    NextChar();
  }
  return true;
}

bool THtmlReader::ReadAttribute(THtmlSymbol& symbol, std::string& name, std::string& value,
                                int32_t& number, bool* quoted) {
  symbol = symUnknownAttribute;
  if (quoted) *quoted = false;
  SkipBlanks();
  name.clear();
  if (!ReadIdentifier(name)) return false;
  symbol = LookupAttribute(name);
  SkipBlanks();
  value.clear();
  number = symbol == attrBORDER ? 1 : 0;
  if (CurrentChar != '=') return true;
  NextChar();
  SkipBlanks();
  if (CurrentChar == '"' || CurrentChar == '\'') {
    if (quoted) *quoted = true;
    ReadQuotedValue(value, number);
  } else if (CurrentChar == '+' || CurrentChar == '-' || IsDigit(CurrentChar))
    ReadNumberValue(value, number);
  else
    ReadBareValue(value);
  return true;
}

void THtmlReader::ReadQuotedValue(std::string& value, int32_t& number) {
  // Entity decoding overwrites the symbol and the token of the tag being
  // read; both are put back.
  const THtmlSymbol savedSymbol = Symbol;
  char savedToken[kMaxToken];
  int savedLength = -1;
  const char quote = CurrentChar;
  NextChar();
  while (CurrentChar != quote && CurrentChar != kEOF) {
    if (CurrentChar == kCR) {
      NextChar();
    } else if (CurrentChar == '&') {
      if (savedLength < 0) {
        savedLength = tokenLen_;
        std::memcpy(savedToken, token_, static_cast<size_t>(tokenLen_));
      }
      ReadEntity();
      value += Token();
    } else {
      value += CurrentChar;
      NextChar();
    }
  }
  if (CurrentChar == quote) NextChar();
  if (std::string_view t = TrimBlanksView(value); t.size() != value.size()) value = std::string(t);
  std::string_view digits = value;
  size_t percent = digits.find('%');
  if (percent != std::string_view::npos && percent + 1 == digits.size()) digits.remove_suffix(1);
  number = IntOrZero(digits);
  Symbol = savedSymbol;
  if (savedLength >= 0) SetToken(std::string_view(savedToken, static_cast<size_t>(savedLength)));
}

void THtmlReader::ReadNumberValue(std::string& value, int32_t& number) {
  if (CurrentChar == '+' || CurrentChar == '-') {
    value += CurrentChar;
    NextChar();
  }
  while (CurrentChar != ' ' && CurrentChar != kCR && CurrentChar != kEOF && CurrentChar != '%' &&
         CurrentChar != '>') {
    value += CurrentUpper;
    NextChar();
  }
  SkipBlanks();
  number = IntOrZero(value);
  if (CurrentChar == '%') {
    value += '%';
    NextChar();
  }
}

void THtmlReader::ReadBareValue(std::string& value) {
  while (CurrentChar != ' ' && CurrentChar != kCR && CurrentChar != kEOF && CurrentChar != '>') {
    value += CurrentChar;
    NextChar();
  }
}

bool THtmlReader::ReadEntity() {
  if (CurrentChar != '&') return false;
  Symbol = symText;
  ClearToken();
  NextChar();
  if (CurrentChar == '#') {
    NextChar();
    char digits[6];
    int count = 0;
    int n = 0;
    while (count < 6 && IsDigit(CurrentChar)) {
      digits[count++] = CurrentChar;
      n = n * 10 + (CurrentChar - '0');
      NextChar();
    }
    const std::string_view written(digits, static_cast<size_t>(count));
    if (count == 6) {  // too long: stays literal, nothing more is consumed
      AppendToken("&#");
      AppendToken(written);
      return true;
    }
    bool semicolon = CurrentChar == ';';
    if (semicolon) NextChar();
    if (count > 0 && n <= 255 && (n == 9 || n == 10 || n >= 32)) {
      AppendToken(n == 9 && !KeepsTab() ? ' ' : static_cast<char>(n));
    } else {
      AppendToken("&#");
      AppendToken(written);
      if (semicolon) AppendToken(';');
    }
    return true;
  }
  char name[7];
  int count = 0;
  while (count < 7 && (IsUpperLetter(CurrentUpper) || IsDigit(CurrentUpper))) {
    name[count++] = CurrentChar;
    NextChar();
  }
  const std::string_view written(name, static_cast<size_t>(count));
  if (count == 7) {  // no entity name is this long: literal, nothing more consumed
    AppendToken('&');
    AppendToken(written);
    return true;
  }
  bool semicolon = CurrentChar == ';';
  if (semicolon) NextChar();
  int c = LookupEntity(written);
  if (c >= 0) {
    AppendToken(static_cast<char>(c));
  } else {
    AppendToken('&');
    AppendToken(written);
    if (semicolon) AppendToken(';');
  }
  return true;
}

bool THtmlReader::ReadTag() {
  if (CurrentChar != '<') return false;
  NextChar();
  bool endTag = false;
  if (CurrentChar == '/') {
    endTag = true;
    NextChar();
  } else if (!IsUpperLetter(CurrentUpper)) {
    Symbol = symText;  // a lone "<" is text; the character after it stays current
    SetToken("<");
    return true;
  }
  // Inside a tag a TAB is a blank, also in preformatted text; the character
  // after PRE's own tag already belongs to its preformatted text.
  struct TTabScope {
    TTabMode& mode;
    explicit TTabScope(TTabMode& m) : mode(m) { mode = TTabMode::Blank; }
    ~TTabScope() { mode = TTabMode::AsText; }
  } tabs(tabMode_);
  Symbol = symUnknownTag;
  ClearToken();
  while (IsUpperLetter(CurrentUpper)) {
    AppendToken(CurrentUpper);  // beyond the limit consumed and dropped
    NextChar();
  }
  Symbol = LookupTag(Token(), endTag);
  SkipBlanks();
  HeadingLevel = 0;
  if ((Symbol == symH || Symbol == symEndH) && CurrentChar >= '1' && CurrentChar <= '6') {
    HeadingLevel = CurrentChar - '0';
    NextChar();
  }
  const bool keep = !endTag && kKeptTags[Symbol];
  if (keep) Attributes.Clear();
  THtmlSymbol attr;
  int32_t number;
  while (ReadAttribute(attr, attrName_, attrValue_, number))
    if (keep) Attributes.Emplace<TAttribute>(attr, number, attrValue_);
  while (CurrentChar != '>' && CurrentChar != kEOF) NextChar();
  // A script that opens with "<!--" right after its tag keeps that comment:
  // the character after ">" is already read as script text.
  if (Symbol == symSCRIPT && !endTag && KeepScriptText) InScript = true;
  tabMode_ = Symbol == symPRE && !endTag ? TTabMode::Kept : TTabMode::AsText;
  if (CurrentChar == '>') NextChar();
  return true;
}

bool THtmlReader::ReadTextRun() {
  ClearToken();
  while (tokenLen_ < kMaxTextRun && IsTextChar(CurrentChar)) {
    if (!InPreformatted && (CurrentChar == ' ' || CurrentChar == kCR)) {
      token_[tokenLen_++] = ' ';  // a run of blanks and line ends is one blank
      SkipBlanks();
    } else {
      token_[tokenLen_++] = CurrentChar;
      NextChar();
    }
  }
  if (tokenLen_ == 0) return false;
  Symbol = symText;
  return true;
}

void THtmlReader::NextSymbol() {
  ClearToken();
  if (CurrentChar == kEOF) {
    CheckOpenConstruct();
    Symbol = symEndOfInput;  // nothing consumed: asked again, it answers again
  } else if (!ReadTag() && !ReadEntity() && !ReadTextRun()) {
    Symbol = symOtherChar;
    SetToken(std::string_view(&CurrentChar, 1));
    NextChar();
  }
  if (SpaceAdded && kContentSymbols[Symbol]) SpaceAdded = false;
}

// The end of the input and line ends, which raw content (a text area, a
// script) reads as symbols of their own.
bool THtmlReader::ReadRawBreak() {
  if (CurrentChar == kEOF) {
    CheckOpenConstruct();
    Symbol = symEndOfInput;
    return true;
  }
  if (CurrentChar != kCR) return false;
  Symbol = symEndOfLine;
  NextChar();
  return true;
}

// The "<" that may open the end tag of raw content: the caller reads on and
// names the tag when it is that end tag.
bool THtmlReader::ReadRawTagStart() {
  if (CurrentChar != '<') return false;
  AppendToken('<');
  NextChar();
  Symbol = symUnknownTag;
  return true;
}

void THtmlReader::NextTextAreaSymbol() {
  ClearToken();
  if (ReadRawBreak()) return;
  if (ReadRawTagStart()) {
    while (CurrentChar != ' ' && CurrentChar != kCR && CurrentChar != '>' && CurrentChar != kEOF) {
      AppendToken(CurrentChar);
      NextChar();
    }
    if (plat::AnsiSameText(Token(), "</textarea")) Symbol = symEndTEXTAREA;
    return;
  }
  if (ReadEntity()) return;
  while (tokenLen_ < kMaxTextRun && CurrentChar != kCR && CurrentChar != kEOF &&
         CurrentChar != '&' && CurrentChar != '<') {
    token_[tokenLen_++] = CurrentChar;
    NextChar();
  }
  if (tokenLen_ > 0) {
    Symbol = symText;
    return;
  }
  Symbol = symOtherChar;
  SetToken(std::string_view(&CurrentChar, 1));
  NextChar();
}

void THtmlReader::NextScriptSymbol() {
  ClearToken();
  if (ReadRawBreak()) return;
  if (ReadRawTagStart()) {
    for (int n = 0; n < 7 && (CurrentChar == '/' || IsUpperLetter(CurrentUpper)); ++n) {
      AppendToken(CurrentChar);
      NextChar();
    }
    if (CurrentChar == '>') {
      AppendToken('>');
      NextChar();
    }
    if (plat::AnsiSameText(Token(), "</script>")) Symbol = symEndSCRIPT;
    return;
  }
  Symbol = symText;
  while (tokenLen_ < kMaxTextRun && CurrentChar != kCR && CurrentChar != kEOF &&
         CurrentChar != '<') {
    token_[tokenLen_++] = CurrentChar;
    NextChar();
  }
}

}  // namespace hv
