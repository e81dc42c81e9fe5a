// Fonts through mis-nested tags. The rule: an end tag matches the latest
// start tag of its kind that no end tag has matched yet and closes that
// element with whatever was opened inside it; when an enclosing end tag has
// closed the element already, the end tag does nothing. A small model of
// the rule runs beside random tag soup, and every word must come out in the
// model's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

// Holds the font facts the test compares. The defaulted == checks every field; strike-out and
// fixed pitch are not among them.
struct TWordFont {
  std::string Name;
  int32_t Points = 0;
  bool Bold = false, Italic = false, Underline = false;
  plat::TColor Color = 0;
  bool operator==(const TWordFont&) const = default;
};

// Prints the colour in hex without padding, for failure messages.
std::string Describe(const TWordFont& f) {
  std::ostringstream s;
  s << f.Name << " " << f.Points << "pt" << (f.Bold ? " bold" : "") << (f.Italic ? " italic" : "")
    << (f.Underline ? " underline" : "") << " #" << std::hex << f.Color;
  return s.str();
}

std::ostream& operator<<(std::ostream& os, const TWordFont& f) { return os << Describe(f); }

// Points for font sizes 1 to 7, indexed by size minus one, so size=2 gives 10pt. BIG and SMALL
// also step along this table.
constexpr int32_t kSizes[7] = {8, 10, 12, 14, 18, 24, 36};
// Points for H1 to H6, indexed by level minus one, so H3 is 15pt.
constexpr int32_t kHeadingPoints[6] = {24, 18, 15, 12, 10, 8};
// Once this many fonts are open, a start tag opens no font but is still recorded as unmatched, so
// its end tag closes nothing.
constexpr size_t kStackCap = 25;  // fonts at most, the base font included

enum class TKind { Font, Big, Small, Link, Heading };

// The rule, written plainly: the open elements as a stack of fonts, and per
// kind the start tags that no end tag has matched yet.
class TFontModel {
 public:
  // The base font has id 0 and sits at the bottom of open_. End searches from the second entry, so
  // the base font is never removed.
  TFontModel(const TWordFont& Base, plat::TColor LinkColor) : linkColor_(LinkColor) {
    open_.push_back({0, Base});
  }

  const TWordFont& Top() const { return open_.back().Font; }
  // Bold and italic are flags laid over the top font, not stacked. One </b> turns bold off even
  // after two <b>, and closing a heading leaves a <b> in force.
  TWordFont WordFont() const {
    TWordFont f = Top();
    f.Bold = f.Bold || bold_;
    f.Italic = f.Italic || italic_;
    return f;
  }
  void SetBold(bool On) { bold_ = On; }
  void SetItalic(bool On) { italic_ = On; }

  // A start tag; without a font it opens nothing that could be closed.
  void Start(TKind Kind, std::optional<TWordFont> Font) {
    int id = 0;
    if (Font && open_.size() < kStackCap) {
      id = nextId_++;
      open_.push_back({id, *Font});
    }
    // Id 0 marks a start that opened nothing. It is still recorded so that its end tag uses it up
    // instead of matching an earlier start.
    unmatched_[size_t(Kind)].push_back(id);
  }
  // Takes the latest unmatched start of the kind. If its element is still open, this closes that
  // element and everything above it; otherwise it does nothing. With [base, font 1, big 2],
  // </font> leaves [base], and a later </big> finds 2 gone and does nothing.
  void End(TKind Kind) {
    std::vector<int>& starts = unmatched_[size_t(Kind)];
    if (starts.empty()) return;
    const int id = starts.back();
    starts.pop_back();
    auto at = std::find_if(open_.begin() + 1, open_.end(), [&](const TOpen& o) { return o.Id == id; });
    if (id != 0 && at != open_.end()) open_.erase(at, open_.end());
  }

  void FontTag(std::optional<int> Size, std::optional<plat::TColor> Color, std::optional<std::string> Face) {
    TWordFont f = Top();
    // Size counts from 1, so size=7 gives 36pt. Missing attributes keep the top font's values.
    if (Size) f.Points = kSizes[*Size - 1];
    if (Color) f.Color = *Color;
    if (Face) f.Name = *Face;
    Start(TKind::Font, f);
  }
  void BigSmall(bool Big) {
    // A size not in kSizes, such as a heading's 15pt, gives index -1 and opens no font. From 12pt,
    // BIG opens 14pt and SMALL opens 10pt. BIG at 36pt opens another 36pt font, and SMALL at 8pt
    // opens nothing.
    const int32_t* at = std::find(std::begin(kSizes), std::end(kSizes), Top().Points);
    const int index = at == std::end(kSizes) ? -1 : int(at - kSizes);
    std::optional<TWordFont> f;
    if (index >= 0 && (Big || index > 0)) {
      f = Top();
      f->Points = kSizes[Big ? std::min(index + 1, 6) : index - 1];
    }
    Start(Big ? TKind::Big : TKind::Small, f);
  }
  void LinkStart() {
    // A new link first ends any open one, so at most one link is open. A stray </a> with no open
    // link changes nothing.
    LinkEnd();
    linkOpen_ = true;
    TWordFont f = Top();
    f.Underline = true;
    f.Color = linkColor_;
    Start(TKind::Link, f);
  }
  void LinkEnd() {
    if (!linkOpen_) return;
    linkOpen_ = false;
    End(TKind::Link);
  }
  void HeadingStart(int Level) {
    TWordFont f = Top();
    f.Points = kHeadingPoints[Level - 1];
    f.Bold = true;
    Start(TKind::Heading, f);
  }

