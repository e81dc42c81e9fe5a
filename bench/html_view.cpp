// The HTML view on a document of several MB, made of the HTML files under
// /usr/share/doc one after the other, and on a 100 KB part of it: loading
// (parse and layout), a new layout at another width, and the paint of one
// 1024 x 768 screen in the middle of the document. The screen costs the same
// whatever the length of the document; a layout costs no more than the
// parse; the loaded large document takes at most 20 bytes per byte of HTML.
// On 5 MB of the same pages, a new layout of a window narrowed to 600
// pixels or widened back to 1024 (most of it tables) costs at most 0.6 of
// the parse of that document, both timed in one run, interleaved.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DocCorpus.h"
#include "Interleaving.h"
#include "ParseFile.h"
#include "ProcStatus.h"
#include "RatioReporter.h"
#include "ViewScreen.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "platform/sys/Paths.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kLargeSize = 8u << 20;
constexpr size_t kSmallSize = 100u << 10;
constexpr size_t kDocsSize = 5u << 20;
constexpr int kNarrowWidth = 600;
using bench::kScreenHeight;
using bench::kScreenWidth;
using bench::TScreen;

struct TInputs {
  std::string large, small, docs;  // Windows paths of the documents
  size_t largeBytes = 0, smallBytes = 0, docsBytes = 0;
};

TInputs& Inputs() {
  static TInputs inputs = [] {
    TInputs in;
    const fs::path dir = fs::temp_directory_path() / ("bench_html_view_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string doc = bench::ConcatenatedDocs(kLargeSize);
    std::ofstream(dir / "large.htm", std::ios::binary) << doc;
    std::ofstream(dir / "small.htm", std::ios::binary) << doc.substr(0, kSmallSize);
    std::ofstream(dir / "docs.htm", std::ios::binary) << doc.substr(0, kDocsSize);
    in.largeBytes = doc.size();
    in.smallBytes = std::min(doc.size(), kSmallSize);
    in.docsBytes = std::min(doc.size(), kDocsSize);
    in.large = plat::WindowsPath((dir / "large.htm").string()).path;
    in.small = plat::WindowsPath((dir / "small.htm").string()).path;
    in.docs = plat::WindowsPath((dir / "docs.htm").string()).path;
    return in;
  }();
  return inputs;
}

const std::string& FileOf(bool Large) { return Large ? Inputs().large : Inputs().small; }
int64_t BytesOf(bool Large) { return static_cast<int64_t>(Large ? Inputs().largeBytes : Inputs().smallBytes); }

void Parse(benchmark::State& state, bool Large) {
  bench::ParseFile(state, FileOf(Large));
  state.SetBytesProcessed(state.iterations() * BytesOf(Large));
}

void Load(benchmark::State& state, bool Large) {
  TScreen screen;
  for (auto _ : state) {
    screen.view->LoadHtmlFile(FileOf(Large));
    benchmark::DoNotOptimize(screen.view->DocHeight());
  }
  state.SetBytesProcessed(state.iterations() * BytesOf(Large));
}

void Relayout(benchmark::State& state, bool Large) {
  TScreen screen;
  screen.view->LoadHtmlFile(FileOf(Large));
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    screen.view->SetBounds(0, 0, narrow ? kScreenWidth - 124 : kScreenWidth, kScreenHeight);
    benchmark::DoNotOptimize(screen.view->DocHeight());
  }
  state.counters["height"] = screen.view->DocHeight();
}

void BM_ParseDocs(benchmark::State& state) {
  bench::ParseFile(state, Inputs().docs);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Inputs().docsBytes));
}

// Each step lays the document out once: narrowed to 600 pixels, then back
// at 1024, and so on.
void BM_RelayoutDocs(benchmark::State& state) {
  TScreen screen;
  screen.view->LoadHtmlFile(Inputs().docs);
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    screen.view->SetBounds(0, 0, narrow ? kNarrowWidth : kScreenWidth, kScreenHeight);
    benchmark::DoNotOptimize(screen.view->DocHeight());
  }
  state.counters["height"] = screen.view->DocHeight();
}

void Screen(benchmark::State& state, bool Large) {
  TScreen screen;
  screen.view->LoadHtmlFile(FileOf(Large));
  screen.view->ScrollToY(screen.view->DocHeight() / 2);
  for (auto _ : state) {
    screen.view->Invalidate();
    screen.form->PaintNow();
  }
}

void BM_ParseLarge(benchmark::State& s) { Parse(s, true); }
void BM_LoadLarge(benchmark::State& s) { Load(s, true); }
void BM_RelayoutLarge(benchmark::State& s) { Relayout(s, true); }
void BM_ScreenLarge(benchmark::State& s) { Screen(s, true); }
void BM_ParseSmall(benchmark::State& s) { Parse(s, false); }
void BM_LoadSmall(benchmark::State& s) { Load(s, false); }
void BM_RelayoutSmall(benchmark::State& s) { Relayout(s, false); }
void BM_ScreenSmall(benchmark::State& s) { Screen(s, false); }
BENCHMARK(BM_ParseLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenSmall)->Unit(benchmark::kMillisecond);
// Repeated, so that interleaving puts the two side by side on a busy machine.
BENCHMARK(BM_ParseDocs)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RelayoutDocs)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Peak memory of loading the large document over what was in use before,
// in a process that has loaded nothing yet; the high-water mark is reset
// first where the system allows it.
void ReportLoadMemory() {
  TInputs& in = Inputs();
  TScreen screen;
  const bench::TMemoryGrowth growth = bench::MemoryGrowthOf([&] { screen.view->LoadHtmlFile(in.large); });
  if (!growth.Known()) return;
  std::printf("large document: %zu bytes of HTML, %d sections, height %d px\n", in.largeBytes,
              screen.view->Document().Count(), screen.view->DocHeight());
  std::printf("memory of the loaded document: peak %.1f, kept %.1f bytes per byte of HTML (limit 20)\n",
              double(growth.Peak) / double(in.largeBytes), double(growth.Kept) / double(in.largeBytes));
}

}  // namespace

int main(int argc, char** argv) {
  bench::StartHeadless();
  InitializeInterleaved(argc, argv);
  ReportLoadMemory();
  RatioReporter reporter({
      {"BM_RelayoutLarge", "BM_ParseLarge", "layout over parse, large document", 1.0},
      {"BM_RelayoutSmall", "BM_ParseSmall", "layout over parse, 100 KB part", 1.0},
      {"BM_ScreenLarge", "BM_ScreenSmall", "screen paint, large over small document", 1.5},
      {"BM_RelayoutDocs", "BM_ParseDocs", "layout at 600 or back at 1024 over parse, 5 MB of pages", 0.6},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(fs::path(plat::HostPath(Inputs().large).path).parent_path(), ec);
  return 0;
}
