// A page of many named anchors, their names in random order (fixed seed),
// parsed alone and loaded into the view (parse, anchor list and layout).
// Loading must grow no faster than n log n in the anchors: Google Benchmark
// fits the load times of the sizes to a complexity (read BigO and RMS), and
// the counter gives the time per anchor at each size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ParseFile.h"
#include "ViewScreen.h"
#include "platform/sys/Paths.h"

namespace {

namespace fs = std::filesystem;

std::string PageOfAnchors(int64_t Count) {
  std::vector<int64_t> order(static_cast<size_t>(Count));
  std::iota(order.begin(), order.end(), 0);
  std::mt19937_64 rng(20240611);
  std::shuffle(order.begin(), order.end(), rng);
  std::string html = "<html><body>\n";
  for (int64_t n : order)
    html += "<a name=\"eintrag" + std::to_string(n) + "\"></a>Eintrag " + std::to_string(n) + "<br>\n";
  return html + "</body></html>\n";
}

// The page of each size as a file, in the view's own path form.
const std::string& PageFile(int64_t Count) {
  static std::map<int64_t, std::string> files;
  auto [at, added] = files.try_emplace(Count);
  if (added) {
    const fs::path dir = fs::temp_directory_path() / ("bench_named_anchors_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / ("anchors" + std::to_string(Count) + ".htm");
    std::ofstream(file, std::ios::binary) << PageOfAnchors(Count);
    at->second = plat::WindowsPath(file.string()).path;
  }
  return at->second;
}

void PerAnchor(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.counters["per_anchor"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_ParseNamedAnchors(benchmark::State& state) {
  if (bench::ParseFile(state, PageFile(state.range(0))) != state.range(0)) state.SkipWithError("anchors lost");
  PerAnchor(state);
}

void BM_LoadNamedAnchors(benchmark::State& state) {
  const std::string& file = PageFile(state.range(0));
  bench::TScreen screen;
  for (auto _ : state) {
    screen.view->LoadHtmlFile(file);
    benchmark::DoNotOptimize(screen.view->NamedAnchors().Count());
  }
  if (screen.view->NamedAnchors().Count() != state.range(0)) state.SkipWithError("anchors lost");
  PerAnchor(state);
}

BENCHMARK(BM_ParseNamedAnchors)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadNamedAnchors)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  bench::StartHeadless();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(fs::temp_directory_path() / ("bench_named_anchors_" + std::to_string(::getpid())), ec);
  return 0;
}
