// Text flowing around floating pictures: over generated documents of words,
// inline and floating pictures in flows of many widths, no word or inline
// picture overlaps a float, no two floats overlap, and everything stays
// within the width the layout reports; plus the cases that showed faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TextFixture.h"
#include "htmlview/document/Cell.h"
#include "htmlview/document/text/PreFormated.h"

namespace hv::texttest {
namespace {

struct TBox {
  int64_t Left, Top, Right, Bottom;  // right and bottom exclusive
  std::string What;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Meets(const TBox& B) const {
    return !Empty() && !B.Empty() && Left < B.Right && B.Left < Right && Top < B.Bottom && B.Top < Bottom;
  }
};

std::ostream& operator<<(std::ostream& S, const TBox& B) {
  return S << B.What << " [" << B.Left << "," << B.Right << ")x[" << B.Top << "," << B.Bottom << ")";
}

class FloatFlow : public TextFixture {
 protected:
  // A paragraph built piece by piece.
  struct TPiece {
    std::string Text;          // appended as text when no picture is given
    int32_t W = 0, H = 0;      // a picture of this box
    TImageAlign Align = iaBottom;
    int32_t Side = 5;
  };
  using TParagraph = std::vector<TPiece>;

  static TPiece Words(std::string Text) { return TPiece{std::move(Text)}; }
  static TPiece Picture(int32_t W, int32_t H, TImageAlign Align, int32_t Side = 5) {
    return TPiece{"", W, H, Align, Side};
  }

  // Lays the paragraphs out in one cell of the given width; returns the
  // width the layout asks for.
  int32_t LayOut(const std::vector<TParagraph>& Paragraphs, int32_t Width) {
    cell_ = std::make_unique<TCell>(&Doc);
    sections_.clear();
    for (const TParagraph& p : Paragraphs) {
      auto s = std::make_unique<TSection>(0, Font, nullptr, taLeftAlign);
      s->Document = &Doc;
      for (const TPiece& piece : p) {
        if (piece.W > 0 || piece.H > 0)
          s->InsertImage(std::make_unique<TBoxImage>(piece.W, piece.H, piece.Align, piece.Side));
        else
          s->AppendText(piece.Text);
      }
      s->EnsureNotEmpty();
      sections_.push_back(s.get());
      cell_->AddSection(std::move(s));
    }
    int32_t maxWidth = 0, index = 0;
    cell_->Layout(Canvas(), 0, Width, maxWidth, index);
    return maxWidth;
  }

  // The boxes of the words and inline pictures on the lines, and those of the floats.
  void Boxes(std::vector<TBox>& Words, std::vector<TBox>& Floats) {
    for (size_t n = 0; n < sections_.size(); ++n) {
      TSection& s = *sections_[n];
      const char* t = s.Text();
      for (int i = 0; i < s.Images.Count(); ++i) {
        const TImageObj& image = *s.Images.Items(i);
        if (!image.Floats()) continue;
        std::ostringstream what;
        what << "float " << i << " of paragraph " << n;
        Floats.push_back({image.FloatLeft, image.FloatTop, int64_t(image.FloatLeft) + image.BoxWidth,
                          int64_t(image.FloatTop) + image.BoxHeight, what.str()});
      }
      for (int l = 0; l < s.Lines.Count(); ++l) {
        const LineRec& line = *s.Lines.Items(l);
        const int64_t top = int64_t(s.TopY) + line.LineTop, bottom = top + line.BandHeight();
        auto xAt = [&](int32_t P) {
          return int64_t(line.IndentX) + s.GetRunWidth(Canvas(), line.FirstChar, P - line.FirstChar, false);
        };
        int32_t p = line.FirstChar;
        while (p < line.EndChar()) {
          const TImageObj* image = s.Images.ImageAt(p);
          if (t[p] == ' ' || (image && image->Floats())) {
            ++p;
            continue;
          }
          int32_t e = p + 1;
          if (!image)
            while (e < line.EndChar() && t[e] != ' ' && t[e] != kImageChar) ++e;
          std::ostringstream what;
          what << "paragraph " << n << " line " << l << " \"" << std::string(t + p, size_t(e - p)) << "\"";
          Words.push_back({xAt(p), top, xAt(e), bottom, what.str()});
          p = e;
        }
      }
    }
  }

