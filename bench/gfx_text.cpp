// A 500 x 500 page of 12-point text, 40 lines, drawn with a warm glyph cache;
// reports glyphs per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

using namespace plat;

static void BM_TextPage(benchmark::State& state) {
  TBitmap page;
  page.SetPixelFormat(pf32bit);
  page.SetSize(500, 500);
  TCanvas& c = page.Canvas();
  c.Font().SetName("Times New Roman");
  c.Font().SetSize(12);
  c.Brush().SetStyle(bsClear);
  const std::string words =
      "The quick brown fox jumps over the lazy dog while K\xFC" "hne Z\xF6gerer \xFC" "ber Wiesen laufen ";
  std::vector<std::string> lines;
  int64_t glyphs = 0;
  for (int i = 0; i < 40; ++i) {
    std::string line;
    // Line i starts i * 7 characters into the repeating text and takes one more character while
    // its measured width stays under 490 pixels, wrapping round the text by the modulo.
    size_t k = size_t(i * 7) % words.size();
    while (c.TextWidth(line + words[k % words.size()]) < 490) line += words[k++ % words.size()];
    lines.push_back(line);
    glyphs += int64_t(line.size());
  }
  // Every line is drawn once at y = 0 before timing, so the timed loop finds each glyph already
  // cached.
  for (const auto& l : lines) c.TextOut(5, 0, l);  // warm the glyph cache
  for (auto _ : state) {
    // Lines sit 12 pixels apart from y = 2; the last one starts at 2 + 39 * 12 = 470, inside the
    // 500-pixel page.
    for (int i = 0; i < 40; ++i) c.TextOut(5, 2 + i * 12, lines[size_t(i)]);
    benchmark::ClobberMemory();
  }
  state.counters["glyphs/page"] = double(glyphs);
  state.counters["glyphs/s"] = benchmark::Counter(double(glyphs) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextPage);

BENCHMARK_MAIN();
