// Tokenizing a 10 MB HTML document from memory, as the view does for a
// document handed to it in a buffer.
#include <benchmark/benchmark.h>

#include <string>

#include "TokenizeAll.h"
#include "htmlview/reader/HtmlReader.h"

namespace {

// A help document of the kind the viewer shows: headings, paragraphs with
// character styles and entities, links, lists, tables, images, comments.
std::string MakeDocument(size_t size) {
  static const char* const kBlock =
      "<!-- Abschnitt -->\r\n"
      "<H2 ALIGN=center><A NAME=\"Kapitel\">Kapitel &uuml;ber das Spiel</A></H2>\r\n"
      "<P>Die <B>Welt</B> von Kelvaro ist gro&szlig; und <I>voller</I> Geheimnisse. "
      "Lies die <A HREF=\"#Inhalt:\">Anleitung</A> gr&uuml;ndlich, bevor du beginnst; "
      "sie erkl&auml;rt &quot;Steuerung&quot;, Men&uuml;s &amp; Optionen.\r\n"
      "<UL>\r\n<LI>Erster Punkt mit etwas Text\r\n<LI>Zweiter Punkt &nbsp; mit mehr Text\r\n</UL>\r\n"
      "<TABLE BORDER=1 CELLPADDING=4 WIDTH=\"80%\">\r\n"
      "<TR><TD VALIGN=top><IMG SRC=\"bilder/held.gif\" ALT=\"Der Held\" WIDTH=64 HEIGHT=64></TD>\r\n"
      "<TD>Tabellen helfen bei der &Uuml;bersicht &#169; 2026.</TD></TR>\r\n</TABLE>\r\n"
      "<FONT SIZE=+1 COLOR=\"#800000\">Hinweis:</FONT> Speichere oft.<BR>\r\n";
  std::string doc = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML><HEAD>"
                    "<TITLE>Spielanleitung</TITLE></HEAD>\r\n<BODY BGCOLOR=white>\r\n";
  while (doc.size() < size) doc += kBlock;
  doc += "</BODY></HTML>\r\n";
  return doc;
}

void BM_TokenizeMemory(benchmark::State& state) {
  const std::string doc = MakeDocument(10u << 20);
  hv::THtmlReader reader;
  size_t symbols = 0;
  for (auto _ : state) {
    symbols += bench::TokenizeAll(reader, doc);
    benchmark::DoNotOptimize(reader.Symbol);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["symbols"] = benchmark::Counter(static_cast<double>(symbols) /
                                                 static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TokenizeMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
