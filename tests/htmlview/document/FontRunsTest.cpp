// Document fonts and the run list of a text section: scaling by the base
// size, resets from the document's defaults, measuring on every change and
// the lookups by character index.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "htmlview/document/FontRuns.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/TextFit.h"
#include "platform/gfx/Text.h"

namespace hv {
namespace {

// Makes a font whose nominal points equal its set size, so a test starts with the two agreeing.
// Fixed marks it as fixed pitch, which later picks the document's fixed face.
std::unique_ptr<TMyFont> Font(int points, bool fixed = false) {
  auto f = std::make_unique<TMyFont>();
  f->SetName("Times New Roman");
  f->SetSize(points);
  f->NominalPoints = points;
  f->IsFixedPitch = fixed;
  return f;
}

// SetNominalSize scales the nominal points by the document's FontSize over 12. For example, base
// 10 and nominal 8 give 8 * 10 / 12 = 6.67, which rounds to 7, and base 18 with nominal 12 gives
// 18. The result is expected to stay between 1 and 2000, even for zero, negative or extreme
// inputs.
TEST(MyFont, NominalSizeScaledByBaseSize) {
  struct {
    int32_t Base, Nominal, Expected;
  } cases[] = {
      {12, 12, 12}, {18, 12, 18}, {10, 8, 7},  // 80 / 12 = 6.67 rounds to 7
      {12, 0, 1},                              // never below one point
      {2147483647, 2147483647, 2000},          // document values far out of range
      {12, -5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Base << " " << c.Nominal);
    // Each case gets a fresh document, so one case's FontSize cannot carry over into the next.
    TSectionList doc(nullptr);
    doc.FontSize = c.Base;
    TMyFont f;
    f.SetNominalSize(doc, c.Nominal);
    EXPECT_EQ(f.Size(), c.Expected);
  }
}

// Both ways of copying from a TMyFont must bring the nominal points and pitch kind along with
// name, size, style and colour. They must also fire OnChange only once for the whole copy, not
// once per attribute.
TEST(MyFont, AssignCopiesNominalSizeAndPitchKind) {
  auto a = Font(14, true);
  a->SetStyle(plat::fsBold);
  a->SetColor(plat::clNavy);
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "AssignFont" : "Assign");
    TMyFont c;
    int changes = 0;
    // The counter is attached just before the copy, so it counts only the changes the copy makes.
    c.OnChange = [&](plat::TObject*) { ++changes; };
    if (direct) c.AssignFont(*a);
    else c.Assign(a.get());
    EXPECT_EQ(c.NominalPoints, 14);
    EXPECT_TRUE(c.IsFixedPitch);
    EXPECT_EQ(c.Name(), "Times New Roman");
    EXPECT_EQ(c.Size(), 14);
    EXPECT_EQ(c.Style(), plat::fsBold);
    EXPECT_EQ(c.Color(), plat::clNavy);
    EXPECT_EQ(changes, 1);
  }
  // Assigning a plain TFont later takes its size, but keeps the nominal points from the earlier
  // TMyFont assignment.
  TMyFont b;
  b.Assign(a.get());
  plat::TFont plain;
  plain.SetSize(20);
  b.Assign(&plain);
  EXPECT_EQ(b.NominalPoints, 14) << "a plain font has no nominal size to give";
  EXPECT_EQ(b.Size(), 20);
}

// ResetRunFont takes the face and colour from the document's defaults. A fixed-pitch run gets the
// fixed face, and a linked run gets the link colour, marked palette-relative. The size becomes 18
// rather than the font's own 12, and the run's style survives.
TEST(FontObj, ResetFollowsDefaultsAndKeepsStyle) {
  TSectionList doc(nullptr);
  doc.SetDefaults("Arial", "Courier New", 18, plat::clMaroon, plat::clGreen, plat::clWhite);
  struct {
    bool Fixed, Link;
    std::string Face;
    plat::TColor Color;
  } cases[] = {
      {false, false, "Arial", plat::clMaroon | plat::clPaletteRelative},
      {true, false, "Courier New", plat::clMaroon | plat::clPaletteRelative},
      {false, true, "Arial", plat::clGreen | plat::clPaletteRelative},
  };
  for (const auto& c : cases) {
    auto f = Font(12, c.Fixed);
    // The face and colour are set to values the reset must replace, and the style to one it must
    // keep.
    f->SetName("Some Face");
    f->SetColor(plat::clRed);
    f->SetStyle(plat::fsItalic | plat::fsUnderline);
    TFontObj run(std::move(f), 0);
    if (c.Link) run.Link.SetLink("a.htm", std::nullopt);
    run.ResetRunFont(doc);
    EXPECT_EQ(run.RunFont().Name(), c.Face);
    EXPECT_EQ(run.RunFont().Color(), c.Color);
    EXPECT_EQ(run.RunFont().Size(), 18);
    EXPECT_EQ(run.RunFont().Style(), plat::fsItalic | plat::fsUnderline);
  }
}

