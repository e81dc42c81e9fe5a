// Tables of a page: a table of 2000 rows and 6 columns with text in every
// cell, read and laid out, then laid out again at another width (which
// must cost less than twice the layout at load); and tables nested as deep
// as the parser allows, laid out (each level is measured once per layout,
// so the cost grows with the square of the depth at most); and pages of the
// same text in tables nested 1, 8 and 32 deep, whose layout should cost about
// the same per byte however deep the text lies.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RatioReporter.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/parser/ParserState.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Strings.h"

namespace {

std::string BigTable() {
  std::string html = "<table border=1 cellpadding=3>";
  for (int r = 0; r < 2000; ++r) {
    html += "<tr>";
    for (int c = 0; c < 6; ++c)
      html += "<td>row " + std::to_string(r) + " column " + std::to_string(c) + " with some words</td>";
    html += "</tr>\n";
  }
  return html + "</table>";
}

std::string NestedTables(int depth) {
  std::string html;
  for (int i = 0; i < depth; ++i) html += "<table border=1><tr><td>level " + std::to_string(i) + "</td><td>";
  html += "innermost text of the deepest table";
  for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
  return html;
}

// About Bytes of text in blocks of tables nested Depth deep, each level's
// one cell holding a paragraph above the next level, cells aligned to the
// middle as the parser has them by default.
std::string NestedTextPage(int Depth, size_t Bytes) {
  static const char* const kWords[] = {"the", "archive", "holds", "every", "file", "Spielanleitung", "und", "im"};
  std::string html;
  size_t word = 0;
  while (html.size() < Bytes) {
    for (int i = 0; i < Depth; ++i) {
      html += "<table border=1><tr><td>";
      for (int w = 0; w < 60; ++w) (html += kWords[word++ % 8]) += ' ';
    }
    for (int i = 0; i < Depth; ++i) html += "</td></tr></table>";
  }
  return html;
}

struct TPage {
  std::unique_ptr<hv::TSectionList> doc = std::make_unique<hv::TSectionList>(nullptr);
  plat::TStringList anchors;
  hv::TParsedHead head;
  plat::TBitmap surface;
  TPage() {
    surface.SetSize(16, 16);
    doc->SetDefaults("Liberation Serif", "Liberation Mono", 12, plat::clBlack, plat::clBlue, plat::clWhite);
  }
  void Parse(const std::string& html) {
    hv::ParseHtmlBuffer(*doc, anchors, html.data(), int32_t(html.size()), nullptr, nullptr, nullptr, head);
  }
  int32_t Layout(int32_t width) {
    int32_t max = 0, chars = 0;
    return doc->Layout(surface.Canvas(), 0, width, max, chars);
  }
};

void BM_LoadBigTable(benchmark::State& state) {
  const std::string html = BigTable();
  for (auto _ : state) {
    TPage page;
    page.Parse(html);
    benchmark::DoNotOptimize(page.Layout(800));
  }
}
BENCHMARK(BM_LoadBigTable)->Unit(benchmark::kMillisecond);

void BM_RelayoutBigTable(benchmark::State& state) {
  TPage page;
  page.Parse(BigTable());
  page.Layout(800);
  int32_t width = 780;
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.Layout(width));
    width = width == 780 ? 760 : 780;
  }
}
BENCHMARK(BM_RelayoutBigTable)->Unit(benchmark::kMillisecond);

void BM_LayoutNestedAtTheCap(benchmark::State& state) {
  TPage page;
  page.Parse(NestedTables(hv::kMaxTableDepth));
  for (auto _ : state) benchmark::DoNotOptimize(page.Layout(800));
  state.counters["depth"] = hv::kMaxTableDepth;
}
BENCHMARK(BM_LayoutNestedAtTheCap)->Unit(benchmark::kMillisecond);

void BM_LayoutNested16(benchmark::State& state) {
  TPage page;
  page.Parse(NestedTables(16));
  for (auto _ : state) benchmark::DoNotOptimize(page.Layout(800));
}
BENCHMARK(BM_LayoutNested16)->Unit(benchmark::kMillisecond);

void BM_LayoutNestedTextPage(benchmark::State& state) {
  const std::string html = NestedTextPage(int(state.range(0)), 256 << 10);
  TPage page;
  page.Parse(html);
  for (auto _ : state) benchmark::DoNotOptimize(page.Layout(1024));
  state.SetBytesProcessed(state.iterations() * int64_t(html.size()));
}
BENCHMARK(BM_LayoutNestedTextPage)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_RelayoutBigTable", "BM_LoadBigTable", "re-layout / load (parse + layout) wall time", 2.0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
