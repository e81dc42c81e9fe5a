// Parsing into the document (no layout) a document of several MB made of the
// HTML files under /usr/share/doc, from memory, beside reading the same text
// with the reader alone. Building the document may cost at most four times
// the reading; the memory the parsed document takes is given per MB of HTML.
// Both timings are repeated, interleaved, and their medians compared, so a
// busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "DocCorpus.h"
#include "Interleaving.h"
#include "ProcStatus.h"
#include "RatioReporter.h"
#include "TokenizeAll.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/reader/HtmlReader.h"
#include "platform/ui/Strings.h"

namespace {

constexpr size_t kSize = 8u << 20;

const std::string& Doc() {
  static const std::string doc = bench::ConcatenatedDocs(kSize);
  return doc;
}

// The concatenation may end inside a comment, which the buffer entry point
// reports after building everything before it.
void ParseInto(hv::TSectionList& Document, plat::TStringList& Anchors) {
  hv::TParsedHead head;
  try {
    hv::ParseHtmlBuffer(Document, Anchors, Doc().data(), static_cast<int32_t>(Doc().size()), nullptr, nullptr,
                        nullptr, head);
  } catch (const hv::EParseError&) {
  }
}

void Timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7)->ReportAggregatesOnly(true);
}

void BM_TokenizeDocs(benchmark::State& state) {
  hv::THtmlReader reader;
  size_t symbols = 0;
  for (auto _ : state) {
    symbols += bench::TokenizeAll(reader, Doc());
    benchmark::DoNotOptimize(reader.Symbol);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Doc().size()));
  state.counters["symbols"] =
      benchmark::Counter(static_cast<double>(symbols) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TokenizeDocs)->Apply(Timed);

void BM_ParseDocs(benchmark::State& state) {
  hv::TSectionList doc(nullptr);
  plat::TStringList anchors;
  for (auto _ : state) {
    doc.ClearContents();
    anchors.Clear();
    ParseInto(doc, anchors);
    benchmark::DoNotOptimize(doc.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Doc().size()));
  state.counters["sections"] = doc.Count();
}
BENCHMARK(BM_ParseDocs)->Apply(Timed);

// Peak and kept memory of one parse over what was in use before it, in a
// process that has parsed nothing yet.
void ReportParseMemory() {
  const double mb = static_cast<double>(Doc().size()) / (1024.0 * 1024.0);
  hv::TSectionList doc(nullptr);
  plat::TStringList anchors;
  const bench::TMemoryGrowth growth = bench::MemoryGrowthOf([&] { ParseInto(doc, anchors); });
  if (!growth.Known() || mb <= 0) return;
  std::printf("document: %.2f MB of HTML, %d sections, %d anchors\n", mb, doc.Count(), anchors.Count());
  std::printf("memory of the parsed document: peak %.1f MB, kept %.1f MB per MB of HTML\n",
              static_cast<double>(growth.Peak) / (1024.0 * 1024.0) / mb,
              static_cast<double>(growth.Kept) / (1024.0 * 1024.0) / mb);
}

}  // namespace

int main(int argc, char** argv) {
  InitializeInterleaved(argc, argv);
  ReportParseMemory();
  RatioReporter reporter("BM_ParseDocs", "BM_TokenizeDocs", "parse over reading alone", 4.0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