 private:
  struct TOpen {
    int Id;
    TWordFont Font;
  };
  std::vector<TOpen> open_;
  // Holds one stack of start ids per TKind, indexed by the kind's order.
  std::vector<int> unmatched_[5];
  int nextId_ = 1;
  bool bold_ = false, italic_ = false, linkOpen_ = false;
  plat::TColor linkColor_;
};

struct TParsedPage {
  TSectionList doc{nullptr};
  plat::TStringList anchors;
  TParsedHead head;
  explicit TParsedPage(const std::string& Html) {
    ParseHtmlBuffer(doc, anchors, Html.data(), static_cast<int32_t>(Html.size()), nullptr, nullptr, nullptr,
                    head);
  }
  // The font of the run in which the word stands; nullopt when the word
  // is nowhere in the page's text.
  std::optional<TWordFont> FontOf(const std::string& Word) const {
    for (int i = 0; i < doc.Count(); ++i) {
      auto* s = dynamic_cast<const TSection*>(doc.Items(i));
      if (!s) continue;
      const std::string_view text = s->TextView();
      // Only a whole word counts: the match must be bounded by spaces or by the ends of the text,
      // so w1 does not match inside w12. The first such match is taken.
      for (size_t at = text.find(Word); at != std::string_view::npos; at = text.find(Word, at + 1)) {
        const size_t end = at + Word.size();
        if ((at > 0 && text[at - 1] != ' ') || (end < text.size() && text[end] != ' ')) continue;
        int run = 0;  // the last run that starts at or before the word
        while (run + 1 < s->FontRuns.Count() && s->FontRuns.Items(run + 1)->StartIndex <= int32_t(at)) ++run;
        const TMyFont& f = s->FontRuns.Items(run)->RunFont();
        return TWordFont{f.Name(), f.NominalPoints, (f.Style() & plat::fsBold) != 0,
                         (f.Style() & plat::fsItalic) != 0, (f.Style() & plat::fsUnderline) != 0, f.Color()};
      }
    }
    return std::nullopt;
  }
};

// The model's base is 12pt in the default face and colour of a fresh section list, which is what
// the test expects a parsed page to start with.
TWordFont BaseFont() {
  const TSectionList defaults(nullptr);
  return {defaults.FontName, 12, false, false, false, defaults.FontColor};
}

plat::TColor DefaultLinkColor() { return TSectionList(nullptr).LinkColor; }

// Random mis-nested markup and the font the model gives each word.
struct TSoup {
  std::string Html;
  std::vector<std::pair<std::string, TWordFont>> Words;
};

TSoup MakeSoup(std::mt19937& rng, int Length) {
  TFontModel model(BaseFont(), DefaultLinkColor());
  TSoup soup;
  // Modulo gives a number from 0 to n-1.
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  static const char* const kFaces[] = {"Arial", "Courier New", "Verdana"};
  static const struct {
    const char* Written;
    plat::TColor Value;
  } kColors[] = {{"red", 0x0000FF}, {"#00ff00", 0x00FF00}, {"navy", 0x800000}};
  for (int n = 0; n < Length; ++n) {
    // There are sixteen outcomes. Cases 0 to 3 write a word, so about a quarter of the steps are
    // words; every other case writes one tag and tells the model about it.
    switch (pick(16)) {
      case 0: case 1: case 2: case 3: {
        const std::string word = "w" + std::to_string(soup.Words.size());
        // Spaces on both sides keep each word whole for FontOf's boundary check, and the numbered
        // names keep each word unique.
        soup.Html += " " + word + " ";
        // Each word is recorded with the model's font at the moment it is written.
        soup.Words.emplace_back(word, model.WordFont());
        break;
      }
      case 4: {
        std::string tag = "<font";
        std::optional<int> size;
        std::optional<plat::TColor> color;
        std::optional<std::string> face;
        if (pick(2)) size = 1 + pick(7), tag += " size=" + std::to_string(*size);
        if (pick(2)) {
          const auto& c = kColors[pick(3)];
          // The expected colour is the listed value with clPaletteRelative added, the form in
          // which FontOf must read it back.
          color = c.Value | plat::clPaletteRelative;
          tag += std::string(" color=") + c.Written;
        }
        if (pick(3) == 0) face = kFaces[pick(3)], tag += " face=\"" + *face + "\"";
        soup.Html += tag + ">";
        model.FontTag(size, color, face);
        break;
      }
      case 5: soup.Html += "</font>"; model.End(TKind::Font); break;
      case 6: {
        const bool big = pick(2) == 0;
        soup.Html += big ? "<big>" : "<small>";
        model.BigSmall(big);
        break;
      }
      case 7:
        if (pick(2)) soup.Html += "</big>", model.End(TKind::Big);
        else soup.Html += "</small>", model.End(TKind::Small);
        break;
      // Each link gets its own href from the step number.
      case 8: soup.Html += "<a href=\"x" + std::to_string(n) + ".htm\">"; model.LinkStart(); break;
      case 9: soup.Html += "</a>"; model.LinkEnd(); break;
      case 10: {
        const int level = 1 + pick(6);
        soup.Html += "<h" + std::to_string(level) + ">";
        model.HeadingStart(level);
        break;
      }
      // The end tag's level is random, yet the model ends the latest heading of any level, so
      // </h2> can close an <h5>.
      case 11: soup.Html += "</h" + std::to_string(1 + pick(6)) + ">"; model.End(TKind::Heading); break;
      // <b> and <i> only set flags in the model, so repeated start tags do not nest.
      case 12: soup.Html += "<b>"; model.SetBold(true); break;
      case 13: soup.Html += "</b>"; model.SetBold(false); break;
      case 14: soup.Html += "<i>"; model.SetItalic(true); break;
      default: soup.Html += "</i>"; model.SetItalic(false); break;
    }
  }
  return soup;
}

