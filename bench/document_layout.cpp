// Laying out a document root of spacer and rule sections: the cost per
// section must stay flat from 10 000 to 100 000 sections (no walk over the
// earlier sections per section).
#include <benchmark/benchmark.h>

#include <memory>

#include "GrowthReporter.h"
#include "htmlview/document/HorzLine.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/Spacers.h"
#include "platform/gfx/Bitmap.h"

namespace {

std::unique_ptr<hv::TSectionList> MakeDocument(int sections) {
  auto doc = std::make_unique<hv::TSectionList>(nullptr);
  doc->SetDefaults("Times New Roman", "Courier New", 12, 0, 0, plat::clWhite);
  for (int i = 0; i < sections; ++i) {
    switch (i % 3) {
      case 0: doc->AddSection(std::make_unique<hv::TParagraphSpace>()); break;
      case 1: doc->AddSection(std::make_unique<hv::THeadingSpace>(1 + i % 6)); break;
      default: doc->AddSection(std::make_unique<hv::THorzLine>(nullptr)); break;
    }
  }
  return doc;
}

void BM_LayoutSpacersAndRules(benchmark::State& state) {
  const int sections = int(state.range(0));
  auto doc = MakeDocument(sections);
  plat::TBitmap surface;
  surface.SetSize(16, 16);
  for (auto _ : state) {
    int32_t max = 0, chars = 0;
    benchmark::DoNotOptimize(doc->Layout(surface.Canvas(), 5, 600, max, chars));
  }
  // Microseconds per section laid out.
  state.counters["us_per_section"] =
      benchmark::Counter(sections * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutSpacersAndRules)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GrowthReporter reporter("us_per_section", "section", "10000", "100000", 20);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
