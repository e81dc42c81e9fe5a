// List items keep their markers, numbers and separation whatever block
// elements they hold or stand in: DIV and CENTER, headings and anchors at
// an item's start, paragraphs, preformatted text and nested lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/ListItems.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

// Each list item of the page that shows, as "ol L1 #2 first-word" ("ul" and
// "dl" without a number; "-" for an item that holds only its marker).
std::vector<std::string> Items(const std::string& Html) {
  // A fresh document, anchor list and head for each call, so nothing from one case's parse can
  // reach the next; the document has no host.
  TSectionList doc(nullptr);
  plat::TStringList anchors;
  TParsedHead head;
  // Parsed with no include, sound or meta handler; the string's size is narrowed to int32_t for
  // the parser.
  ParseHtmlBuffer(doc, anchors, Html.data(), int32_t(Html.size()), nullptr, nullptr, nullptr, head);
  std::vector<std::string> items;
  for (int i = 0; i < doc.Count(); ++i) {
    // Items that are not text sections, such as tables, give null here and are skipped, as is text
    // outside any list.
    auto* s = dynamic_cast<const TSection*>(doc.Items(i));
    if (!s || s->ListKind == lkNone) continue;
    // An item without text has no line, so no marker either.
    if (s->TextLength == 0) continue;
    std::string text(s->TextView());
    // The word starts at the first non-blank character; text made only of blanks gives "-", the
    // shape an item holding just its marker takes.
    const size_t start = text.find_first_not_of(' ');
    // With no blank after the word, find gives npos and npos - start still exceeds what is left,
    // so substr takes the rest of the text. For "  two three", start is 2, the next blank is at 5,
    // and the word is "two".
    const std::string word = start == std::string::npos ? "-" : text.substr(start, text.find(' ', start) - start);
    // Any list kind other than ordered or unordered is labelled "dl", which is why definition
    // terms and definitions show as "dl".
    std::string item = s->ListKind == lkOrdered ? "ol" : s->ListKind == lkUnordered ? "ul" : "dl";
    item += " L" + std::to_string(s->ListLevel);
    // Only ordered items carry a number, so an unordered item such as "ul L1 one" has three
    // fields.
    if (s->ListKind == lkOrdered) item += " #" + std::to_string(s->ListNumber);
    items.push_back(item + " " + word);
  }
  return items;
}

// One case: Name becomes the test's name, and Items lists the expected item strings in document
// order.
struct TListCase {
  const char* Name;
  const char* Html;
  std::vector<std::string> Items;
};

class ListItemShapes : public testing::TestWithParam<TListCase> {};

TEST_P(ListItemShapes, ItemsKeepMarkersNumbersAndSeparation) {
  // The expected list comes first and the parsed one second; the page's HTML is printed when they
  // differ.
  EXPECT_EQ(GetParam().Items, Items(GetParam().Html)) << GetParam().Html;
}

// Names come from each case's Name, so they must be unique and usable as identifiers. In
// DivInsideDl terms sit at level 0 and definitions at level 1. In ListOpensTheItem the outer item
// keeps number 1 with no text ("-"), and the inner list is at level 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ListItemShapes,
    testing::Values(
        TListCase{"DivInsideUl", "<ul><li>one<div>block</div><li>two<li>three</ul>after",
                  {"ul L1 one", "ul L1 two", "ul L1 three"}},
        TListCase{"CenterInsideOl", "<ol><li>one<center>middle</center><li>two<li>three</ol>",
                  {"ol L1 #1 one", "ol L1 #2 two", "ol L1 #3 three"}},
        TListCase{"DivInsideDl", "<dl><dt>term<dd>meaning<div>block</div><dt>second<dd>again</dl>",
                  {"dl L0 term", "dl L1 meaning", "dl L0 second", "dl L1 again"}},
        TListCase{"AnchorAndHeadingOpenTheItem",
                  "<ol><li><a name=q1></a><h3>question</h3>answer<li><a name=q2></a><h3>second</h3>reply</ol>",
                  {"ol L1 #1 question", "ol L1 #2 second"}},
        TListCase{"HeadingOpensTheItem", "<ul><li><h4>title</h4>text<li>next</ul>", {"ul L1 title", "ul L1 next"}},
        TListCase{"DivOpensTheItem", "<ol><li><div>first</div><li><center>second</center></ol>",
                  {"ol L1 #1 first", "ol L1 #2 second"}},
        TListCase{"ParagraphAfterAnchor", "<ol><li><a name=x></a><p>para<li>next</ol>",
                  {"ol L1 #1 para", "ol L1 #2 next"}},
        TListCase{"ItemsInsideDiv", "<ol><div><li>a<li>b</div><li>c</ol>", {"ol L1 #1 a", "ol L1 #2 b", "ol L1 #3 c"}},
        TListCase{"BlockEndedByItemInsideDiv", "<div><ul><li><div>a<li>b</div><li>c</ul></div>after",
                  {"ul L1 a", "ul L1 b", "ul L1 c"}},
        TListCase{"ListInsideDivInsideList", "<ul><li>a<div><ul><li>inner</ul></div><li>b</ul>",
                  {"ul L1 a", "ul L1 inner", "ul L1 b"}},
        TListCase{"PreOpensTheItem", "<ol><li><pre>code</pre><li>two</ol>", {"ol L1 #1 -", "ol L1 #2 two"}},
        TListCase{"ListOpensTheItem", "<ol><li><ul><li>inner</ul><li>two</ol>",
                  {"ol L1 #1 -", "ul L2 inner", "ol L1 #2 two"}},
        TListCase{"RuleOpensTheItem", "<ol><li><hr><li>two</ol>", {"ol L1 #1 -", "ol L1 #2 two"}},
        TListCase{"TableInsideDivOpensTheItem", "<ol><li><div><table><tr><td>cell</table></div><li>two</ol>",
                  {"ol L1 #1 -", "ol L1 #2 two"}}),
    [](const testing::TestParamInfo<TListCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace hv::test
