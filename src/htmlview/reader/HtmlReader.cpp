// The character layer of the reader: sources, line-end folding, and the
// removal of comments, declarations and include directives.
#include "htmlview/reader/HtmlReader.h"


namespace hv {
namespace {

constexpr char kLF = 10;
constexpr char kCR = THtmlReader::kLineEnd;
constexpr char kEOF = THtmlReader::kEndOfInput;

using reader_detail::IsUpperLetter;

constexpr const char* kOpenConstructMessage = "Open Comment at End of HTML File";

}  // namespace

void THtmlReader::SetSourceBuffer(const char* buffer, int32_t length) {
  kind_ = TSourceKind::MemoryBuffer;
  openAtEnd_ = false;
  fileRead_ = nullptr;
  includeText_.clear();
  if (buffer == nullptr || length <= 0) {
    EndInput();
    return;
  }
  pos_ = buffer;
  end_ = buffer + length;
  ended_ = false;
}

void THtmlReader::SetSourceFile(TFileBlockReader read) {
  kind_ = TSourceKind::TextFile;
  openAtEnd_ = false;
  fileRead_ = std::move(read);
  includeText_.clear();
  pos_ = end_ = nullptr;
  ended_ = !fileRead_;
}

void THtmlReader::Reset() {
  PushedBackChar = 0;
  InScript = false;
  SpaceAdded = false;
  KeepScriptText = false;
  InPreformatted = false;
  inDirective_ = false;
  tabMode_ = TTabMode::AsText;
  openAtEnd_ = false;
  Symbol = symEndOfInput;
  HeadingLevel = 0;
  CurrentChar = CurrentUpper = kEOF;
  ClearToken();
  Attributes.Clear();
}

void THtmlReader::EndInput() {
  // Once the end is reached every further read gives 26 again; included
  // text that was still pending goes with it.
  ended_ = true;
  pos_ = end_ = nullptr;
  savedPos_ = savedEnd_ = nullptr;
  if (kind_ == TSourceKind::IncludedText) kind_ = savedKind_;
}

char THtmlReader::Underflow() {
  if (ended_) return kEOF;
  if (kind_ == TSourceKind::IncludedText) {
    kind_ = savedKind_;
    pos_ = savedPos_;
    end_ = savedEnd_;
    return ReadSourceChar();
  }
  if (kind_ == TSourceKind::TextFile) {
    int32_t got = fileRead_(fileBuffer_, kFileBufferSize);
    if (got > 0) {
      if (got > kFileBufferSize) got = kFileBufferSize;
      pos_ = fileBuffer_;
      end_ = fileBuffer_ + got;
      return ReadSourceChar();
    }
  }
  EndInput();
  return kEOF;
}

void THtmlReader::ReadNormalizedChar(bool removing) {
  char c;
  if (PushedBackChar != 0) {
    c = PushedBackChar;
    PushedBackChar = 0;
  } else {
    c = ReadSourceChar();
  }
  // Pages come from DOS, Unix and old Mac editors: any of their line-end pairs counts once.
  if (c == kLF) {
    char next = ReadSourceChar();
    if (next != kCR) PushedBackChar = next;
    c = kCR;
  } else if (c == kCR) {
    char next = ReadSourceChar();
    if (next != kLF) PushedBackChar = next;
  } else if (c == '\t' && !KeepsTab()) {
    c = ' ';
  }
  CurrentChar = c;
  CurrentUpper = reader_detail::kCharTables.Upper[static_cast<unsigned char>(c)];
  if (c == kEOF && removing) throw EParseError(kOpenConstructMessage);
}

void THtmlReader::NextCharSlow() {
  for (;;) {
    ReadNormalizedChar(false);
    if (CurrentChar != '<' || InScript) return;
    char c = ReadSourceChar();
    if (c != '!') {
      PushedBackChar = c;
      return;
    }
    // "<!": the construct is removed and the character after it becomes
    // current, so the text on both sides joins.
    try {
      RemoveConstruct();
    } catch (const EParseError&) {
      // Open to the end of the input: the construct takes the rest with it,
      // but the symbol being read when it began ends normally, at the end.
      // (The same error from an include handler is the handler's own.)
      if (!ended_) throw;
      openAtEnd_ = true;
      CurrentChar = CurrentUpper = kEOF;
      return;
    }
  }
}

void THtmlReader::CheckOpenConstruct() const {
  if (openAtEnd_) throw EParseError(kOpenConstructMessage);
}

void THtmlReader::RemoveConstruct() {
  ReadNormalizedChar(true);
  if (CurrentChar == '-') {
    ReadNormalizedChar(true);
    if (CurrentChar == '-') {
      ReadNormalizedChar(true);
      // A directive inside the attributes of another one is an ordinary
      // comment, so that nested directives cannot recurse without bound.
      if (IncludeHandler && CurrentChar == '#' && kind_ != TSourceKind::IncludedText &&
          !inDirective_)
        RunIncludeDirective();
      else
        SkipCommentBody();
      return;
    }
  }
  SkipDeclaration();
}

void THtmlReader::SkipCommentBody() {
  // A comment closes at "--" plus ">" (blanks and line breaks may sit between);
  // the ">" stays for the caller to consume.
  for (;;) {
    while (CurrentChar != '-') ReadNormalizedChar(true);
    ReadNormalizedChar(true);
    if (CurrentChar != '-') continue;
    do ReadNormalizedChar(true);
    while (CurrentChar == '-');
    while (CurrentChar == ' ' || CurrentChar == kCR) ReadNormalizedChar(true);
    if (CurrentChar == '>') return;
  }
}

void THtmlReader::SkipDeclaration() {
  while (CurrentChar != '>') ReadNormalizedChar(true);
}

bool THtmlReader::TakeBackDirectiveEnd(std::string& value) {
  // An unquoted value runs up to a blank or ">", so in "file=a.htm-->" it
  // takes in the hyphens that close the directive. When hyphens end the
  // value and only blanks stand between them and ">", they were that close,
  // as in a comment; the ">" stays current as after a comment.
  size_t hyphens = 0;
  while (hyphens < value.size() && value[value.size() - 1 - hyphens] == '-') ++hyphens;
  if (hyphens < 2) return false;
  SkipBlanks();
  if (CurrentChar != '>') return false;
  value.resize(value.size() - hyphens);
  return true;
}

void THtmlReader::RunIncludeDirective() {
  struct TDirectiveScope {
    bool& flag;
    explicit TDirectiveScope(bool& f) : flag(f) { flag = true; }
    ~TDirectiveScope() { flag = false; }
  } scope(inDirective_);

  std::string command;
  ReadNormalizedChar(true);
  while (IsUpperLetter(CurrentUpper)) {
    command += CurrentChar;
    ReadNormalizedChar(true);
  }

  TIncludeParams params;
  THtmlSymbol symbol;
  std::string name, value;
  int32_t number;
  bool quoted = false, closed = false;
  while (!closed && ReadAttribute(symbol, name, value, number, &quoted)) {
    closed = !quoted && TakeBackDirectiveEnd(value);
    params.push_back(name + "=\"" + value + "\"");
  }
  if (!closed) SkipCommentBody();

  const char* buffer = nullptr;
  int32_t length = 0;
  IncludeHandler(Viewer, command, params, buffer, length);
  if (length <= 0 || buffer == nullptr || ended_) return;

  includeText_.assign(buffer, static_cast<size_t>(length));
  savedKind_ = kind_;
  savedPos_ = pos_;
  savedEnd_ = end_;
  kind_ = TSourceKind::IncludedText;
  pos_ = includeText_.data();
  end_ = pos_ + includeText_.size();
}

}  // namespace hv