  // The first broken rule, empty when all hold.
  std::string Violation(int32_t Width, int32_t MaxWidth) {
    std::vector<TBox> words, floats;
    Boxes(words, floats);
    const int64_t docWidth = std::max(Width, MaxWidth);
    std::ostringstream out;
    for (const TBox& f : floats)
      for (const TBox& w : words)
        if (w.Meets(f)) {
          out << w << " overlaps " << f;
          return out.str();
        }
    for (size_t i = 0; i < floats.size(); ++i)
      for (size_t j = i + 1; j < floats.size(); ++j)
        if (floats[i].Meets(floats[j])) {
          out << floats[i] << " overlaps " << floats[j];
          return out.str();
        }
    for (const std::vector<TBox>* list : {&words, &floats})
      for (const TBox& b : *list)
        if (!b.Empty() && (b.Left < 0 || b.Right > docWidth)) {
          out << b << " lies outside the width " << docWidth;
          return out.str();
        }
    return {};
  }

  std::unique_ptr<TCell> cell_;
  std::vector<TSection*> sections_;
};

TEST_F(FloatFlow, NoWordOrFloatOverlapsAFloatInGeneratedDocuments) {
  std::mt19937 random(20261217);
  auto pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random); };
  for (int doc = 0; doc < 300; ++doc) {
    const int32_t width = pick(30, 600);
    std::vector<TParagraph> paragraphs(size_t(pick(1, 6)));
    for (TParagraph& p : paragraphs) {
      const int pieces = pick(1, 40);
      for (int k = 0; k < pieces; ++k) {
        const int kind = pick(0, 99);
        if (kind < 14) {
          // Some wider than the flow, some taller than several lines.
          const int32_t w = pick(0, 9) == 0 ? pick(width, width + 100) : pick(4, std::max(5, width / 2));
          const int32_t h = pick(0, 4) == 0 ? pick(60, 160) : pick(5, 40);
          p.push_back(Picture(w, h, pick(0, 1) ? iaFloatLeft : iaFloatRight, pick(0, 10)));
        } else if (kind < 18) {
          p.push_back(Picture(pick(3, 60), pick(3, 50), iaBottom));
        } else {
          std::string word(size_t(pick(0, 12) == 0 ? pick(10, 40) : pick(1, 9)), 'a' + char(k % 26));
          p.push_back(Words(word + (pick(0, 5) ? " " : "")));
        }
      }
    }
    const int32_t maxWidth = LayOut(paragraphs, width);
    const std::string broken = Violation(width, maxWidth);
    ASSERT_TRUE(broken.empty()) << "document " << doc << " in a flow of " << width << ": " << broken;
  }
}

TEST_F(FloatFlow, CasesThatOverlapped) {
  const int32_t line = Canvas().TextHeight("x");
  struct TCase {
    const char* Name;
    int32_t Width;
    std::vector<TParagraph> Paragraphs;
  };
  const std::string many = "so it waits so it waits so it waits so it waits so it waits so it waits ";
  const TCase cases[] = {
      // The float after the first words must wait below the tall left
      // float, and then starts inside a later line's band.
      {"a float moved down starts inside a line",
       300,
       {{Picture(200, 3 * line + line / 2, iaFloatLeft, 0), Words("aa "),
         Picture(150, 40, iaFloatRight, 0), Words(many)}}},
      // The second paragraph's float fits at its top, above the first
      // paragraph's float that was moved down, and is taller than the gap.
      {"a later float covers an earlier one moved down",
       300,
       {{Picture(250, 200, iaFloatLeft, 0), Words("aa "), Picture(120, 30, iaFloatRight, 0), Words("bb")},
        {Picture(40, 250, iaFloatRight, 0), Words("cc dd")}}},
      // A word too wide for the gap beside a float goes below it.
      {"a wide word beside a float",
       200,
       {{Picture(150, 3 * line, iaFloatLeft, 0), Words("abcdefghijklmnop qr")}}},
      // A right float wider than the flow.
      {"a right float wider than the flow", 100, {{Words("aa "), Picture(160, 30, iaFloatRight), Words("bb cc")}}},
      {"a right float wider than the flow at the start", 100, {{Picture(160, 30, iaFloatRight), Words("bb cc")}}},
  };
  for (const TCase& c : cases) {
    const int32_t maxWidth = LayOut(c.Paragraphs, c.Width);
    EXPECT_EQ(Violation(c.Width, maxWidth), "") << c.Name;
  }
}

