// One A tag holding many HREFs and a TARGET, parsed into a document: each
// HREF opens the tag's link anew, and the time per HREF must not grow with
// their number. Google Benchmark fits the times of the sizes to a complexity
// (the figure to read is BigO: N, with a small RMS) and the counter gives
// the time per HREF at each size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "htmlview/document/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace {

std::string TagOfHrefs(int64_t Count) {
  std::string html = "<a";
  for (int64_t i = 0; i < Count; ++i) html += " href=seite" + std::to_string(i) + ".htm";
  return html + " target=rahmen>link</a> after";
}

void BM_OneTagOfManyHrefs(benchmark::State& state) {
  const std::string html = TagOfHrefs(state.range(0));
  hv::TSectionList doc(nullptr);
  plat::TStringList anchors;
  hv::TParsedHead head;
  for (auto _ : state) {
    doc.ClearContents();
    hv::ParseHtmlBuffer(doc, anchors, html.data(), static_cast<int32_t>(html.size()), nullptr, nullptr, nullptr,
                        head);
    benchmark::DoNotOptimize(doc.Count());
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_href"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneTagOfManyHrefs)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
