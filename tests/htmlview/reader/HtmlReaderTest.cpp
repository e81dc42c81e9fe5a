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

TEST_P(ReaderChars, Delivers) {
  THtmlReader r;
  EXPECT_EQ(Chars(r, GetParam().Input), GetParam().Expected);
}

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

TEST(ReaderTest, EndOfInputRepeats) {
  THtmlReader r;
  Open(r, "a");
  r.NextChar();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.CurrentChar, THtmlReader::kEndOfInput);
    r.NextChar();
  }
}

TEST(ReaderTest, CurrentUpperChangesOnlyAsciiLetters) {
  THtmlReader r;
  Open(r, "a\xE4z");
  EXPECT_EQ(r.CurrentUpper, 'A');
  r.NextChar();
  EXPECT_EQ(r.CurrentUpper, '\xE4');
  r.NextChar();
  EXPECT_EQ(r.CurrentUpper, 'Z');
}

TEST(ReaderTest, InScriptKeepsComments) {
  THtmlReader r;
  Open(r, "");
  r.SetSourceBuffer("<!--x-->", 8);
  r.InScript = true;
  std::string out;
  for (r.NextChar(); r.CurrentChar != THtmlReader::kEndOfInput; r.NextChar()) out += r.CurrentChar;
  EXPECT_EQ(out, "<!--x-->");
}

struct TOpenCase {
  const char* Name;
  std::string Input;
};

class ReaderOpenConstruct : public ::testing::TestWithParam<TOpenCase> {};

TEST_P(ReaderOpenConstruct, RaisesParseError) {
  THtmlReader r;
  try {
    Chars(r, GetParam().Input);
    FAIL() << "no parse error";
  } catch (const EParseError& e) {
    EXPECT_EQ(e.Message(), "Open Comment at End of HTML File");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderOpenConstruct,
    ::testing::Values(TOpenCase{"OpenComment", "text<!-- never closed"},
                      TOpenCase{"CommentEndsInHyphens", "text<!-- x --"},
                      TOpenCase{"HyphensWithoutGreaterThan", "text<!-- x -- "},
                      TOpenCase{"OpenDeclaration", "text<!DOCTYPE html"},
                      TOpenCase{"JustLessThanBang", "<!"},
                      TOpenCase{"Char26InComment", std::string("<!-- \x1A -->")}),
    [](const auto& info) { return std::string(info.param.Name); });

// An include handler that records its calls and returns a fixed text.
struct TIncludeRecorder {
  std::string Returned;
  std::vector<std::string> Commands;
  std::vector<TIncludeParams> Params;
  plat::TObject* Sender = nullptr;
  int Calls = 0;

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
  EXPECT_EQ(rec.Params[0], (TIncludeParams{"FILE=\"x.htm\"", "VIRTUAL=\"y\""}));
}

TEST(ReaderInclude, ReturnedTextIsCopied) {
  // The handler may release its buffer as soon as it returns.
  THtmlReader r;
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
  for (; r.CurrentChar != THtmlReader::kEndOfInput; r.NextChar()) out += r.CurrentChar;
  EXPECT_EQ(out, "12345!");
}

TEST(ReaderInclude, WithoutHandlerDirectiveIsAComment) {
  THtmlReader r;
  EXPECT_EQ(Chars(r, "a<!--#include file=x -->b"), "ab");
}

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
  for (int i = 0; i < 20000; ++i) deep += "<!--#i v=";
  deep += "1 -->b";
  // Only the outer directive runs; the first inner one is a comment that
  // reaches to the first closing "-->", and the value "b" follows it.
  EXPECT_EQ(Chars(r, deep + " -->c"), "aXc");
  ASSERT_EQ(rec.Calls, 1);
  EXPECT_EQ(rec.Params[0], (TIncludeParams{"V=\"b\""}));
}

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

TEST(ReaderInclude, OpenDirectiveRaises) {
  TIncludeRecorder rec;
  THtmlReader r;
  r.IncludeHandler = rec.Handler();
  EXPECT_THROW(Chars(r, "a<!--#include file=\"x\""), EParseError);
  EXPECT_EQ(rec.Calls, 0);
}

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
  fs::path dir = fs::temp_directory_path() / ("hv_reader_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string body(5000, 'x');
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
    f.Close();
  }
  fs::remove_all(dir);
  EXPECT_EQ(out, std::string(5000, 'x') + "\rEND");
}

}  // namespace
}  // namespace hv::test