TEST(FontNesting, EveryWordOfRandomTagSoupHasTheModelsFont) {
  // A fixed seed makes every round repeatable, and the page lengths run from 20 to 119 steps.
  std::mt19937 rng(4711);
  for (int round = 0; round < 600; ++round) {
    const TSoup soup = MakeSoup(rng, 20 + round % 100);
    const TParsedPage page(soup.Html);
    for (const auto& [word, expected] : soup.Words) {
      const std::optional<TWordFont> got = page.FontOf(word);
      // ASSERT stops at the first failing word and prints the whole page, so the failing case can
      // be read off directly.
      ASSERT_TRUE(got.has_value()) << word << " is missing from\n" << soup.Html;
      ASSERT_EQ(expected, *got) << "word " << word << " in round " << round << " of\n" << soup.Html;
    }
  }
}

// Pages as they are written, with the font each word must keep.
struct TNestingCase {
  const char* Html;
  const char* Word;
  int32_t Points;
  const char* Face;  // nullptr: the page's own font
  bool Bold;
};

class FontNestingCase : public testing::TestWithParam<TNestingCase> {};

// Only face, points and bold are checked; colour and underline are not compared here.
TEST_P(FontNestingCase, WordKeepsItsFont) {
  const TNestingCase& c = GetParam();
  const TParsedPage page(c.Html);
  const std::optional<TWordFont> got = page.FontOf(c.Word);
  ASSERT_TRUE(got.has_value()) << c.Word;
  EXPECT_EQ(c.Face ? std::string(c.Face) : BaseFont().Name, got->Name) << c.Html;
  EXPECT_EQ(c.Points, got->Points) << c.Html;
  EXPECT_EQ(c.Bold, got->Bold) << c.Html;
}

// In the first page, </a> closes the link and the red FONT opened inside it. The next </font>
// matches that red FONT, finds it closed and does nothing, so afterlink keeps Arial at the 10pt of
// size=2. In the SMALL page, </h3> closes the inner SMALL, the first </small> does nothing and the
// second closes the outer one. So stillten and tenagain stay at 10pt and twelve returns to 12pt.
INSTANTIATE_TEST_SUITE_P(
    Pages, FontNestingCase,
    testing::Values(
        // A link closed around a FONT that is closed after it.
        TNestingCase{"<font face=Arial size=2>menu <a href=x><font color=red>red link</a></font> afterlink "
                     "<h3>heading</h3> body</font>",
                     "afterlink", 10, "Arial", false},
        TNestingCase{"<font face=Arial size=2>menu <a href=x><font color=red>red link</a></font> afterlink "
                     "<h3>heading</h3> body</font>",
                     "heading", 15, "Arial", true},
        TNestingCase{"<font face=Arial size=2><h2><font color=red>title</h2></font> afterheading</font>",
                     "afterheading", 10, "Arial", false},
        TNestingCase{"<small>ten <h3>head <small>x</h3> stillten</small> tenagain</small> twelve", "stillten",
                     10, nullptr, false},
        TNestingCase{"<small>ten <h3>head <small>x</h3> stillten</small> tenagain</small> twelve", "tenagain",
                     10, nullptr, false},
        TNestingCase{"<small>ten <h3>head <small>x</h3> stillten</small> tenagain</small> twelve", "twelve", 12,
                     nullptr, false}));

}  // namespace
}  // namespace hv::test