// Metrics are remembered per distinct font: runs whose fonts differ in one
// attribute, many fonts in turn and the first ones again, each still get the
// heights and character widths the device reports for their own font.
// Every character alone and a mixed text measure on the device as the run's
// width table has them.
void ExpectDeviceWidths(TFontObj& Run) {
  // Selects the run's font into the screen DC and compares the run's width table with the device
  // for each of the 256 character values, then for a mixed string. It puts back the old object and
  // releases the DC at the end.
  plat::HDC dc = plat::GetScreenDC();
  plat::HGDIOBJ old = plat::SelectObject(dc, Run.RunFont().Handle());
  auto deviceWidth = [dc](std::string_view text) {
    plat::TSize size;
    plat::GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
    return size.cx;
  };
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    // ASSERT stops at the first wrong width, so one bad table gives one failure instead of
    // hundreds.
    ASSERT_EQ(Run.Widths().Of(ch), deviceWidth(std::string_view(&ch, 1))) << "character " << c;
  }
  // Bytes above 127 and a tab are included, so MeasureText must match the device beyond plain
  // ASCII letters as well.
  const std::string text = "Wide words, narrow ones: iiiWWW \xC4\xD6\xDC\xDF \x80\xFF\t";
  EXPECT_EQ(MeasureText(Run.Widths(), text.data(), int32_t(text.size())), deviceWidth(text));
  plat::SelectObject(dc, old);
  plat::ReleaseScreenDC(dc);
}

TEST(FontObj, RunsOfDifferentFontsKeepTheirOwnMetrics) {
  // tmHeight plus tmExternalLeading is the value each run's LineHeight must equal.
  auto deviceHeight = [](plat::TFont& f) {
    plat::HDC dc = plat::GetScreenDC();
    plat::HGDIOBJ old = plat::SelectObject(dc, f.Handle());
    plat::TTextMetric tm;
    plat::GetTextMetrics(dc, &tm);
    plat::SelectObject(dc, old);
    plat::ReleaseScreenDC(dc);
    return tm.tmHeight + tm.tmExternalLeading;
  };
  struct {
    const char* Face;
    int Points;
    plat::TFontStyles Style;
  } cases[] = {
      {"Times New Roman", 12, 0}, {"Courier New", 12, 0},    {"Times New Roman", 13, 0},
      {"Arial", 12, 0},           {"Times New Roman", 12, plat::fsBold},
  };
  // Two rounds of 40 size steps over the 5 cases make 400 runs. The second round meets again every
  // font of the first, so remembered metrics must still belong to the right font after 200 others.
  std::vector<std::pair<int, int>> order;  // case, extra points
  for (int round = 0; round < 2; ++round)
    for (int extra = 0; extra < 40; ++extra)
      for (int i = 0; i < int(std::size(cases)); ++i) order.push_back({i, extra});
  for (const auto& [i, extra] : order) {
    SCOPED_TRACE(testing::Message() << cases[i].Face << " " << cases[i].Points + extra);
    auto f = Font(cases[i].Points + extra);
    f->SetName(cases[i].Face);
    f->SetStyle(cases[i].Style);
    TFontObj run(std::move(f), 0);
    EXPECT_EQ(run.LineHeight, deviceHeight(run.RunFont()));
    // The full width check runs only at extra 0, 13, 26 and 39, which makes 40 checks instead of
    // 400.
    if (extra % 13 == 0) ExpectDeviceWidths(run);
  }
}

