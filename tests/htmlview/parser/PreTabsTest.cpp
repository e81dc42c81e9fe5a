// TABs in preformatted text run to the next multiple of 8 columns, counted
// from the start of each line, whatever stands before them on the line
// (tags, entities, other TABs); inside tags and outside PRE a TAB stays a
// blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/PreFormated.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

struct TParsedLines {
  TSectionList doc{nullptr};
  plat::TStringList anchors;
  TParsedHead head;
  std::vector<std::string> pre;  // the lines of preformatted text
  std::string text;              // the other text, sections joined by "|"
  bool link = false;             // some run of the page is a link

  explicit TParsedLines(const std::string& Html) {
    ParseHtmlBuffer(doc, anchors, Html.data(), int32_t(Html.size()), nullptr, nullptr, nullptr, head);
    for (int i = 0; i < doc.Count(); ++i) {
      auto* s = dynamic_cast<const TSection*>(doc.Items(i));
      if (!s) continue;
      if (dynamic_cast<const TPreFormated*>(s))
        pre.emplace_back(s->TextView());
      else if (s->TextLength > 0)
        text += std::string(s->TextView()) + "|";
      for (int r = 0; r < s->FontRuns.Count(); ++r) link = link || s->FontRuns.Items(r)->Link.IsLink();
    }
  }
};

struct TTabCase {
  const char* Name;
  const char* Html;
  std::vector<std::string> Lines;
};

class PreTabs : public testing::TestWithParam<TTabCase> {};

TEST_P(PreTabs, TabsRunToTheNextMultipleOfEightColumns) {
  const TParsedLines page(GetParam().Html);
  EXPECT_EQ(GetParam().Lines, page.pre) << GetParam().Html;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PreTabs,
    testing::Values(
        TTabCase{"AfterOneCharacter", "<pre>a\tb</pre>", {"a       b"}},
        TTabCase{"AtTheStart", "<pre>\tx</pre>", {"        x"}},
        TTabCase{"OneColumnBeforeTheStop", "<pre>1234567\tx</pre>", {"1234567 x"}},
        TTabCase{"OnTheStop", "<pre>12345678\tx</pre>", {"12345678        x"}},
        TTabCase{"TwoInARow", "<pre>a\t\tb</pre>", {"a               b"}},
        TTabCase{"AfterAnEntity", "<pre>&amp;\tz</pre>", {"&       z"}},
        TTabCase{"AsAnEntity", "<pre>a&#9;b</pre>", {"a       b"}},
        TTabCase{"RightAfterATag", "<pre><b>bold</b>\tv</pre>", {"bold    v"}},
        TTabCase{"ColumnsRestartOnEachLine", "<pre>line one\nab\tc</pre>", {"line one", "ab      c"}},
        TTabCase{"ColumnsRestartAfterBr", "<pre>abc<br>\ty</pre>", {"abc", "        y"}},
        TTabCase{"UnclosedPre", "<pre>x\t", {"x       "}}));

TEST(PreTabs, ATabInsideATagIsABlank) {
  const TParsedLines page("<pre><a\thref=x.htm>link</a>\tq</pre>");
  EXPECT_EQ(std::vector<std::string>{"link    q"}, page.pre);
  EXPECT_TRUE(page.link);
}

TEST(PreTabs, ATabOutsidePreStaysABlank) {
  const TParsedLines page("one\ttwo <font\tsize=2>three</font>\t\tfour<pre>in</pre>a\tb");
  EXPECT_EQ("one two three four|a b|", page.text);
  EXPECT_EQ(std::vector<std::string>{"in"}, page.pre);
}

// Where the text of a line runs past a piece of 200 characters, the columns
// still count from the start of the line.
TEST(PreTabs, ColumnsCountAcrossTheSectionsPieces) {
  const std::string head(203, 'x');
  const TParsedLines page("<pre>" + head + "\ty</pre>");
  ASSERT_EQ(1u, page.pre.size());
  EXPECT_EQ(head + std::string(5, ' ') + "y", page.pre[0]);
}

}  // namespace
}  // namespace hv::test
