// Word-wrapping a long text, as inline images do with their ALT text on every
// paint. In a small box only the first words show, so the time should not grow
// with the text at all; laying out every line should grow with the text's
// length alone (constant bytes per second).
#include <benchmark/benchmark.h>

#include <string>

#include "htmlview/util/ViewDraw.h"
#include "platform/gfx/Gfx.h"

using namespace plat;

namespace {

std::string LongText(size_t size) {
  const std::string words = "Kelvaro Spielanleitung Bild ohne Datei \xFC" "ber ";
  std::string text;
  while (text.size() < size) text += words;
  return text;
}

void Wrap(benchmark::State& state, int bottom) {
  TBitmap box;
  box.SetPixelFormat(pf32bit);
  box.SetSize(200, 100);
  TCanvas& c = box.Canvas();
  c.Brush().SetStyle(bsClear);
  const std::string text = LongText(size_t(state.range(0)));
  for (auto _ : state) {
    hv::DrawWrappedText(c, 0, 0, 200, bottom, text);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

// The picture's box: a few lines of a long text.
static void BM_WrapIntoSmallBox(benchmark::State& state) { Wrap(state, 100); }
BENCHMARK(BM_WrapIntoSmallBox)->RangeMultiplier(10)->Range(12 << 10, 12 << 20)->Unit(benchmark::kMicrosecond);

// A box as tall as the whole text: every word is laid out and every line drawn.
static void BM_WrapAllLines(benchmark::State& state) { Wrap(state, 1 << 30); }
BENCHMARK(BM_WrapAllLines)->RangeMultiplier(10)->Range(12 << 10, 12 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
