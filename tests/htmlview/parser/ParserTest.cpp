// The parser's entry points, handlers and hostile input; the shape of
// ordinary documents is covered by the fixture dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/parser/DocumentDump.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/sys/Exceptions.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

// Parses into a document with no host. A sound or meta handler can be given, but never an include
// handler.
struct TParsed {
  TSectionList doc{nullptr};
  plat::TStringList anchors;
  TParsedHead head;
  void Parse(const std::string& html, const TSoundType& sound = nullptr,
             const TMetaType& meta = nullptr) {
    ParseHtmlBuffer(doc, anchors, html.data(), static_cast<int32_t>(html.size()), nullptr, sound,
                    meta, head);
  }
  // Null for any item that is not a text section, such as a table.
  const TSection* Text(int i) const { return dynamic_cast<const TSection*>(doc.Items(i)); }
  // The last section holding text, with its list level.
  const TSection* LastText() const {
    // Walks back from the end and skips sections that are empty or hold a single blank.
    for (int i = doc.Count() - 1; i >= 0; --i)
      if (const TSection* s = Text(i); s && s->TextLength > 0 && s->TextView() != " ") return s;
    return nullptr;
  }
};

// Builds n copies of s, reserving the full length first; n of 0 or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Even empty input leaves one text section, with no text and no title.
TEST(ParseHtmlBuffer, EmptyInputGivesOneEmptySection) {
  TParsed p;
  p.Parse("");
  ASSERT_EQ(p.doc.Count(), 1);
  ASSERT_NE(p.Text(0), nullptr);
  EXPECT_EQ(p.Text(0)->TextLength, 0);
  EXPECT_TRUE(p.head.Title.empty());
}

// Each page ends inside a comment or a declaration ("<!DOCTYPE" as well as "<!--") that is never
// closed. The buffer parse throws EParseError, yet the text before it stays in the document.
TEST(ParseHtmlBuffer, OpenCommentAtEndPassesAfterKeepingTheTextBefore) {
  struct {
    const char* Html;
    const char* LastText;  // of the last section with text
  } cases[] = {
      {"shown <b>text</b> <!-- never closed", "shown text "},
      {"text <!-- never closed", "text "},
      {"<p>first<p>second <i>more<!-- open", "second more"},
      {"see <a href=x.htm>the link<!-- open", "see the link"},
      {"<ul><li>item<!DOCTYPE", "item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    TParsed p;
    EXPECT_THROW(p.Parse(c.Html), EParseError);
    ASSERT_NE(p.LastText(), nullptr);
    EXPECT_EQ(p.LastText()->TextView(), c.LastText);
  }
}

// The document and anchors are cleared by hand, but head is passed in again as it was. So the
// second dump equals a fresh parse of "plain" only if the title, base and open font, bold and link
// of the first page are all gone.
TEST(ParseHtmlBuffer, SecondLoadStartsClean) {
  TSectionList doc(nullptr);
  plat::TStringList anchors;
  TParsedHead head;
  const std::string first = "<title>One</title><base href=x><font size=7><b><a href=l>open";
  ParseHtmlBuffer(doc, anchors, first.data(), int32_t(first.size()), nullptr, nullptr, nullptr,
                  head);
  const std::string firstOnly = DumpDocument(doc, anchors, head);
  doc.ClearContents();
  anchors.Clear();
  const std::string second = "plain";
  ParseHtmlBuffer(doc, anchors, second.data(), int32_t(second.size()), nullptr, nullptr, nullptr,
                  head);
  // Checks that the first page really set a title, so the equality below shows it was removed.
  EXPECT_NE(firstOnly.find("title"), std::string::npos);
  EXPECT_EQ(DumpDocument(doc, anchors, head), ParseAndDump(second));
}

// A BGSOUND without SRC makes no call, and LOOP is 1 when not given. A META with only HTTP-EQUIV
// or only NAME passes the other as empty. The title's line break and blanks collapse to one blank,
// and the BASE quotes are removed.
TEST(ParseHtmlBuffer, HeadElementsReachTheirHandlers) {
  std::vector<std::string> calls;
  TSoundType sound = [&](plat::TObject*, const std::string& src, int32_t loop, bool terminate) {
    calls.push_back("sound " + src + " " + std::to_string(loop) + (terminate ? " stop" : ""));
  };
  TMetaType meta = [&](plat::TObject*, const std::string& eq, const std::string& name,
                       const std::string& content) {
    calls.push_back("meta [" + eq + "][" + name + "][" + content + "]");
  };
  TParsed p;
  p.Parse("<bgsound src=a.wav><bgsound src=b.wav loop=3><bgsound loop=2>"
          "<meta http-equiv=refresh content=5><meta name=author>"
          "<base href=\"http://h/\" target=main><title>A\n  title</title>text",
          sound, meta);
  const std::vector<std::string> expected = {
      "sound a.wav 1", "sound b.wav 3", "meta [refresh][][5]", "meta [][author][]"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(p.head.Title, "A title");
  EXPECT_EQ(p.head.Base, "http://h/");
  EXPECT_EQ(p.head.BaseTarget, "main");
}

// The script body is 2000 lines, each with a comment marker that must be kept. The handler gets it
// with every line ending as "\r\n". A script left unclosed runs to the end of input, and the text
// outside both scripts joins as "ab".
TEST(ParseHtmlBuffer, ScriptTextGoesWholeToTheHandler) {
  TParsed p;
  std::vector<std::pair<std::string, std::string>> scripts;
  p.doc.OnScript = [&](plat::TObject*, const std::string& language, const std::string& text) {
    scripts.emplace_back(language, text);
  };
  const std::string body = Repeat("x = 1; <!-- kept -->\n", 2000);
  p.Parse("a<script language=JavaScript>" + body + "</script>b<script>unclosed");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].first, "JavaScript");
  EXPECT_EQ(scripts[0].second, Repeat("x = 1; <!-- kept -->\r\n", 2000));
  EXPECT_EQ(scripts[1].second, "unclosed");
  EXPECT_EQ(p.Text(0)->TextView(), "ab");
}