TEST_F(FloatFlow, AWordTooWideForTheGapMovesBelowTheFloat) {
  const int32_t line = Canvas().TextHeight("x");
  const int32_t floatHeight = 3 * line + 2;
  LayOut({{Picture(150, floatHeight, iaFloatLeft, 0), Words("abcdefghijklmnop qr")}}, 200);
  const TSection& s = *sections_[0];
  // The word's line starts below the float at the flow's left side; the
  // lines above it (if any) hold no text.
  const int last = s.Lines.Count() - 1;
  ASSERT_GE(last, 0);
  int found = -1;
  for (int i = 0; i <= last; ++i)
    if (std::string(s.Text() + s.Lines.Items(i)->FirstChar, size_t(s.Lines.Items(i)->CharCount)).find("abc") !=
        std::string::npos)
      found = i;
  ASSERT_GE(found, 0);
  const LineRec& l = *s.Lines.Items(found);
  EXPECT_EQ(l.LineTop, floatHeight);
  EXPECT_EQ(l.IndentX, 0);
}

TEST_F(FloatFlow, ARightFloatWiderThanTheFlowStartsAtTheLeftLimit) {
  struct {
    const char* Name;
    std::vector<TParagraph> Paragraphs;
    int32_t FloatLeft;
  } cases[] = {
      {"at the start", {{Picture(160, 30, iaFloatRight, 5), Words("bb cc")}}, 0},
      {"after words", {{Words("aa "), Picture(160, 30, iaFloatRight, 5), Words("bb cc")}}, 0},
      {"without side space", {{Picture(101, 30, iaFloatRight, 0), Words("bb")}}, 0},
      {"just fitting", {{Picture(95, 30, iaFloatRight, 5), Words("bb")}}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t maxWidth = LayOut(c.Paragraphs, 100);
    const TImageObj* image = nullptr;
    for (int i = 0; i < sections_[0]->Images.Count(); ++i)
      if (sections_[0]->Images.Items(i)->Floats()) image = sections_[0]->Images.Items(i);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->FloatLeft, c.FloatLeft);
    EXPECT_GE(maxWidth, image->FloatLeft + image->BoxWidth);
    EXPECT_EQ(Violation(100, maxWidth), "");
  }
}

TEST_F(FloatFlow, APreformattedLineBesideALeftFloatReportsItsWholeWidth) {
  struct {
    const char* Name;
    int32_t FloatWidth;  // 0: none
    std::string Text;
  } cases[] = {
      {"beside a float, wider than the flow", 200, std::string(60, 'p')},
      {"beside a float, narrower than the flow", 200, "ppp"},
      {"without a float", 0, std::string(60, 'p')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto s = Make<TPreFormated>(c.Text);
    Indents.Reset();
    Indents.SetEdges(0, 400);
    if (c.FloatWidth) Indents.AddFloat(0, c.FloatWidth, 100, fsFloatLeft);
    Indents.FlowWidth = 400;
    int32_t maxWidth = 0, index = 0;
    s->Layout(Canvas(), 10, Indents, maxWidth, index);
    ASSERT_EQ(s->Lines.Count(), 1);
    const LineRec& line = *s->Lines.Items(0);
    EXPECT_EQ(line.IndentX, c.FloatWidth);
    EXPECT_GE(maxWidth, line.IndentX + s->GetRunWidth(Canvas(), 0, s->TextLength, false));
  }
}

}  // namespace
}  // namespace hv::texttest
