#pragma once
// Turns raw document bytes (a file or a buffer) into tokens for the parser.
// Line ends, comments, declarations and include directives are dealt with
// here, so the parser only ever sees tags, entities, text and the end; the
// byte 26 is our in-band end marker. Not shared between documents.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "htmlview/reader/Attributes.h"
#include "htmlview/reader/HtmlSymbols.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Exceptions.h"
#include "platform/gfx/Object.h"

namespace plat {
class TextFile;
}

namespace hv {

// The one error of the reader: the input ended inside a comment, a
// declaration or an include directive. Such a construct ends the input where
// it starts, so that everything before it is still read; the error is raised
// when a symbol is asked for at that end.
class EParseError : public plat::Exception {
  using plat::Exception::Exception;
};

enum class TSourceKind : uint8_t { TextFile, MemoryBuffer, IncludedText };

// Parameters of an include directive, one line per attribute: NAME="value".
using TIncludeParams = std::vector<std::string>;

// The handler of include directives ("<!--#command attr=value ... -->"). It may
// set Buffer and BuffSize to text that replaces the directive; the reader
// copies that text before the handler's caller goes on, so the handler keeps
// ownership of its buffer.
using TIncludeType =
    std::function<void(plat::TObject* Sender, const std::string& Command,
                       const TIncludeParams& Params, const char*& Buffer, int32_t& BuffSize)>;

// Reads up to Size bytes of the open document file into Buffer; 0 at its end.
// Read failures surface as the platform's EInOutError.
using TFileBlockReader = std::function<int32_t(char* Buffer, int32_t Size)>;

class THtmlReader {
 public:
  static constexpr char kEndOfInput = 26;
  static constexpr char kLineEnd = 13;
  static constexpr int kMaxToken = 150;
  static constexpr int kMaxTagName = 150;
  static constexpr int kMaxTextRun = 100;
  static constexpr int kFileBufferSize = 2000;

  THtmlReader() = default;
  THtmlReader(const THtmlReader&) = delete;
  THtmlReader& operator=(const THtmlReader&) = delete;

  // Sources. Each forgets the previous source and any included text.
  void SetSourceBuffer(const char* buffer, int32_t length);
  void SetSourceFile(TFileBlockReader read);
  // The open text file, read through the reader's own 2000-byte buffer; the
  // file must stay open while the document is read.
  void SetSourceTextFile(plat::TextFile& file);
  TSourceKind SourceKind() const { return kind_; }

  // Clears the push-back, the flags and the attribute list, as every
  // document starts.
  void Reset();

  // Character layer.
  char ReadSourceChar();
  void ReadNormalizedChar() { ReadNormalizedChar(false); }
  void NextChar();
  void SkipBlanks();

  // Tokenizer.
  void NextSymbol();
  void NextTextAreaSymbol();
  void NextScriptSymbol();
  std::string_view Token() const { return {token_, static_cast<size_t>(tokenLen_)}; }
  // Replaces the token; text beyond the token limit is cut.
  void SetToken(std::string_view s) {
    ClearToken();
    AppendToken(s);
  }

  // Reader and tokenizer state, read and set by the builders.
  char CurrentChar = kEndOfInput;
  char CurrentUpper = kEndOfInput;
  char PushedBackChar = 0;
  THtmlSymbol Symbol = symEndOfInput;
  int32_t HeadingLevel = 0;
  TAttributeList Attributes;
  bool InPreformatted = false;
  bool InScript = false;
  bool SpaceAdded = false;
  // SCRIPT text goes to a handler: from the first character after a SCRIPT
  // tag, comments are part of the script rather than removed.
  bool KeepScriptText = false;

  TIncludeType IncludeHandler;
  plat::TObject* Viewer = nullptr;

 private:
  // Source underflow: the next block of the file, the end of included text,
  // or the end of input.
  char Underflow();
  void EndInput();
  void ReadNormalizedChar(bool removing);
  void NextCharSlow();
  void RemoveConstruct();
  void SkipCommentBody();
  void SkipDeclaration();
  void RunIncludeDirective();
  // Whether an unquoted directive value ended in the directive's close,
  // which is then taken off the value.
  bool TakeBackDirectiveEnd(std::string& value);
  // At the end of the input: raises the error when a construct was left open.
  void CheckOpenConstruct() const;