// Without a handler the script body is dropped whole; the "<" inside it is not read as a tag.
TEST(ParseHtmlBuffer, ScriptWithoutHandlerLeavesNoText) {
  TParsed p;
  p.Parse("a<script>if (x < y) document.write('no')</script>b");
  EXPECT_EQ(p.Text(0)->TextView(), "ab");
}

// Each HREF of one A tag opens its own link in turn, all with the tag's first
// TARGET: the text after the tag is in the last one, and the links that came
// and went before it leave no runs behind.
TEST(ParseHtmlBuffer, ATagOfManyHrefsEndsInItsLastLink) {
  // 20000 HREFs in one tag; the second TARGET, spaet, comes after them and is not used.
  std::string tag = "<a target=rahmen";
  for (int i = 0; i < 20000; ++i) tag += " href=l" + std::to_string(i) + ".htm";
  TParsed p;
  p.Parse("before " + tag + " target=spaet>text</a> after");
  const TSection* s = p.Text(0);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->TextView(), "before text after");
  // Three runs: the text before, the link, and the plain text after. StartIndex 7 is the length of
  // "before ".
  ASSERT_EQ(s->FontRuns.Count(), 3);
  const TFontObj& link = *s->FontRuns.Items(1);
  EXPECT_EQ(link.StartIndex, 7);
  EXPECT_EQ(link.Link.LinkUrl, "l19999.htm");
  EXPECT_EQ(link.Link.LinkTarget, "rahmen");
  EXPECT_TRUE(link.RunFont().Style() & plat::fsUnderline);
  const TFontObj& after = *s->FontRuns.Items(2);
  EXPECT_FALSE(after.Link.IsLink());
  EXPECT_EQ(after.RunFont().Style(), 0) << "the link's font went with it";
}

// An anchor set before BODY points at the section BODY would otherwise have
// freed; every anchor must still point at a section of the document.
TEST(ParseHtmlBuffer, AnchorsBeforeBodyStayInTheDocument) {
  // The second BODY tag has no BGCOLOR, so the only colour the check can find is the red from the
  // first BODY.
  TParsed p;
  p.Parse("<a name=one>x</a><a name=two></a><body bgcolor=red>text<a name=three>y</a>"
          "<body>ignored");
  ASSERT_EQ(p.anchors.Count(), 3);
  for (int i = 0; i < p.anchors.Count(); ++i) {
    bool found = false;
    for (int j = 0; j < p.doc.Count(); ++j) found = found || p.doc.Items(j) == p.anchors.Objects(i);
    EXPECT_TRUE(found) << p.anchors.Strings(i);
    // Every anchor must point at a section holding at least one character.
    EXPECT_GE(static_cast<TSection*>(p.anchors.Objects(i))->TextLength, 1);
  }
  EXPECT_EQ(p.doc.BackgroundColor, plat::TColor(0x0000FF | plat::clPaletteRelative));
}

// Depth beyond the caps is taken as content of the innermost open level: a
// million nested tags parse without exhausting the stack, the levels stop
// growing, and the text after all end tags is back at the top level.
struct TNesting {
  // The name becomes the test's name suffix; open and close are repeated kDepth times around
  // "inner".
  const char* name;
  std::string open, close;
  int32_t innerLevel;  // list level of the innermost text
};

class DeepNesting : public testing::TestWithParam<TNesting> {};

