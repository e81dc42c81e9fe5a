// Include directives while parsing: the handler hears the directive's name and
// parameters with the view as sender, and what it returns is parsed where the
// directive stood, exactly as if the page had held that text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "htmlview/document/DocumentTestSupport.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/parser/DocumentDump.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

// One recorded call to the include handler, holding the sender, the directive's name and its
// parameters as they were passed.
struct TIncludeCall {
  plat::TObject* Sender;
  std::string Command;
  TIncludeParams Params;
};

// Returns the texts in turn, one per directive (nothing once they run out),
// and records each call.
struct TIncluder {
  // Texts are handed out by pointer, not copied, so they must stay unchanged and alive until the
  // parse has read them.
  std::vector<std::string> Texts;
  std::vector<TIncludeCall> Calls;
  // The lambda captures this, so the includer must outlive every parse that uses the handler.
  TIncludeType Handler() {
    return [this](plat::TObject* Sender, const std::string& Command, const TIncludeParams& Params,
                  const char*& Buffer, int32_t& Size) {
      Calls.push_back({Sender, Command, Params});
      // The call is recorded before this check, so the first call finds size 1 and returns
      // Texts[0]. Once Texts run out, Buffer and Size are not assigned.
      if (Calls.size() <= Texts.size()) {
        const std::string& text = Texts[Calls.size() - 1];
        Buffer = text.data();
        Size = static_cast<int32_t>(text.size());
      }
    };
  }
};

// Parses the page into a document that reports to Host and returns its dump, so two parses can be
// compared as plain strings.
std::string Dump(TRecordingHost& Host, const std::string& Html, const TIncludeType& Include) {
  TSectionList doc(&Host);
  plat::TStringList anchors;
  TParsedHead head;
  ParseHtmlBuffer(doc, anchors, Html.data(), static_cast<int32_t>(Html.size()), Include, nullptr, nullptr, head);
  return DumpDocument(doc, anchors, head);
}

struct TInPlaceCase {
  const char* Name;
  std::string Before, After;           // the page around the directive
  std::string Included;                // what the handler returns
};

class IncludeInPlace : public testing::TestWithParam<TInPlaceCase> {};

TEST_P(IncludeInPlace, ParsesAsIfThePageHeldTheText) {
  const TInPlaceCase& c = GetParam();
  TRecordingHost host;
  TIncluder includer;
  includer.Texts = {c.Included};
  // The directive has one quoted parameter and one unquoted parameter, so both forms go through
  // the parameter reading.
  const std::string page = c.Before + "<!--#include file=\"part.htm\" virtual=/hilfe/part.htm -->" + c.After;
  const std::string parsed = Dump(host, page, includer.Handler());
  // The reference is the same page with the included text pasted in place of the directive, parsed
  // with no handler at all.
  EXPECT_EQ(parsed, Dump(host, c.Before + c.Included + c.After, nullptr));
  ASSERT_EQ(includer.Calls.size(), 1u);
  // The sender is the host's viewer, not the document or the includer.
  EXPECT_EQ(includer.Calls[0].Sender, &host.viewer);
  EXPECT_EQ(includer.Calls[0].Command, "include");
  // The names come back in capitals and every value in double quotes, including the unquoted
  // /hilfe/part.htm.
  EXPECT_EQ(includer.Calls[0].Params, (TIncludeParams{"FILE=\"part.htm\"", "VIRTUAL=\"/hilfe/part.htm\""}));
}

// FontLeftOpenGoesOn leaves bold and font open in the included text and closes them in the page
// after it; NothingReturned returns an empty text, so the directive leaves nothing behind.
INSTANTIATE_TEST_SUITE_P(
    Texts, IncludeInPlace,
    testing::Values(
        TInPlaceCase{"InlineFormatting", "<p>vorher ", " nachher", "<b>fett</b> <i>schr&auml;g</i>"},
        TInPlaceCase{"FontLeftOpenGoesOn", "a ", " c</b> d", "<b><font color=red size=+2>offen"},
        TInPlaceCase{"BlocksAndLists", "<h1>Titel</h1>", "<p>Ende",
                     "<ul><li>eins<ol start=3><li>drei<li>vier</ol><li>zwei</ul><hr><center>Mitte</center>"},
        TInPlaceCase{"AnchorsAndLinks", "<a href=x.htm>Link ", "</a> Rest",
                     "<a name=Innen>innen</a> <a href=\"#Innen\">zur&uuml;ck</a>"},
        TInPlaceCase{"InsidePreformattedText", "<pre>x\t", "\ty</pre>", "1\t2\n  3 &lt;4&gt;"},
        TInPlaceCase{"HeadElements", "<html><head>", "</head><body>Text",
                     "<title>Aus dem Teil</title><base href=\"http://host/\" target=oben>"},
        TInPlaceCase{"NothingReturned", "a ", " c", ""}),
    [](const testing::TestParamInfo<TInPlaceCase>& info) { return std::string(info.param.Name); });

