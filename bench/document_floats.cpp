// Laying out a document of 4 000 and 16 000 paragraphs, each with a floating
// picture: pictures wider than the flow, and pictures after words that pile
// up far below the text they belong to. The cost per float must stay about
// flat from the smaller document to the larger (no walk past the earlier
// floats for each float or line).
#include <benchmark/benchmark.h>

#include <memory>

#include "GrowthReporter.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/ImageObj.h"
#include "htmlview/document/text/Section.h"
#include "platform/gfx/Bitmap.h"

namespace {

using namespace hv;

constexpr int32_t kFlow = 600;

// A picture of a fixed box; nothing to fetch.
class TBoxPicture : public TImageObj {
 public:
  TBoxPicture(int32_t W, int32_t H, TImageAlign Align) {
    BoxWidth = W;
    BoxHeight = H;
    Alignment = Align;
  }
  void LoadAndMeasure(TSectionList*, plat::TCanvas&, TFontObj*, int32_t) override {}
};

enum TShape { WiderThanTheFlow, PilingUp };

std::unique_ptr<TSectionList> MakeDocument(int Floats, TShape Shape) {
  auto doc = std::make_unique<TSectionList>(nullptr);
  TMyFont font;
  font.SetName("Times New Roman");
  font.NominalPoints = 12;
  font.SetSize(12);
  for (int i = 0; i < Floats; ++i) {
    auto s = std::make_unique<TSection>(0, font, nullptr, taLeftAlign);
    s->Document = doc.get();
    const TImageAlign side = i % 2 ? iaFloatLeft : iaFloatRight;
    if (Shape == WiderThanTheFlow) {
      // Each paragraph starts with a picture two lines high.
      s->InsertImage(std::make_unique<TBoxPicture>(kFlow + 200, 40, side));
      s->AppendText("wort wort");
    } else {
      // Each picture goes below its paragraph's first line, and they pile
      // up faster than the lines go down.
      s->AppendText("wort wort ");
      s->InsertImage(std::make_unique<TBoxPicture>(kFlow / 3, 60, side));
      s->AppendText(" wort");
    }
    doc->AddSection(std::move(s));
  }
  return doc;
}

void Run(benchmark::State& state, TShape Shape) {
  const int floats = int(state.range(0));
  auto doc = MakeDocument(floats, Shape);
  plat::TBitmap surface;
  surface.SetSize(16, 16);
  for (auto _ : state) {
    int32_t max = 0, chars = 0;
    benchmark::DoNotOptimize(doc->Layout(surface.Canvas(), 0, kFlow, max, chars));
  }
  state.counters["us_per_float"] =
      benchmark::Counter(floats * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FloatsWiderThanTheFlow(benchmark::State& state) { Run(state, WiderThanTheFlow); }
void BM_FloatsPilingUpAfterWords(benchmark::State& state) { Run(state, PilingUp); }
BENCHMARK(BM_FloatsWiderThanTheFlow)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatsPilingUpAfterWords)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GrowthReporter reporter("us_per_float", "float", "4000", "16000", 20);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
