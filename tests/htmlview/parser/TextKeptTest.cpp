// No character of a page's text vanishes: whatever stands around it (maps,
// repeated BODY tags, scripts, preformatted text), every word written
// outside tags is found in the document, and every word of a script in the
// text its handler receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

// The text of every section of a cell and of the tables in it, one blank
// between sections.
void CollectText(const TCell& Cell, std::string& Out) {
  for (int i = 0; i < Cell.Count(); ++i) {
    if (auto* s = dynamic_cast<const TSection*>(Cell.Items(i))) {
      Out += s->TextView();
      Out += ' ';
    } else if (auto* t = dynamic_cast<const ThtmlTable*>(Cell.Items(i))) {
      CollectText(*t->Caption->Cell, Out);
      for (int r = 0; r < t->RowCount(); ++r)
        for (int c = 0; c < t->Row(r).Count(); ++c) CollectText(*t->Row(r).Items(c)->Cell, Out);
    }
  }
}

std::vector<std::string> Words(const std::string& Text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : Text + ' ') {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// The words a reader of the source sees: outside tags (the cases put blanks
// between words, as tags themselves part nothing), with the bodies of SCRIPT
// and TITLE apart (Script gets the script words).
std::vector<std::string> SourceWords(const std::string& Html, std::string& Script) {
  std::string text;
  size_t at = 0;
  while (at < Html.size()) {
    if (Html[at] != '<') {
      text += Html[at++];
      continue;
    }
    const size_t close = Html.find('>', at);
    const std::string tag = Html.substr(at, close - at + 1);
    at = close + 1;
    text += ' ';
    for (const char* element : {"script", "title"}) {
      if (tag.rfind(std::string("<") + element, 0) != 0) continue;
      const size_t end = Html.find(std::string("</") + element, at);
      if (std::string(element) == "script") Script += Html.substr(at, end - at);
      at = Html.find('>', end) + 1;
    }
  }
  return Words(text);
}

struct TKeptCase {
  const char* Name;
  const char* Html;
};

class TextKept : public testing::TestWithParam<TKeptCase> {};

TEST_P(TextKept, EveryWordOfTheSourceIsInTheDocument) {
  const std::string html = GetParam().Html;
  std::string scriptSource;
  const std::vector<std::string> expected = SourceWords(html, scriptSource);
  ASSERT_FALSE(expected.empty());

  TSectionList doc(nullptr);
  std::string scriptText;
  doc.OnScript = [&](plat::TObject*, const std::string&, const std::string& Text) { scriptText += Text; };
  plat::TStringList anchors;
  TParsedHead head;
  ParseHtmlBuffer(doc, anchors, html.data(), int32_t(html.size()), nullptr, nullptr, nullptr, head);
  std::string text;
  CollectText(doc, text);
  const std::vector<std::string> found = Words(text);
  for (const std::string& word : expected)
    EXPECT_NE(std::find(found.begin(), found.end(), word), found.end())
        << "\"" << word << "\" is missing from \"" << text << "\"";
  for (const std::string& word : Words(scriptSource)) {
    EXPECT_NE(scriptText.find(word), std::string::npos) << word << " is missing from the script " << scriptText;
    EXPECT_EQ(std::find(found.begin(), found.end(), word), found.end()) << word << " stands in the page";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TextKept,
    testing::Values(
        TKeptCase{"MapInsidePre", "<pre>before <map name=m><area href=a.htm></map> aftermap\nnextline</pre>tail"},
        TKeptCase{"MapEndingPreLine", "<pre>one <map name=m></map>\ntwo three\nfour</pre>"},
        TKeptCase{"MapInText", "alpha <map name=m><area href=a.htm></map> beta"},
        TKeptCase{"SecondBodyTag", "<body bgcolor=white>visible <body text=red>still"},
        TKeptCase{"BodyTagInCell", "<body><table><tr><td>cell <body>more</table>after"},
        TKeptCase{"ScriptOpeningWithComment",
                  "<script language=JavaScript><!-- var inscript = 1;\n//--></script>after"},
        TKeptCase{"ScriptWithCommentLater", "<script> var first = 2; <!-- inner --></script>after"},
        TKeptCase{"ScriptBetweenTableRows", "<table><script><!-- rowscript(); //--></script><tr><td>cell</table>"},
        TKeptCase{"ScriptInsidePre", "<pre>code <script><!-- prescript --></script>more code</pre>"}),
    [](const testing::TestParamInfo<TKeptCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace hv::test
