#pragma once
// The parser alone over an HTML file: no view, no layout.
#include <benchmark/benchmark.h>

#include <string>

#include "htmlview/document/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace bench {

// Parses File once an iteration into one document, emptied before each parse;
// gives the number of named anchors the last parse found.
inline int ParseFile(benchmark::State& state, const std::string& File) {
  hv::TSectionList doc(nullptr);
  plat::TStringList anchors;
  for (auto _ : state) {
    doc.ClearContents();
    anchors.Clear();
    hv::TParsedHead head;
    hv::ParseHtmlFile(doc, anchors, File, nullptr, nullptr, nullptr, head);
    benchmark::DoNotOptimize(doc.Count());
    benchmark::DoNotOptimize(anchors.Count());
  }
  return anchors.Count();
}

}  // namespace bench
