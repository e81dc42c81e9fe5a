// A P after text adds one paragraph space, in a table cell as in the page,
// whatever the text starts with: plain text, a style, a font or a link.
// Only a P at the very start of a cell adds none.
#include <gtest/gtest.h>

#include <string>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/Spacers.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

int ParagraphSpaces(const TCell& Cell) {
  int n = 0;
  for (int i = 0; i < Cell.Count(); ++i) n += dynamic_cast<const TParagraphSpace*>(Cell.Items(i)) != nullptr;
  return n;
}

struct TSpaced {
  TSectionList doc{nullptr};
  plat::TStringList anchors;
  TParsedHead head;
  explicit TSpaced(const std::string& Html) {
    ParseHtmlBuffer(doc, anchors, Html.data(), int32_t(Html.size()), nullptr, nullptr, nullptr, head);
  }
  const TCell* FirstCell() const {
    for (int i = 0; i < doc.Count(); ++i)
      if (auto* t = dynamic_cast<const ThtmlTable*>(doc.Items(i)); t && t->RowCount() > 0 && t->Row(0).Count() > 0)
        return t->Row(0).Items(0)->Cell.get();
    return nullptr;
  }
};

class CellParagraphSpace : public testing::TestWithParam<const char*> {};

TEST_P(CellParagraphSpace, SpacedInACellAsInThePage) {
  const std::string content = GetParam();
  const TSpaced page(content);
  const TSpaced table("<table><tr><td>" + content + "</td></tr></table>");
  ASSERT_NE(nullptr, table.FirstCell());
  EXPECT_EQ(1, ParagraphSpaces(page.doc)) << content;
  EXPECT_EQ(ParagraphSpaces(page.doc), ParagraphSpaces(*table.FirstCell())) << content;
}

INSTANTIATE_TEST_SUITE_P(Starts, CellParagraphSpace,
                         testing::Values("text<p>para", " text<p>para", "<b>text</b><p>para",
                                         "<i>text<p>para</i>", "<font size=2>text</font><p>para",
                                         "<a href=x.htm>text</a><p>para", "text<p><p>para", "text</p>para"));

TEST(CellParagraphSpace, NoneAtTheStartOfACell) {
  for (const char* content : {"<p>para", " <p>para", "<p><p>para"}) {
    const TSpaced table(std::string("<table><tr><td>") + content + "</table>");
    ASSERT_NE(nullptr, table.FirstCell());
    EXPECT_EQ(0, ParagraphSpaces(*table.FirstCell())) << content;
  }
}

}  // namespace
}  // namespace hv::test