// Three directives of three kinds; only two texts are given, so the exec directive is still asked
// for but adds nothing, and C is followed directly by D.
TEST(ParserInclude, EachDirectiveIsAskedForInPageOrder) {
  TRecordingHost host;
  TIncluder includer;
  includer.Texts = {"<b>eins</b>", "<i>zwei</i>"};
  const std::string parsed =
      Dump(host, "A<!--#include file=\"a.htm\"-->B<!--#echo var=\"DATE\" -->C<!--#exec cmd=x -->D", includer.Handler());
  EXPECT_EQ(parsed, Dump(host, "A<b>eins</b>B<i>zwei</i>CD", nullptr));
  ASSERT_EQ(includer.Calls.size(), 3u);
  EXPECT_EQ(includer.Calls[0].Command, "include");
  EXPECT_EQ(includer.Calls[0].Params, TIncludeParams{"FILE=\"a.htm\""});
  EXPECT_EQ(includer.Calls[1].Command, "echo");
  EXPECT_EQ(includer.Calls[1].Params, TIncludeParams{"VAR=\"DATE\""});
  EXPECT_EQ(includer.Calls[2].Command, "exec");
  EXPECT_EQ(includer.Calls[2].Params, TIncludeParams{"CMD=\"x\""});
}

// Without a handler a directive drops out like a comment, leaving the two blanks that stood around
// it.
TEST(ParserInclude, DirectivesAreCommentsWithoutAHandler) {
  TRecordingHost host;
  EXPECT_EQ(Dump(host, "a <!--#include file=a.htm--> c", nullptr), Dump(host, "a  c", nullptr));
}

// The directive inside the included text is not passed to the handler; it drops out as a comment,
// leaving "[]".
TEST(ParserInclude, DirectiveInsideIncludedTextIsNotAskedFor) {
  TRecordingHost host;
  TIncluder includer;
  includer.Texts = {"[<!--#include file=\"b.htm\"-->]"};
  EXPECT_EQ(Dump(host, "a<!--#include file=\"a.htm\"-->c", includer.Handler()), Dump(host, "a[]c", nullptr));
  EXPECT_EQ(includer.Calls.size(), 1u);
}

// The folder name carries the process id, so test runs going on at the same time use separate
// folders.
TEST(ParserInclude, FileSourceIncludesLikeTheBuffer) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kelvaro_include_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The 70000 x characters place the directive far into the file, after a long run of text.
  const std::string page = "<h2>Kopf</h2>" + std::string(70000, 'x') + " <!--#include file=\"t.htm\"--> Schluss";
  std::ofstream(dir / "page.htm", std::ios::binary) << page;
  TRecordingHost host;
  TIncluder fromFile, fromBuffer;
  // Both includers return the same text, so the dump read from the file must match the dump parsed
  // from the buffer.
  fromFile.Texts = fromBuffer.Texts = {"<ul><li>Punkt</ul>"};
  TSectionList doc(&host);
  plat::TStringList anchors;
  TParsedHead head;
  ParseHtmlFile(doc, anchors, (dir / "page.htm").string(), fromFile.Handler(), nullptr, nullptr, head);
  // The folder is removed as soon as the file has been parsed, before any assertion can end the
  // test.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(DumpDocument(doc, anchors, head), Dump(host, page, fromBuffer.Handler()));
  ASSERT_EQ(fromFile.Calls.size(), 1u);
  EXPECT_EQ(fromFile.Calls[0].Params, TIncludeParams{"FILE=\"t.htm\""});
}

}  // namespace
}  // namespace hv::test
