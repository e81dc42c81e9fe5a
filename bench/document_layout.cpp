// Laying out a document root of spacer and rule sections: the cost per
// section must stay flat from 10 000 to 100 000 sections (no walk over the
// earlier sections per section).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

// The console table, then the growth of the cost per section.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for a size; other aggregates are left out.
    for (const Run& r : runs) {
      auto it = r.counters.find("us_per_section");
      if (it == r.counters.end()) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (median) medians_.insert(r.run_name.args);
      if (median || (r.run_type == Run::RT_Iteration && !medians_.count(r.run_name.args)))
        perSection_[r.run_name.args] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto small = perSection_.find("10000"), large = perSection_.find("100000");
    if (small == perSection_.end() || large == perSection_.end() || small->second <= 0) return;
    std::printf("microseconds per section: %.4f at 10000, %.4f at 100000; growth %.1f%% (target < 20%%)\n",
                small->second, large->second, (large->second / small->second - 1) * 100);
  }

 private:
  std::map<std::string, double> perSection_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
