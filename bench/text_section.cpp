// One paragraph of ordinary words, 100 KB and 1 MB long: its layout at width
// 600 (microseconds per KB; the larger may cost at most 1.2x per KB of the
// smaller) and the drawing of one 1024 x 768 screen in its middle (the larger
// at most 1.5x the smaller: only the visible lines are drawn). Beside them, a
// megabyte word without any blank: one line, laid out and drawn in time that
// follows the text and the screen, not their product.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "htmlview/document/IndentManager.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/Section.h"
#include "platform/gfx/Bitmap.h"

namespace {

using namespace hv;

// Returns exactly Bytes bytes of blank-separated words, picked by a fixed-seed generator so every
// run lays out the same text.
std::string Words(size_t Bytes) {
  static const char* const kWords[] = {"der",     "Spieler", "findet", "im",       "Labyrinth",
                                       "einen",   "Schl\xFCssel", "und", "\xF6" "ffnet", "damit",
                                       "die",     "Truhe",   "of",     "the",      "ancient",
                                       "kingdom", "where",   "a",      "treasure", "waits"};
  std::string text;
  // The loop stops once the size reaches Bytes, so it overshoots by at most the longest word and
  // its blank (10 bytes). That stays within the 16 reserved, so the string never reallocates.
  text.reserve(Bytes + 16);
  uint32_t seed = 12345;
  while (text.size() < Bytes) {
    // Unsigned arithmetic wraps modulo 2^32; the bits from 16 up pick one of the 20 words.
    seed = seed * 1103515245u + 12345u;
    text += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
    text += ' ';
  }
  // Cuts the overshoot, possibly mid-word, so the per-KB figures divide by the text's true length.
  text.resize(Bytes);
  return text;
}

// With Blanks false the text is Bytes copies of 'w': one word with no place to break a line.
struct Paragraph {
  explicit Paragraph(size_t Bytes, bool Blanks = true) {
    Screen.SetSize(1024, 768);
    Font.SetName("Times New Roman");
    Font.NominalPoints = 12;
    Font.SetSize(12);
    Section = std::make_unique<TSection>(0, Font, nullptr, taLeftAlign);
    Section->Document = &Doc;
    Section->AppendText(Blanks ? Words(Bytes) : std::string(Bytes, 'w'));
  }
  // Resets the indents on every call so each layout starts from the same 600-pixel flow; the
  // section's result is used as the height to scroll by.
  int32_t Layout() {
    Indents.Reset();
    Indents.SetEdges(0, 600);
    Indents.FlowWidth = 600;
    int32_t maxWidth = 0, index = 0;
    return Section->Layout(Screen.Canvas(), 0, Indents, maxWidth, index);
  }

  // Declared before Section, so Doc, which Section points to, is built before Section and
  // destroyed after it.
  TSectionList Doc{nullptr};
  plat::TBitmap Screen;
  TMyFont Font;
  IndentManager Indents;
  std::unique_ptr<TSection> Section;
};

void BM_Layout(benchmark::State& state) {
  Paragraph p(size_t(state.range(0)) * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(p.Layout());
  state.counters["lines"] = double(p.Section->Lines.Count());
  // The value is iterations times KB, and as an inverted rate it becomes seconds per KB, shown
  // with a micro prefix: 100 KB laid out in 5 ms gives 50 us/KB.
  state.counters["us/KB"] = benchmark::Counter(
      double(state.iterations()) * double(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.SetLabel(std::to_string(state.range(0)) + " KB");
}
// The arguments are sizes in KB.
BENCHMARK(BM_Layout)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DrawScreen(benchmark::State& state) {
  Paragraph p(size_t(state.range(0)) * 1024);
  const int32_t height = p.Layout();
  // Puts the top of the screen in the middle of the laid-out paragraph.
  p.Doc.ScrollTop = height / 2;
  p.Indents.SetEdges(10, 610);
  p.Indents.TextClipWidth = 600;
  const plat::TRect screen = plat::Rect(0, 0, 1024, 768);
  for (auto _ : state)
    benchmark::DoNotOptimize(p.Section->Draw(p.Screen.Canvas(), screen, p.Indents, 10, 0));
  state.SetLabel(std::to_string(state.range(0)) + " KB");
}
BENCHMARK(BM_DrawScreen)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_OneWord(benchmark::State& state) {
  Paragraph p(size_t(state.range(0)) * 1024, false);
  p.Indents.TextClipWidth = 600;
  const plat::TRect screen = plat::Rect(0, 0, 1024, 768);
  for (auto _ : state) {
    p.Layout();
    // Layout sets the edges back to 0 and 600, so the drawing edges must be set again after each
    // layout.
    p.Indents.SetEdges(10, 610);
    benchmark::DoNotOptimize(p.Section->Draw(p.Screen.Canvas(), screen, p.Indents, 10, 0));
  }
  state.SetLabel(std::to_string(state.range(0)) + " KB, layout and one screen");
}
BENCHMARK(BM_OneWord)->Arg(1024)->Unit(benchmark::kMillisecond);

// The two comparisons after the table.
class TextSectionReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Keeps each run's adjusted real time under its name, such as "BM_Layout/100", for Finalize.
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    // The base class finishes the table first, so the two ratios print below it.
    ConsoleReporter::Finalize();
    // A name that did not run reads as 0 and its ratio is skipped. For example, 5 ms at 100 KB and
    // 55 ms at 1024 KB give (55/1024)/(5/100) = 1.074.
    const double small = times_["BM_Layout/100"], large = times_["BM_Layout/1024"];
    if (small > 0 && large > 0)
      std::printf("layout per KB, 1 MB over 100 KB: %.3f (target <= 1.2)\n",
                  (large / 1024) / (small / 100));
    const double screenSmall = times_["BM_DrawScreen/100"], screenLarge = times_["BM_DrawScreen/1024"];
    if (screenSmall > 0 && screenLarge > 0)
      std::printf("screen drawn in the middle, 1 MB over 100 KB: %.3f (target <= 1.5)\n",
                  screenLarge / screenSmall);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TextSectionReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
