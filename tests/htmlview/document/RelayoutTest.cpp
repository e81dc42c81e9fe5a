// A document laid out again at another width shows exactly what a fresh
// layout at that width shows: every section's place, every line's words,
// band and start, every float, table column and cell, whatever widths the
// document was laid out at before and in whatever order, and also after its
// fonts changed between two layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/LayoutDump.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/SeededRandom.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Strings.h"

namespace hv {
namespace {

using TRandom = test::TSeededRandom;

// Words of very different lengths, inline markup, pictures standing in the
// line and floating beside it, lists, preformatted text, breaks that clear
// the floats, and tables with text of their own.
std::string GeneratedPage(uint32_t Seed, int Paragraphs) {
  static const char* const kWords[] = {"a",     "of",   "the",    "file",       "folder", "Spielanleitung",
                                       "und",   "x",    "im",     "Schl\xFC" "ssel", "Installationshilfe",
                                       "games", "on",   "ab",     "desktop",    "Verzeichnisbaumansicht"};
  TRandom r(Seed);
  std::string page = "<body>";
  auto words = [&](int Count) {
    for (int i = 0; i < Count; ++i) {
      const std::string w = kWords[r.Below(sizeof kWords / sizeof *kWords)];
      switch (r.Below(16)) {
        case 0: page += "<b>" + w + "</b>"; break;
        case 1: page += "<i>" + w + "</i>"; break;
        case 2: page += "<a href=\"x.htm\">" + w + "</a>"; break;
        case 3: page += "<font size=\"+2\">" + w + "</font>"; break;
        case 4: page += "<font size=\"1\">" + w + "</font>"; break;
        case 5: page += "<img src=\"none.gif\" width=" + std::to_string(8 + r.Below(60)) + " height=" +
                        std::to_string(8 + r.Below(40)) + ">" + w; break;
        case 6: page += "<sup>" + w + "</sup>"; break;
        case 7: page += w + "<b>" + w + "</b>"; break;  // a word of two fonts
        default: page += w; break;
      }
      page += r.Below(9) == 0 ? "  " : " ";
    }
  };
  for (int p = 0; p < Paragraphs; ++p) {
    switch (r.Below(8)) {
      case 0:
        page += "<ul>";
        for (int i = 0, n = 1 + int(r.Below(4)); i < n; ++i) {
          page += "<li>";
          words(2 + int(r.Below(20)));
          if (r.Below(3) == 0) {
            page += "<ol><li>";
            words(6);
            page += "</ol>";
          }
        }
        page += "</ul>";
        break;
      case 1:
        page += "<pre>";
        words(12);
        page += "\n";
        words(5);
        page += "</pre>";
        break;
      case 2:
        page += "<table border=1" + std::string(r.Below(2) ? " width=\"80%\"" : "") + ">";
        for (int row = 0, rows = 1 + int(r.Below(3)); row < rows; ++row) {
          page += "<tr>";
          for (int c = 0, cells = 1 + int(r.Below(3)); c < cells; ++c) {
            page += "<td>";
            words(1 + int(r.Below(14)));
          }
        }
        page += "</table>";
        break;
      case 3:
        page += "<p><img src=\"none.gif\" width=" + std::to_string(20 + r.Below(200)) + " height=" +
                std::to_string(10 + r.Below(90)) + (r.Below(2) ? " align=left>" : " align=right>");
        words(10 + int(r.Below(60)));
        if (r.Below(2)) page += "<br clear=all>";
        words(4);
        break;
      default:
        page += r.Below(3) ? "<p>" : "<p align=center>";
        words(3 + int(r.Below(70)));
        break;
    }
  }
  return page + "</body>";
}

struct TPage {
  explicit TPage(const std::string& Html, int32_t FontSize = 12) {
    surface.SetSize(1, 1);
    doc.SetDefaults("Times New Roman", "Courier New", FontSize, 0, 0, plat::clWhite);
    TParsedHead head;
    ParseHtmlBuffer(doc, anchors, Html.data(), int32_t(Html.size()), nullptr, nullptr, nullptr, head);
  }
  // What the layout at Width placed, one entry per section, line, float,
  // column and cell.
  std::vector<std::string> Layout(int32_t Width) { return test::LayOutAndDump(doc, surface.Canvas(), Width); }

  TSectionList doc{nullptr};
  plat::TStringList anchors;
  plat::TBitmap surface;
};

using test::FirstDifference;

TEST(Relayout, EveryWidthInEveryOrderShowsWhatAFreshLayoutShows) {
  const std::vector<std::vector<int32_t>> orders = {
      {1024, 600, 1024}, {300, 900, 120, 900, 300}, {600, 601, 599, 40, 1600}, {80, 80, 2000, 80}};
  for (uint32_t seed : {1u, 7u, 42u}) {
    const std::string html = GeneratedPage(seed, 60);
    for (const auto& order : orders) {
      TPage page(html);
      for (size_t step = 0; step < order.size(); ++step) {
        const int32_t width = order[step];
        const std::vector<std::string> relaid = page.Layout(width);
        TPage fresh(html);
        const std::string difference = FirstDifference(relaid, fresh.Layout(width));
        ASSERT_EQ(difference, "") << "seed " << seed << ", step " << step << " at width " << width;
        ASSERT_GT(relaid.size(), 60u);  // sections and lines were compared, not an empty page
      }
    }
  }
}

TEST(Relayout, AChangeOfTheFontsMeasuresTheWordsAgain) {
  const std::string html = GeneratedPage(5, 40);
  TPage page(html);
  page.Layout(700);
  for (int32_t size : {18, 9, 12}) {
    page.doc.SetDefaults("Times New Roman", "Courier New", size, 0, 0, plat::clWhite);
    for (int32_t width : {700, 450}) {
      TPage fresh(html, size);
      const std::string difference = FirstDifference(page.Layout(width), fresh.Layout(width));
      ASSERT_EQ(difference, "") << "font size " << size << " at width " << width;
    }
  }
}

}  // namespace
}  // namespace hv
