// The widths a section takes from its measured words agree with the plain
// sum of its characters' advances in their runs' fonts: stretches of text
// with or without their trailing blanks, the characters that fit a width,
// the narrowest and widest width, and every laid-out line's heights, width
// and break, on generated sections of many runs and fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "TextFixture.h"

namespace hv::texttest {
namespace {

// The numbers 0..N-1 from a generator of fixed seed.
class TRandom {
 public:
  explicit TRandom(uint32_t Seed) : engine_(Seed) {}
  uint32_t Below(uint32_t N) { return uint32_t(engine_() % N); }

 private:
  std::mt19937 engine_;
};

// The reference: every character's advance in the font of the run that holds it.
class TReference {
 public:
  explicit TReference(const TSection& S) : s_(S) {}
  const TFontObj& RunOf(int32_t P) const {
    int r = 0;
    while (r + 1 < s_.FontRuns.Count() && s_.FontRuns.Items(r + 1)->StartIndex <= P) ++r;
    return *s_.FontRuns.Items(r);
  }
  int64_t Width(int32_t Start, int32_t Count) const {
    int64_t w = 0;
    for (int32_t p = Start; p < Start + Count; ++p) w += RunOf(p).Widths().Of(s_.Text()[p]);
    return w;
  }
  int32_t WithoutTrailingBlanks(int32_t Start, int32_t Count) const {
    while (Count > 1 && s_.Text()[Start + Count - 1] == ' ') --Count;
    return Count;
  }
  int32_t Fit(int32_t Width, int32_t Start, int32_t Count) const {
    int64_t w = 0;
    int32_t n = 0;
    for (; n < Count; ++n) {
      w += RunOf(Start + n).Widths().Of(s_.Text()[Start + n]);
      if (w > Width) break;
    }
    return n;
  }
  int64_t WidestWord() const {
    int64_t widest = 0;
    for (int32_t p = 0; p < s_.TextLength;) {
      while (p < s_.TextLength && s_.Text()[p] == ' ') ++p;
      const int32_t start = p;
      while (p < s_.TextLength && s_.Text()[p] != ' ') ++p;
      widest = std::max(widest, Width(start, p - start));
    }
    return widest;
  }

 private:
  const TSection& s_;
};

using MeasuredWords = TextFixture;

// Words of one to twelve letters, single blanks between them, a new font
// run (another size or style) now and then, at a word's start, inside a
// word or right after a blank.
std::unique_ptr<TSection> GeneratedSection(TSectionList& Doc, const TMyFont& Base, TRandom& R) {
  auto s = std::make_unique<TSection>(0, Base, nullptr, taRightAlign);
  s->Document = &Doc;
  for (int w = 0, words = 1 + int(R.Below(60)); w < words; ++w) {
    std::string word;
    for (int i = 0, n = 1 + int(R.Below(12)); i < n; ++i) word += char('a' + R.Below(26));
    if (R.Below(4) == 0) {
      TMyFont font;
      font.Assign(&Base);
      font.SetName(R.Below(2) ? "Times New Roman" : "Courier New");
      font.SetSize(8 + int32_t(R.Below(20)));
      font.SetStyle(R.Below(3) == 0 ? plat::fsBold : 0);
      const size_t cut = R.Below(uint32_t(word.size()) + 1);
      s->AppendText(word.substr(0, cut));
      s->StartFontRun(Doc, font);
      s->AppendText(word.substr(cut));
    } else {
      s->AppendText(word);
    }
    s->AppendText(" ");
  }
  return s;
}

TEST_F(MeasuredWords, WidthsFitsAndLinesAgreeWithTheCharacters) {
  TRandom r(2026);
  for (int n = 0; n < 40; ++n) {
    SCOPED_TRACE(testing::Message() << "section " << n);
    auto s = GeneratedSection(Doc, Font, r);
    const TReference ref(*s);
    const int32_t length = s->TextLength;
    for (int q = 0; q < 30; ++q) {
      const int32_t start = int32_t(r.Below(uint32_t(length)));
      const int32_t count = int32_t(r.Below(uint32_t(length - start) + 1));
      const bool drop = r.Below(2) == 0;
      const int32_t kept = drop ? ref.WithoutTrailingBlanks(start, count) : count;
      ASSERT_EQ(s->GetRunWidth(Canvas(), start, count, drop), ref.Width(start, kept))
          << start << "+" << count << (drop ? " without trailing blanks" : "");
      const int32_t width = int32_t(r.Below(uint32_t(ref.Width(start, count)) + 20));
      ASSERT_EQ(s->CharsThatFit(Canvas(), width, start, count), ref.Fit(width, start, count))
          << start << "+" << count << " in " << width;
    }
    int32_t min = 0, max = 0;
    s->GetMinMaxWidth(Canvas(), min, max);
    EXPECT_EQ(min, ref.WidestWord());
    EXPECT_EQ(max, ref.Width(0, length));
    // A run whose font changes afterwards is measured again, and so are the section's widths.
    TMyFont& first = s->FontRuns.Items(0)->RunFont();
    first.SetSize(first.Size() + 7);
    s->GetMinMaxWidth(Canvas(), min, max);
    EXPECT_EQ(min, ref.WidestWord()) << "after a font change";
    EXPECT_EQ(max, ref.Width(0, length)) << "after a font change";

    for (int32_t room : {40, 150, 333, 900}) {
      SCOPED_TRACE(testing::Message() << "room " << room);
      Lay(*s, room);
      ASSERT_GT(s->Lines.Count(), 0);
      for (int i = 0; i < s->Lines.Count(); ++i) {
        const LineRec& line = *s->Lines.Items(i);
        int32_t height = 0, descent = 0;
        for (int32_t p = line.FirstChar; p < line.EndChar(); ++p) {
          height = std::max(height, ref.RunOf(p).LineHeight);
          descent = std::max(descent, ref.RunOf(p).DescentPixels);
        }
        EXPECT_EQ(line.TextHeight, height) << "line " << i;
        EXPECT_EQ(line.MaxDescent, descent) << "line " << i;
        // Right-aligned, a line that fits ends one pixel inside the room.
        const int64_t width = ref.Width(line.FirstChar, ref.WithoutTrailingBlanks(line.FirstChar, line.CharCount));
        EXPECT_EQ(line.IndentX, std::max<int64_t>(0, room - width - 1)) << "line " << i;
        // Greedy breaks: a line of more than one word fits, and the next
        // word would not have, together with the blank after it.
        const std::string text(s->Text() + line.FirstChar, size_t(line.CharCount));
        const size_t blank = text.find(' ');
        if (blank != std::string::npos && text.find_first_not_of(' ', blank) != std::string::npos) {
          EXPECT_LE(width, room) << "line " << i << " \"" << text << "\"";
        }
        if (i + 1 < s->Lines.Count()) {
          int32_t next = line.EndChar();
          while (next < length && s->Text()[next] != ' ') ++next;
          if (next < length) ++next;
          EXPECT_GT(ref.Width(line.FirstChar, next - line.FirstChar), room) << "line " << i << " \"" << text << "\"";
        }
      }
    }
  }
}

}  // namespace
}  // namespace hv::texttest