// Changing the run's font directly, with no remeasure call, must still update the cached heights.
// The run therefore has to react to the font's own change.
TEST(FontObj, EveryFontChangeMeasuresAgain) {
  TFontObj run(Font(10), 0);
  const int32_t small = run.LineHeight;
  ASSERT_GT(small, 0);
  EXPECT_GE(run.LineHeight, run.CellHeight);
  EXPECT_GT(run.DescentPixels, 0);

  run.RunFont().SetSize(30);  // no explicit call
  // A 30-point font is expected to be more than twice as tall as the 10-point one.
  EXPECT_GT(run.LineHeight, small * 2);

  // The cached heights are those the device reports for the font.
  plat::HDC dc = plat::GetScreenDC();
  plat::HGDIOBJ old = plat::SelectObject(dc, run.RunFont().Handle());
  plat::TTextMetric tm;
  plat::GetTextMetrics(dc, &tm);
  plat::SelectObject(dc, old);
  plat::ReleaseScreenDC(dc);
  EXPECT_EQ(run.CellHeight, tm.tmHeight);
  EXPECT_EQ(run.LineHeight, tm.tmHeight + tm.tmExternalLeading);
  int32_t descent = 0;
  // LineHeightAndDescent returns the same LineHeight and passes tmDescent out through its
  // parameter.
  EXPECT_EQ(run.LineHeightAndDescent(descent), run.LineHeight);
  EXPECT_EQ(descent, tm.tmDescent);
  EXPECT_EQ(run.OverhangOf(), tm.tmOverhang);
}

// Runs starting at 0, 5 and 9 of a 15-character text.
class RunLookups : public ::testing::Test {
 protected:
  // Runs start at 0, 5 and 9 with sizes 8, 13 and 17, so each run has a font of its own to compare
  // against.
  void SetUp() override {
    for (int start : {0, 5, 9}) runs.Emplace<TFontObj>(Font(8 + start), start);
  }
  TFontList runs;
};

// ToNext counts the characters to the next run's start, or to the text length of 15 in the last
// run. Position 3 gives 5 - 3 = 2. Position 20, past the end, gives 15 - 20 = -5, so the count is
// not held at zero.
TEST_F(RunLookups, RunHoldingEachCharacter) {
  struct {
    int32_t P;
    int Index;
    int32_t ToNext;
  } cases[] = {
      {0, 0, 5}, {3, 0, 2}, {4, 0, 1}, {5, 1, 4}, {8, 1, 1}, {9, 2, 6}, {14, 2, 1}, {20, 2, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.P);
    int index = -1;
    EXPECT_EQ(runs.RunAt(c.P, index), runs.Items(c.Index));
    EXPECT_EQ(index, c.Index);
    int32_t overhang = -1;
    // RunFontAt must also report that run's own OverhangPixels.
    EXPECT_EQ(runs.RunFontAt(c.P, overhang), &runs.Items(c.Index)->RunFont());
    EXPECT_EQ(overhang, runs.Items(c.Index)->OverhangPixels);
    EXPECT_EQ(runs.CharsToNextRun(c.P, 15), c.ToNext);
  }
}

// One run starting at 0 holds every position, even 99. CharsToNextRun is then the length minus the
// position, for example 40 - 7 = 33.
TEST(FontList, OneRunAndNoRun) {
  TFontList one;
  one.Emplace<TFontObj>(Font(12), 0);
  for (int32_t p : {0, 7, 99}) {
    int index = -1;
    EXPECT_EQ(one.RunAt(p, index), one.Items(0));
    EXPECT_EQ(one.CharsToNextRun(p, 40), 40 - p);
  }
  TFontList none;
  // The out-parameters start at 5, so the test sees that an empty list overwrites them, with -1
  // and 0.
  int index = 5;
  int32_t overhang = 5;
  EXPECT_EQ(none.RunAt(3, index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(none.RunFontAt(3, overhang), nullptr);
  EXPECT_EQ(overhang, 0);
  // Even with no runs, CharsToNextRun is the length minus the position: 10 - 3 = 7.
  EXPECT_EQ(none.CharsToNextRun(3, 10), 7);
}

// ResetRunFonts must reset each run. The link colour is changed after SetDefaults, so the linked
// run must take the value current at reset time.
TEST(FontList, ResetRunFontsReachesEveryRun) {
  TSectionList doc(nullptr);
  doc.SetDefaults("Arial", "Courier New", 12, plat::clBlack, plat::clBlue, plat::clWhite);
  TFontList runs;
  for (int start : {0, 4, 8}) runs.Emplace<TFontObj>(Font(12), start);
  runs.Items(1)->Link.SetLink("x.htm", "main");
  doc.LinkColor = plat::clFuchsia;  // the viewer's link colour changed
  runs.ResetRunFonts(doc);
  EXPECT_EQ(runs.Items(0)->RunFont().Color(), plat::clBlack | plat::clPaletteRelative);
  EXPECT_EQ(runs.Items(1)->RunFont().Color(), plat::clFuchsia | plat::clPaletteRelative);
  EXPECT_EQ(runs.Items(2)->RunFont().Name(), "Arial");
}

}  // namespace
}  // namespace hv
