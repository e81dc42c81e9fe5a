// Two large generated pages, as the help window shows a long document: one
// of text (headings, paragraphs with bold, italic, links and font changes,
// nested lists, preformatted blocks and some tables) and one of tables
// (row and column spans, cells aligned to the top, middle and bottom,
// percent and pixel widths, pictures floating in cells, captions, and
// tables nested up to three deep). For each: its first layout at 1024
// pixels once it is parsed, and a resize to 600 pixels and back to 1024
// (two layouts per step). A new width only breaks the lines again and
// places them: the widths of the words were measured by the first layout,
// so the step should cost well under twice the first layout.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ViewScreen.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Strings.h"

namespace {

constexpr size_t kDocumentBytes = 4u << 20;
constexpr size_t kTablePageBytes = 1u << 20;
constexpr int32_t kWideWidth = 1024, kNarrowWidth = 600;

class TWordSource {
 public:
  const char* Next() {
    static const char* const kWords[] = {
        "the",    "archive", "holds",  "every",    "file",    "of",     "game",       "and",
        "its",    "folder",  "is",     "chosen",   "before",  "copying", "Spielanleitung", "der",
        "Spieler", "findet", "im",     "Labyrinth", "einen",  "Schl\xFCssel", "und",   "\xF6" "ffnet",
        "damit",  "die",     "Truhe",  "a",        "shortcut", "on",    "desktop",    "installation"};
    return kWords[Below(sizeof kWords / sizeof *kWords)];
  }
  uint32_t Below(uint32_t N) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 8) % N;
  }

 private:
  uint32_t seed_ = 2024;
};

// Words with inline markup around some of them.
void Sentence(TWordSource& Words, std::string& Out, int Count) {
  for (int i = 0; i < Count; ++i) {
    switch (Words.Below(24)) {
      case 0: Out += "<b>"; Out += Words.Next(); Out += "</b>"; break;
      case 1: Out += "<i>"; Out += Words.Next(); Out += ' '; Out += Words.Next(); Out += "</i>"; break;
      case 2: Out += "<a href=\"page.htm\">"; Out += Words.Next(); Out += "</a>"; break;
      case 3: Out += "<font size=\"+1\">"; Out += Words.Next(); Out += "</font>"; break;
      case 4: Out += "<tt>"; Out += Words.Next(); Out += "</tt>"; break;
      default: Out += Words.Next(); break;
    }
    Out += ' ';
  }
}

std::string GeneratedPage(size_t Bytes) {
  TWordSource words;
  std::string page = "<html><body>\n";
  page.reserve(Bytes + 4096);
  int chapter = 0;
  while (page.size() < Bytes) {
    page += "<h2>Chapter " + std::to_string(++chapter) + "</h2>\n";
    for (int p = 0, n = 2 + int(words.Below(4)); p < n; ++p) {
      page += "<p>";
      Sentence(words, page, 30 + int(words.Below(120)));
      page += "</p>\n";
    }
    switch (words.Below(4)) {
      case 0:
        page += "<ul>";
        for (int i = 0, n = 3 + int(words.Below(6)); i < n; ++i) {
          page += "<li>";
          Sentence(words, page, 5 + int(words.Below(25)));
          if (words.Below(3) == 0) {
            page += "<ol><li>";
            Sentence(words, page, 8);
            page += "<li>";
            Sentence(words, page, 12);
            page += "</ol>";
          }
        }
        page += "</ul>\n";
        break;
      case 1:
        page += "<pre>";
        for (int i = 0; i < 6; ++i) {
          for (int w = 0; w < 8; ++w) (page += words.Next()) += ' ';
          page += '\n';
        }
        page += "</pre>\n";
        break;
      case 2:
        page += "<table border=1 cellpadding=2>";
        for (int r = 0, rows = 2 + int(words.Below(6)); r < rows; ++r) {
          page += "<tr>";
          for (int c = 0; c < 3; ++c) {
            page += "<td>";
            Sentence(words, page, 1 + int(words.Below(c == 2 ? 30 : 4)));
          }
          page += "</tr>";
        }
        page += "</table>\n";
        break;
      default: break;
    }
  }
  page += "</body></html>\n";
  return page;
}

// One table of the table page; Depth more levels may nest in its cells.
void GeneratedTable(TWordSource& Words, std::string& Out, int Depth) {
  static const char* const kWidths[] = {"", " width=\"100%\"", " width=\"70%\"", " width=500", " width=300"};
  static const char* const kVAligns[] = {"", " valign=top", " valign=middle", " valign=bottom"};
  Out += "<table border=1 cellpadding=" + std::to_string(Words.Below(4)) +
         kWidths[Words.Below(sizeof kWidths / sizeof *kWidths)] + ">";
  if (Words.Below(4) == 0) {
    Out += "<caption>";
    Sentence(Words, Out, 3 + int(Words.Below(6)));
    Out += "</caption>";
  }
  const int columns = 2 + int(Words.Below(4));
  for (int r = 0, rows = 2 + int(Words.Below(6)); r < rows; ++r) {
    Out += "<tr>";
    for (int c = 0; c < columns; ++c) {
      Out += "<td";
      Out += kVAligns[Words.Below(sizeof kVAligns / sizeof *kVAligns)];
      if (Words.Below(8) == 0) Out += " rowspan=" + std::to_string(2 + Words.Below(2));
      if (c + 1 < columns && Words.Below(8) == 0) {
        Out += " colspan=2";
        ++c;
      }
      if (Words.Below(6) == 0) Out += Words.Below(2) ? " width=\"30%\"" : " width=120";
      Out += ">";
      if (Words.Below(10) == 0)
        Out += "<img src=\"none.gif\" width=" + std::to_string(16 + Words.Below(60)) + " height=" +
               std::to_string(10 + Words.Below(50)) + (Words.Below(2) ? " align=left>" : " align=right>");
      Sentence(Words, Out, 1 + int(Words.Below(c == 0 ? 6 : 40)));
      if (Depth > 0 && Words.Below(6) == 0) GeneratedTable(Words, Out, Depth - 1);
      Out += "</td>";
    }
    Out += "</tr>";
  }
  Out += "</table>\n";
}

