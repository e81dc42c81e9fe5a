// The character layer: line ends, comments, declarations, include directives
// and the sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ReaderHelpers.h"
#include "htmlview/reader/HtmlReader.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Paths.h"
#include "platform/sys/TextFile.h"

namespace hv::test {
namespace {

struct TCharCase {
  const char* Name;
  std::string Input;
  std::string Expected;
};

class ReaderChars : public ::testing::TestWithParam<TCharCase> {};

// Chars drives the reader over the input, and the string it returns is compared byte for byte, so
// every entry in the case table states the exact stream of characters the reader delivers.
TEST_P(ReaderChars, Delivers) {
  THtmlReader r;
  EXPECT_EQ(Chars(r, GetParam().Input), GetParam().Expected);
}

// Each CR LF, LF CR or lone LF becomes a single CR, while CR CR stays as two and LF LF becomes two
// CRs; a pair merges only when its two characters differ, so "a\r\n\r\nb" gives "a\r\rb". A tab
// becomes a blank. Comments and declarations vanish and join their neighbours, and character 26
// cuts the input off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderChars,
    ::testing::Values(
        TCharCase{"CrLf", "a\r\nb", "a\rb"},
        TCharCase{"LfCr", "a\n\rb", "a\rb"},
        TCharCase{"LoneLf", "a\nb", "a\rb"},
        TCharCase{"LoneCr", "a\rb", "a\rb"},
        TCharCase{"CrCr", "a\r\rb", "a\r\rb"},
        TCharCase{"LfLf", "a\n\nb", "a\r\rb"},
        TCharCase{"CrLfCrLf", "a\r\n\r\nb", "a\r\rb"},
        TCharCase{"LineEndAtEnd", "a\r", "a\r"},
        TCharCase{"TabIsBlank", "a\tb", "a b"},
        TCharCase{"Doctype", "<!DOCTYPE html>x", "x"},
        TCharCase{"EmptyDeclaration", "a<!>b", "ab"},
        TCharCase{"SingleHyphenDeclaration", "a<!-x>b", "ab"},
        TCharCase{"CommentJoinsLetters", "a<!-- c -->b", "ab"},
        TCharCase{"CommentWithSingleHyphens", "a<!-- x - y -z- -->b", "ab"},
        TCharCase{"EmptyComment", "a<!---->b", "ab"},
        TCharCase{"CommentManyHyphens", "a<!-- x ------>b", "ab"},
        TCharCase{"CommentClosedAcrossLines", "a<!-- x -- \r\n >b", "ab"},
        TCharCase{"CommentNotClosedByHyphenPairAlone", "a<!-- -- x -->b", "ab"},
        TCharCase{"LessThanInsideComment", "a<!-- <b> <!-- -->b", "ab"},
        TCharCase{"GreaterThanDoesNotEndComment", "a<!-- > -->b", "ab"},
        TCharCase{"TwoCommentsInARow", "a<!--1--><!--2-->b", "ab"},
        TCharCase{"LessThanNotComment", "a<b", "a<b"},
        TCharCase{"LessThanAtEnd", "a<", "a<"},
        TCharCase{"Char26EndsInput", std::string("ab\x1A" "cd"), "ab"},
        TCharCase{"CrBeforeLessThanComment", "a\r<!--x-->b", "a\rb"},
        TCharCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// Open has already made the first character current. After the last one, each further NextChar
// leaves CurrentChar at kEndOfInput instead of reading past the source.
TEST(ReaderTest, EndOfInputRepeats) {
  THtmlReader r;
  Open(r, "a");
  r.NextChar();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.CurrentChar, THtmlReader::kEndOfInput);
    r.NextChar();
  }
}

// Only a to z are raised to upper case; a byte above 127 such as 0xE4 passes through unchanged in
// CurrentUpper.
TEST(ReaderTest, CurrentUpperChangesOnlyAsciiLetters) {
  THtmlReader r;
  Open(r, "a\xE4z");
  EXPECT_EQ(r.CurrentUpper, 'A');
  r.NextChar();
  EXPECT_EQ(r.CurrentUpper, '\xE4');
  r.NextChar();
  EXPECT_EQ(r.CurrentUpper, 'Z');
}

// SetSourceBuffer after Open swaps in a new source. With InScript set, comment markers come
// through as ordinary characters and the whole comment is delivered.
TEST(ReaderTest, InScriptKeepsComments) {
  THtmlReader r;
  Open(r, "");
  r.SetSourceBuffer("<!--x-->", 8);
  r.InScript = true;
  std::string out;
  for (r.NextChar(); r.CurrentChar != THtmlReader::kEndOfInput; r.NextChar()) out += r.CurrentChar;
  EXPECT_EQ(out, "<!--x-->");
}

// The symbols read before the error; the error must come.
std::vector<TSym> SymbolsBeforeError(THtmlReader& r, const std::string& text) {
  Open(r, text);
  std::vector<TSym> out;
  try {
    for (int guard = 0; guard < 1000; ++guard) {
      r.NextSymbol();
      if (r.Symbol == symEndOfInput) break;
      out.push_back({r.Symbol, std::string(r.Token())});
    }
    ADD_FAILURE() << "no parse error";
  } catch (const EParseError& e) {
    EXPECT_EQ(e.Message(), "Open Comment at End of HTML File");
  }
  return out;
}

// A construct left open to the end of the input takes the rest with it; what
// stands before it is read as at an end of input, and the error comes when
// the end is reached.
struct TOpenCase {
  // CharsBefore is the character stream and SymbolsBefore the symbol stream up to the open
  // construct; in text tokens line ends become blanks, as LinesBefore shows with "one two ".
  const char* Name;
  std::string Input;
  std::string CharsBefore;
  std::vector<TSym> SymbolsBefore;
};

class ReaderOpenConstruct : public ::testing::TestWithParam<TOpenCase> {};

TEST_P(ReaderOpenConstruct, KeepsWhatCameBeforeAndRaisesAtTheEnd) {
  THtmlReader r;
  EXPECT_EQ(Chars(r, GetParam().Input), GetParam().CharsBefore);
  EXPECT_EQ(SymbolsBeforeError(r, GetParam().Input), GetParam().SymbolsBefore);
  // After the error, the reader stays at the end and raises again on every further request.
  EXPECT_THROW(r.NextSymbol(), EParseError) << "asked again, the end answers again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderOpenConstruct,
    ::testing::Values(
        TOpenCase{"OpenComment", "text <!-- never closed", "text ", {{symText, "text "}}},
        TOpenCase{"CommentEndsInHyphens", "text<!-- x --", "text", {{symText, "text"}}},
        TOpenCase{"HyphensWithoutGreaterThan", "text<!-- x -- ", "text", {{symText, "text"}}},
        TOpenCase{"OpenDeclaration", "text<!DOCTYPE html", "text", {{symText, "text"}}},
        TOpenCase{"JustLessThanBang", "<!", "", {}},
        TOpenCase{"Char26InComment", std::string("<!-- \x1A -->"), "", {}},
        TOpenCase{"LinesBefore", "one\r\ntwo\r\n<!-- x", "one\rtwo\r", {{symText, "one two "}}},
        TOpenCase{"TagBefore", "a<b><!-- x", "a<b>", {{symText, "a"}, {symB, "B"}}},
        TOpenCase{"EntityBefore", "&amp<!-- x", "&amp", {{symText, "&"}}},
        TOpenCase{"ClosedCommentBefore", "a<!-- c -->b <!-- x", "ab ", {{symText, "ab "}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The plain-text reader used for TEXTAREA and the script reader both stop at an unclosed comment
// with the same error, after delivering the text before it.
TEST(ReaderTest, OpenCommentInTextAreaAndScriptRaisesAtTheEnd) {
  THtmlReader r;
  Open(r, "text<!-- x");
  r.NextTextAreaSymbol();
  EXPECT_EQ((TSym{r.Symbol, std::string(r.Token())}), (TSym{symText, "text"}));
  EXPECT_THROW(r.NextTextAreaSymbol(), EParseError);
  Open(r, "<!-- x");  // read before the script begins, as right after its tag
  r.InScript = true;
  EXPECT_THROW(r.NextScriptSymbol(), EParseError);
}

// Opening a new source clears the pending error, so "b" is read as plain text.
TEST(ReaderTest, NewSourceForgetsAnOpenConstruct) {
  THtmlReader r;
  SymbolsBeforeError(r, "a<!-- x");
  EXPECT_EQ(Symbols(r, "b"), (std::vector<TSym>{{symText, "b"}}));
}

// An include handler that records its calls and returns a fixed text.
struct TIncludeRecorder {
  // Returned is the text handed back to the reader; when it is empty, buffer and size are left as
  // the reader passed them.
  std::string Returned;
  std::vector<std::string> Commands;
  std::vector<TIncludeParams> Params;
  // Sender is the first argument of the last call, which the reader fills from its Viewer.
  plat::TObject* Sender = nullptr;
  int Calls = 0;

  // The lambda captures this, so the recorder must outlive every call the reader makes through the
  // handler, and Returned must not change while the reader may still read from its data.
  TIncludeType Handler() {
    return [this](plat::TObject* sender, const std::string& command, const TIncludeParams& params,
                  const char*& buffer, int32_t& size) {
      ++Calls;
      Sender = sender;
      Commands.push_back(command);
      Params.push_back(params);
      if (!Returned.empty()) {
        buffer = Returned.data();
        size = static_cast<int32_t>(Returned.size());
      }
    };
  }
};

TEST(ReaderInclude, DirectiveIsReplacedByReturnedText) {
  TIncludeRecorder rec;
  rec.Returned = "HELLO";
  THtmlReader r;
  plat::TObject viewer;
  r.Viewer = &viewer;
  r.IncludeHandler = rec.Handler();
  EXPECT_EQ(Chars(r, "a<!--#include file=\"x.htm\" virtual=y -->b"), "aHELLOb");
  ASSERT_EQ(rec.Calls, 1);
  EXPECT_EQ(rec.Sender, &viewer);
  EXPECT_EQ(rec.Commands[0], "include");
  // Parameter names are raised to upper case and each value is put in double quotes, so virtual=y
  // arrives as VIRTUAL="y".
  EXPECT_EQ(rec.Params[0], (TIncludeParams{"FILE=\"x.htm\"", "VIRTUAL=\"y\""}));
}

// Where a directive ends when its last value is written without quotes.
TEST(ReaderInclude, DirectiveClosesWhereItsCloseFollowsAValue) {
  // A bare value ends at "--" only when hyphens, blanks and line ends up to ">" follow. Otherwise
  // the hyphens stay in the value, as in "x-- y=1", which gives FILE="x--" and then Y="1".
  struct {
    const char* Name;
    std::string Input, Chars;
    TIncludeParams Params;
  } cases[] = {
      {"BareValueIntoClose", "a<!--#include file=a.htm-->b", "aXb", {"FILE=\"a.htm\""}},
      {"BlankBeforeClose", "a<!--#include file=a.htm -->b", "aXb", {"FILE=\"a.htm\""}},
      {"MoreHyphens", "a<!--#include file=a.htm---->b", "aXb", {"FILE=\"a.htm\""}},
      {"BlanksInClose", "a<!--#include file=a.htm--  \r\n >b", "aXb", {"FILE=\"a.htm\""}},
      {"NumberIntoClose", "a<!--#set var=5-->b", "aXb", {"VAR=\"5\""}},
      {"AtTheEnd", "a<!--#include file=a.htm-->", "aX", {"FILE=\"a.htm\""}},
      {"TextAfterReadNormally", "<!--#include file=a.htm--><b>x</b> <!-- c -->y", "X<b>x</b> y",
       {"FILE=\"a.htm\""}},
      {"SecondDirectiveAfter", "<!--#i f=1--><!--#i f=2-->", "XX", {"F=\"1\""}},
      // Hyphens that do not close it stay in the value.
      {"HyphensInside", "a<!--#include file=a--b.htm-->b", "aXb", {"FILE=\"a--b.htm\""}},
      {"OneHyphenIsNoClose", "a<!--#include file=a.htm->b -->c", "aXc", {"FILE=\"a.htm-\""}},
      {"HyphensBeforeMore", "a<!--#include file=x-- y=1 -->b", "aXb", {"FILE=\"x--\"", "Y=\"1\""}},
      {"QuotedValueKeepsHyphens", "a<!--#include file=\"x--\">b -->c", "aXc", {"FILE=\"x--\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIncludeRecorder rec;
    rec.Returned = "X";
    THtmlReader r;
    r.IncludeHandler = rec.Handler();
    EXPECT_EQ(Chars(r, c.Input), c.Chars);
    // SecondDirectiveAfter runs the handler twice, so at least one call is required and only the
    // first call's parameters are checked.
    ASSERT_GE(rec.Calls, 1);
    EXPECT_EQ(rec.Params[0], c.Params);
  }
}

TEST(ReaderInclude, ReturnedTextIsCopied) {
  // The handler may release its buffer as soon as it returns.
  THtmlReader r;
  // The directive is first, so Open already runs the handler. Deleting the text right after Open
  // shows that the reader keeps its own copy of the returned bytes.
  std::string* text = nullptr;
  r.IncludeHandler = [&](plat::TObject*, const std::string&, const TIncludeParams&,
                         const char*& buffer, int32_t& size) {
    text = new std::string("12345");
    buffer = text->data();
    size = 5;
  };
  Open(r, "<!--#x-->!");
  delete text;
  std::string out;
  // The loop takes CurrentChar before calling NextChar because Open has already made the first
  // character current.
  for (; r.CurrentChar != THtmlReader::kEndOfInput; r.NextChar()) out += r.CurrentChar;
  EXPECT_EQ(out, "12345!");
}

TEST(ReaderInclude, WithoutHandlerDirectiveIsAComment) {
  THtmlReader r;
  EXPECT_EQ(Chars(r, "a<!--#include file=x -->b"), "ab");
}

// Included text is not searched for directives; the inner one is dropped as a comment, and the
// handler runs only once.
TEST(ReaderInclude, DirectiveInsideIncludedTextIsAComment) {
  TIncludeRecorder rec;
  rec.Returned = "[<!--#again-->]";
  THtmlReader r;
  r.IncludeHandler = rec.Handler();
  EXPECT_EQ(Chars(r, "a<!--#first-->b"), "a[]b");
  EXPECT_EQ(rec.Calls, 1);
}

TEST(ReaderInclude, NestedDirectiveInAttributesDoesNotRecurse) {
  TIncludeRecorder rec;
  rec.Returned = "X";
  THtmlReader r;
  r.IncludeHandler = rec.Handler();
  std::string deep = "a";
  // Each added "<!--#i v=" opens another level, so 20000 of them show whether the reader handles
  // nesting without calling itself once per level.
  for (int i = 0; i < 20000; ++i) deep += "<!--#i v=";
  deep += "1 -->b";
  // Only the outer directive runs; the first inner one is a comment that
  // reaches to the first closing "-->", and the value "b" follows it.
  EXPECT_EQ(Chars(r, deep + " -->c"), "aXc");
  ASSERT_EQ(rec.Calls, 1);
  EXPECT_EQ(rec.Params[0], (TIncludeParams{"V=\"b\""}));
}

// A size of zero or below makes the reader ignore the buffer pointer, and the directive is
// replaced by nothing.
TEST(ReaderInclude, EmptyOrNegativeLengthLeavesNothing) {
  for (int32_t length : {0, -5}) {
    THtmlReader r;
    r.IncludeHandler = [length](plat::TObject*, const std::string&, const TIncludeParams&,
                                const char*& buffer, int32_t& size) {
      buffer = "ignored";
      size = length;
    };
    EXPECT_EQ(Chars(r, "a<!--#x-->b"), "ab") << length;
  }
}

// The handler runs only once the directive is closed. An unclosed directive raises the
// open-comment error without calling it.
TEST(ReaderInclude, OpenDirectiveRaises) {
  TIncludeRecorder rec;
  THtmlReader r;
  r.IncludeHandler = rec.Handler();
  EXPECT_EQ(SymbolsBeforeError(r, "a<!--#include file=\"x\""), (std::vector<TSym>{{symText, "a"}}));
  EXPECT_EQ(rec.Calls, 0);
}

// An EParseError thrown by the handler leaves the reader with its own message and is not replaced
// by the reader's end-of-file message.
TEST(ReaderInclude, HandlersOwnParseErrorPassesAtOnce) {
  THtmlReader r;
  r.IncludeHandler = [](plat::TObject*, const std::string&, const TIncludeParams&, const char*&,
                        int32_t&) { throw EParseError("from the handler"); };
  try {
    Chars(r, "a<!--#x-->b");
    FAIL() << "the handler's error was kept back";
  } catch (const EParseError& e) {
    EXPECT_EQ(e.Message(), "from the handler");
  }
}

// A CR at the end of the included text and the LF that follows the directive in the document merge
// into one line end, giving "x\ry".
TEST(ReaderInclude, LineEndSplitAcrossIncludedTextAndDocument) {
  TIncludeRecorder rec;
  rec.Returned = "x\r";
  THtmlReader r;
  r.IncludeHandler = rec.Handler();
  EXPECT_EQ(Chars(r, "<!--#i-->\ny"), "x\ry");
}

TEST(ReaderFile, BlocksJoinAcrossLineEndsAndComments) {
  // Reads in blocks of three bytes so that line ends and comment markers
  // straddle block boundaries.
  const std::string text = "ab\r\ncd<!-- -- x -->e\n\rf";
  size_t at = 0;
  THtmlReader r;
  r.Reset();
  // Each call fills at most three bytes and returns 0 once the text is used up. That splits
  // "\r\n", "<!--" and "-->" across reads, yet the result equals a single read: "ab\r", then the
  // comment removed, then "e\r".
  r.SetSourceFile([&](char* buffer, int32_t size) {
    int32_t n = 0;
    while (n < size && n < 3 && at < text.size()) buffer[n++] = text[at++];
    return n;
  });
  std::string out;
  for (r.NextChar(); r.CurrentChar != THtmlReader::kEndOfInput; r.NextChar()) out += r.CurrentChar;
  EXPECT_EQ(out, "ab\rcde\rf");
}

TEST(ReaderFile, ReadErrorPassesOn) {
  THtmlReader r;
  r.Reset();
  int calls = 0;
  // The first read succeeds and the second throws. The platform's input/output error passes out of
  // NextChar unchanged.
  r.SetSourceFile([&](char* buffer, int32_t) -> int32_t {
    if (calls++ > 0) throw plat::EInOutError(plat::IO_DISK_READ_ERROR);
    buffer[0] = 'a';
    return 1;
  });
  r.NextChar();
  EXPECT_EQ(r.CurrentChar, 'a');
  EXPECT_THROW(r.NextChar(), plat::EInOutError);
}

TEST(ReaderFile, TextFileOfThePlatform) {
  namespace fs = std::filesystem;
  // The process id in the directory name keeps parallel runs from sharing files.
  fs::path dir = fs::temp_directory_path() / ("hv_reader_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string body(5000, 'x');
  // The comment and line end lie 5000 bytes into the file, after a long run of text, so they are
  // read through the platform text file's own buffering.
  body += "<!-- c -->\r\nEND";
  { std::ofstream(dir / "doc.htm", std::ios::binary) << body; }
  std::string out;
  {
    plat::TextFile f;
    plat::PathResult path = plat::WindowsPath((dir / "doc.htm").string());
    ASSERT_TRUE(path) << path.error;
    f.Assign(path.path);
    f.SetTextBuf(THtmlReader::kFileBufferSize);
    f.Reset();
    THtmlReader r;
    r.Reset();
    r.SetSourceTextFile(f);
    for (r.NextChar(); r.CurrentChar != THtmlReader::kEndOfInput; r.NextChar()) out += r.CurrentChar;
    // The file is closed inside this scope, before remove_all deletes the directory.
    f.Close();
  }
  fs::remove_all(dir);
  // The comment disappears and the CR LF after it becomes a single CR.
  EXPECT_EQ(out, std::string(5000, 'x') + "\rEND");
}

}  // namespace
}  // namespace hv::test