TEST_P(DeepNesting, MillionTagsParseAndUnwind) {
  const TNesting& n = GetParam();
  // Half a million start tags and as many end tags.
  const int kDepth = 500000 / static_cast<int>(std::count(n.open.begin(), n.open.end(), '<'));
  TParsed p;
  p.Parse(Repeat(n.open, kDepth) + "inner" + Repeat(n.close, kDepth) + "outer");
  const TSection* last = p.LastText();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->TextView().ends_with("outer"));
  // After every end tag the text is back at the defaults: level 0, left aligned, 12 points, no
  // style and no link.
  EXPECT_EQ(last->ListLevel, 0);
  EXPECT_EQ(last->Alignment, taLeftAlign);
  const TFontObj& run = *last->FontRuns.Items(last->FontRuns.Count() - 1);
  EXPECT_EQ(run.RunFont().NominalPoints, 12);
  EXPECT_EQ(run.RunFont().Style(), 0);
  EXPECT_FALSE(run.Link.IsLink());
  const TSection* inner = nullptr;
  for (int i = 0; i < p.doc.Count(); ++i)
    if (const TSection* s = p.Text(i); s && s->TextView().starts_with("inner")) inner = s;
  ASSERT_NE(inner, nullptr);
  // 64 where each start tag adds a list level up to the cap, 0 where the tags add no level.
  EXPECT_EQ(inner->ListLevel, n.innerLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeepNesting,
    testing::Values(TNesting{"Lists", "<ul><li>", "</ul>", 64},
                    TNesting{"OrderedLists", "<ol start=2147483647><li>", "</ol>", 64},
                    TNesting{"Blockquotes", "<blockquote>", "</blockquote>", 64},
                    TNesting{"Centers", "<center>", "</center>", 0},
                    TNesting{"Divs", "<div align=right>", "</div>", 0},
                    TNesting{"ListsInCenters", "<center><ul><li>", "</ul></center>", 1},
                    TNesting{"Fonts", "<font size=+1><b>", "</b></font>", 0},
                    TNesting{"Headings", "<h1>", "</h1>", 0},
                    TNesting{"Links", "<a href=x>", "</a>", 0}),
    [](const testing::TestParamInfo<TNesting>& info) { return std::string(info.param.name); });

// Start tags that are never closed: the document simply ends with them open.
class UnclosedNesting : public testing::TestWithParam<const char*> {};

TEST_P(UnclosedNesting, EndsAtTheEndOfInput) {
  TParsed p;
  // 200000 start tags, each followed by one "t", and none of them is closed.
  p.Parse(Repeat(std::string(GetParam()) + "t", 200000) + "last");
  const TSection* last = p.LastText();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->TextView().ends_with("tlast")) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Tags, UnclosedNesting,
                         testing::Values("<ul>", "<center>", "<font size=7>", "<dl><dd>",
                                         "<pre><b>"));

// Each test gets a folder named by process id; TearDown removes it even when the test fails.
class ParseHtmlFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvaro_parser_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Writes the text in binary mode, so line endings stay as given, and returns the file's path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::filesystem::path dir_;
};

// 500 repetitions make the file long, with a title, heading, list and preformatted text, and its
// dump must equal the dump of the same text parsed from a buffer.
TEST_F(ParseHtmlFileTest, ReadsTheFileLikeTheBuffer) {
  const std::string html = "<title>T</title><h2>Head</h2>" + Repeat("word <b>bold</b> ", 500) +
                           "<ul><li>item</ul><pre>a\nb</pre>";
  TSectionList doc(nullptr);
  plat::TStringList anchors;
  TParsedHead head;
  ParseHtmlFile(doc, anchors, Write("page.htm", html), nullptr, nullptr, nullptr, head);
  EXPECT_EQ(DumpDocument(doc, anchors, head), ParseAndDump(html));
}

// Unlike the buffer parse, which throws on an open comment at the end, the file parse returns
// normally and keeps the title and the text before the comment.
TEST_F(ParseHtmlFileTest, OpenCommentAtEndEndsQuietly) {
  TSectionList doc(nullptr);
  plat::TStringList anchors;
  TParsedHead head;
  ParseHtmlFile(doc, anchors, Write("c.htm", "<title>Kept</title>seen <b>bold</b><!-- open"), nullptr, nullptr,
                nullptr, head);
  EXPECT_EQ(head.Title, "Kept");
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(static_cast<TSection*>(doc.Items(0))->TextView(), "seen bold");
}

// A missing file throws EInOutError, and the document is left holding only its first, empty
// section.
TEST_F(ParseHtmlFileTest, MissingFileRaisesAfterCleanUp) {
  TSectionList doc(nullptr);
  plat::TStringList anchors;
  TParsedHead head;
  EXPECT_THROW(ParseHtmlFile(doc, anchors, (dir_ / "missing.htm").string(), nullptr, nullptr,
                             nullptr, head),
               plat::EInOutError);
  ASSERT_EQ(doc.Count(), 1);  // the empty first section
}

}  // namespace
}  // namespace hv::test