std::string GeneratedTablePage(size_t Bytes) {
  TWordSource words;
  std::string page = "<html><body>\n";
  page.reserve(Bytes + 4096);
  for (int table = 1; page.size() < Bytes; ++table) {
    page += "<h3>Table " + std::to_string(table) + "</h3>\n<p>";
    Sentence(words, page, 10 + int(words.Below(30)));
    page += "</p>\n";
    GeneratedTable(words, page, 2);
  }
  page += "</body></html>\n";
  return page;
}

const std::string& TextPage() {
  static const std::string page = GeneratedPage(kDocumentBytes);
  return page;
}

const std::string& TablePage() {
  static const std::string page = GeneratedTablePage(kTablePageBytes);
  return page;
}

struct TParsedPage {
  explicit TParsedPage(const std::string& AHtml) : html(AHtml) {
    surface.SetSize(1, 1);
    Parse();
  }
  void Parse() {
    doc.ClearContents();
    anchors.Clear();
    hv::TParsedHead head;
    hv::ParseHtmlBuffer(doc, anchors, html.data(), int32_t(html.size()), nullptr, nullptr, nullptr, head);
  }

  int32_t Layout(int32_t Width) {
    int32_t maxWidth = 0, chars = 0;
    return doc.Layout(surface.Canvas(), 8, Width, maxWidth, chars);
  }

  const std::string& html;
  hv::TSectionList doc{nullptr};
  plat::TStringList anchors;
  plat::TBitmap surface;
};

// The layout right after the parse: every word is measured here.
void FirstLayout(benchmark::State& state, const std::string& Html) {
  TParsedPage page(Html);
  int32_t height = 0;
  for (auto _ : state) {
    state.PauseTiming();
    page.Parse();
    state.ResumeTiming();
    height = page.Layout(kWideWidth);
    benchmark::DoNotOptimize(height);
  }
  state.counters["height"] = height;
  state.SetBytesProcessed(state.iterations() * int64_t(Html.size()));
}

// A window narrowed and widened again: two layouts of a page laid out before.
void RelayoutNarrowAndBack(benchmark::State& state, const std::string& Html) {
  TParsedPage page(Html);
  page.Layout(kWideWidth);
  int32_t height = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.Layout(kNarrowWidth));
    height = page.Layout(kWideWidth);
    benchmark::DoNotOptimize(height);
  }
  state.counters["height"] = height;
  state.SetBytesProcessed(state.iterations() * int64_t(Html.size()));
}

void BM_FirstLayout(benchmark::State& state) { FirstLayout(state, TextPage()); }
void BM_RelayoutNarrowAndBack(benchmark::State& state) { RelayoutNarrowAndBack(state, TextPage()); }
void BM_FirstLayoutTables(benchmark::State& state) { FirstLayout(state, TablePage()); }
void BM_RelayoutTablesNarrowAndBack(benchmark::State& state) { RelayoutNarrowAndBack(state, TablePage()); }

BENCHMARK(BM_FirstLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutNarrowAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLayoutTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutTablesNarrowAndBack)->Unit(benchmark::kMillisecond);

// The console table, then the two medians (CPU time) side by side.
class RelayoutReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The median of the repetitions, or the one run without them.
    for (const Run& r : runs)
      if ((r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") || r.repetitions <= 1)
        medians_[r.run_name.function_name] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    Print("generated page", TextPage(), "BM_FirstLayout", "BM_RelayoutNarrowAndBack");
    Print("generated table page", TablePage(), "BM_FirstLayoutTables", "BM_RelayoutTablesNarrowAndBack");
  }

 private:
  void Print(const char* What, const std::string& Html, const std::string& First, const std::string& Relayout) {
    auto first = medians_.find(First), relayout = medians_.find(Relayout);
    if (first == medians_.end() || relayout == medians_.end() || first->second <= 0) return;
    std::printf("%s of %zu bytes: first layout at %d px %.2f ms, relayout %d -> %d -> %d px %.2f ms "
                "(%.2f ms per layout, %.2f of the first layout)\n",
                What, Html.size(), kWideWidth, first->second, kWideWidth, kNarrowWidth, kWideWidth, relayout->second,
                relayout->second / 2, relayout->second / 2 / first->second);
  }

  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  bench::StartHeadless();
  // Five repetitions unless the command line says otherwise (later flags win).
  std::vector<char*> args(argv, argv + argc);
  static std::string repetitions = "--benchmark_repetitions=5", aggregates = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + (argc > 0 ? 1 : 0), {repetitions.data(), aggregates.data()});
  int count = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  RelayoutReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
