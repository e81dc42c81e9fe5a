// A page with one form of many text fields and a SELECT of as many options,
// in a screen-sized view: loading it (parse, controls, layout; the previous
// page's controls freed), and scrolling from its top to its bottom in 50
// steps, each painted. A step costs what the screen shows, so 10 000 fields
// scroll at most twice as slowly per step as 1 000 do; loading grows in
// proportion to the page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RatioReporter.h"
#include "ViewScreen.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "platform/sys/Paths.h"

namespace {

namespace fs = std::filesystem;

using bench::kScreenHeight;
using bench::kScreenWidth;
using bench::TScreen;
constexpr int kScrollSteps = 50;

fs::path Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("bench_html_forms_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The page with Fields text inputs, one per paragraph, and a SELECT of as
// many options after them; its Windows path.
std::string FormPage(int Fields) {
  const fs::path file = Folder() / ("form" + std::to_string(Fields) + ".htm");
  if (!fs::exists(file)) {
    std::string html = "<FORM ACTION=suche.htm>";
    for (int i = 0; i < Fields; ++i) html += "<P>Feld " + std::to_string(i) + " <INPUT NAME=f" + std::to_string(i) + ">\n";
    html += "<P><SELECT NAME=auswahl>";
    for (int i = 0; i < Fields; ++i) html += "<OPTION VALUE=" + std::to_string(i) + ">Eintrag " + std::to_string(i) + "\n";
    html += "</SELECT></FORM>";
    std::ofstream(file, std::ios::binary) << html;
  }
  return plat::WindowsPath(file.string()).path;
}

void LoadForm(benchmark::State& state, int Fields) {
  const std::string page = FormPage(Fields);
  TScreen screen;
  for (auto _ : state) {
    screen.view->LoadHtmlFile(page);
    screen.form->PaintNow();
    benchmark::DoNotOptimize(screen.view->DocHeight());
  }
  state.counters["controls"] = static_cast<double>(screen.view->Document().AllFormControls.size());
}

// One iteration scrolls the whole page in 50 painted steps; the time per
// step is the iteration's time over 50.
void ScrollForm(benchmark::State& state, int Fields) {
  const std::string page = FormPage(Fields);
  TScreen screen;
  screen.view->LoadHtmlFile(page);
  screen.form->PaintNow();
  const int64_t range = std::max(1, screen.view->DocHeight() - kScreenHeight);
  for (auto _ : state) {
    for (int step = 0; step <= kScrollSteps; ++step) {
      screen.view->SetVScrollPosition(static_cast<int32_t>(range * step / kScrollSteps));
      screen.form->PaintNow();
    }
    state.PauseTiming();
    screen.view->SetVScrollPosition(0);
    screen.form->PaintNow();
    state.ResumeTiming();
  }
  state.counters["s_per_step"] = benchmark::Counter(
      double(state.iterations()) * kScrollSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadForm1000(benchmark::State& s) { LoadForm(s, 1000); }
void BM_LoadForm10000(benchmark::State& s) { LoadForm(s, 10000); }
void BM_LoadForm100000(benchmark::State& s) { LoadForm(s, 100000); }
void BM_ScrollForm1000(benchmark::State& s) { ScrollForm(s, 1000); }
void BM_ScrollForm10000(benchmark::State& s) { ScrollForm(s, 10000); }
BENCHMARK(BM_LoadForm1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadForm10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadForm100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ScrollForm1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollForm10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::StartHeadless();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"BM_ScrollForm10000", "BM_ScrollForm1000", "scroll step, 10 000 over 1 000 fields", 2.0},
      {"BM_LoadForm100000", "BM_LoadForm10000", "load, 100 000 over 10 000 fields (linear: 10)", 15.0},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