  bool ReadIdentifier(std::string& name);
  // Quoted, when given, tells whether the value was written in quotes.
  bool ReadAttribute(THtmlSymbol& symbol, std::string& name, std::string& value, int32_t& number,
                     bool* quoted = nullptr);
  void ReadQuotedValue(std::string& value, int32_t& number);
  void ReadNumberValue(std::string& value, int32_t& number);
  void ReadBareValue(std::string& value);
  bool ReadEntity();
  bool ReadTag();
  bool ReadTextRun();
  bool ReadRawBreak();
  bool ReadRawTagStart();

  // How the character layer reads a TAB: as a blank, except in
  // preformatted text outside tags, which keeps it to be expanded there.
  enum class TTabMode : uint8_t { AsText, Blank, Kept };
  bool KeepsTab() const {
    return tabMode_ == TTabMode::Kept || (tabMode_ == TTabMode::AsText && InPreformatted);
  }

  void ClearToken() { tokenLen_ = 0; }
  void AppendToken(char c) {
    if (tokenLen_ < kMaxToken) token_[tokenLen_++] = c;
  }
  void AppendToken(std::string_view s) {
    for (char c : s) AppendToken(c);
  }

  // Current source: the bytes still to read of the buffer, the file block or
  // the included text.
  TSourceKind kind_ = TSourceKind::MemoryBuffer;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  bool ended_ = true;

  // The document source while included text is read.
  TSourceKind savedKind_ = TSourceKind::MemoryBuffer;
  const char* savedPos_ = nullptr;
  const char* savedEnd_ = nullptr;
  std::string includeText_;
  bool inDirective_ = false;
  TTabMode tabMode_ = TTabMode::AsText;
  // A comment, declaration or directive ran to the end of the input.
  bool openAtEnd_ = false;

  TFileBlockReader fileRead_;
  char fileBuffer_[kFileBufferSize] = {};

  char token_[kMaxToken] = {};
  int tokenLen_ = 0;

  // Scratch of the tag reader, kept to save allocations.
  std::string attrName_;
  std::string attrValue_;
};

// Attribute numbers as pages have always written them: blanks, sign, decimal
// or "$" hex (hex may set the top bit). Anything else, or an overflowing
// decimal, is rejected rather than guessed.
bool TextToInt(std::string_view text, int32_t& value);

// ---------------------------------------------------------------------------
// The per-character fast paths, inline because every character of a document
// passes through them.

namespace reader_detail {
// Names and keywords are matched on the upper-case character.
constexpr bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
// A byte that the character layer passes on unchanged: no line end, no TAB,
// no end of input and no "<" (which may open a comment).
constexpr bool IsPlainByte(unsigned char c) {
  return c != 9 && c != 10 && c != 13 && c != 26 && c != '<';
}
struct TCharTables {
  bool Plain[256];
  char Upper[256];
  constexpr TCharTables() : Plain(), Upper() {
    for (int i = 0; i < 256; ++i) {
      Plain[i] = IsPlainByte(static_cast<unsigned char>(i));
      Upper[i] = plat::AsciiUpperChar(static_cast<char>(i));
    }
  }
};
inline constexpr TCharTables kCharTables;
}  // namespace reader_detail

inline char THtmlReader::ReadSourceChar() {
  if (pos_ != end_) [[likely]] {
    char c = *pos_++;
    if (c != kEndOfInput) [[likely]] return c;
    EndInput();  // a stray end marker in the page stops reading, as at the real end
    return kEndOfInput;
  }
  return Underflow();
}

inline void THtmlReader::NextChar() {
  if (PushedBackChar == 0 && pos_ != end_) [[likely]] {
    unsigned char c = static_cast<unsigned char>(*pos_);
    if (reader_detail::kCharTables.Plain[c]) [[likely]] {
      ++pos_;
      CurrentChar = static_cast<char>(c);
      CurrentUpper = reader_detail::kCharTables.Upper[c];
      return;
    }
  }
  NextCharSlow();
}

inline void THtmlReader::SkipBlanks() {
  while (CurrentChar == ' ' || CurrentChar == kLineEnd) NextChar();
}

}  // namespace hv
