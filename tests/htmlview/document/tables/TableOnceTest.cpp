// A table lays each cell out once and moves it to its place in its row: what
// that places must be exactly what measuring every cell first and laying it
// out again at its place does, for every section, line, float, form
// control, indent record, column, row and cell, on generated pages of
// tables with row and column spans, cells aligned to the top, middle and
// bottom, percent and pixel widths, given heights, pictures and tables
// floating in cells, lists, rules, captions above and below, and tables
// nested in cells, at several widths laid out one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/LayoutDump.h"
#include "htmlview/document/PanelDocumentFixture.h"
#include "htmlview/document/SeededRandom.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv {
namespace {

using TRandom = test::TSeededRandom;

class TTablePage {
 public:
  explicit TTablePage(uint32_t Seed) : r_(Seed) {}
  std::string Build(int Tables) {
    page_ = "<body>";
    for (int t = 0; t < Tables; ++t) {
      Words(3 + int(r_.Below(30)));
      Table(3);
    }
    return page_ + "</body>";
  }

 private:
  void Words(int Count) {
    static const char* const kWords[] = {"a", "of", "the", "file", "Spielanleitung", "und", "x", "Verzeichnisbaumansicht",
                                         "games", "on", "desktop"};
    for (int i = 0; i < Count; ++i) {
      const std::string w = kWords[r_.Below(sizeof kWords / sizeof *kWords)];
      page_ += r_.Below(10) == 0 ? "<font size=\"+2\">" + w + "</font>" : w;
      page_ += ' ';
    }
  }
  // What a cell holds: text and, now and then, something placed in it.
  void CellContent(int Depth) {
    Words(1 + int(r_.Below(24)));
    switch (r_.Below(14)) {
      case 0:
        page_ += "<img src=\"none.gif\" width=" + std::to_string(10 + r_.Below(80)) + " height=" +
                 std::to_string(8 + r_.Below(70)) + r_.Pick({" align=left>", " align=right>"});
        Words(int(r_.Below(30)));
        break;
      case 1: page_ += "<ul><li>"; Words(4 + int(r_.Below(10))); page_ += "<li>"; Words(3); page_ += "</ul>"; break;
      case 2: page_ += "<hr>"; Words(3); break;
      case 3: page_ += "<input type=text size=" + std::to_string(2 + r_.Below(12)) + ">"; Words(2); break;
      case 4: page_ += "<input type=checkbox>"; Words(3); break;
      case 5: page_ += "<br clear=all>"; Words(4); break;
      case 6:
      case 7:
      case 8:
        if (Depth > 0) Table(Depth - 1);
        Words(int(r_.Below(8)));
        break;
      default: break;
    }
  }
  void Table(int Depth) {
    page_ += "<table";
    page_ += r_.Pick({"", " border=1", " border=3"});
    page_ += r_.Pick({"", "", " width=\"100%\"", " width=\"60%\"", " width=420", " width=90"});
    page_ += r_.Pick({"", "", "", " align=center", " align=left", " align=right"});
    page_ += " cellpadding=" + std::to_string(r_.Below(6)) + " cellspacing=" + std::to_string(r_.Below(5)) + ">";
    if (r_.Below(4) == 0) {
      page_ += r_.Pick({"<caption>", "<caption align=bottom>"});
      Words(2 + int(r_.Below(8)));
      page_ += "</caption>";
    }
    const int columns = 1 + int(r_.Below(4));
    for (int row = 0, rows = 1 + int(r_.Below(5)); row < rows; ++row) {
      page_ += "<tr";
      page_ += r_.Pick({"", "", " valign=top", " valign=bottom"});
      page_ += ">";
      for (int c = 0; c < columns; ++c) {
        page_ += "<td";
        page_ += r_.Pick({"", "", " valign=top", " valign=middle", " valign=bottom"});
        if (r_.Below(6) == 0) page_ += " rowspan=" + std::to_string(2 + r_.Below(3));
        if (c + 1 < columns && r_.Below(6) == 0) {
          page_ += " colspan=2";
          ++c;
        }
        page_ += r_.Pick({"", "", "", " width=\"25%\"", " width=\"50%\"", " width=80", " width=200"});
        if (r_.Below(8) == 0) page_ += " height=" + std::to_string(20 + r_.Below(120));
        page_ += ">";
        if (r_.Below(12) != 0) CellContent(Depth);  // else an empty cell
      }
    }
    page_ += "</table>";
  }

  TRandom r_;
  std::string page_;
};

// While it lives, tables measure every cell and lay it out again at its place.
struct TLayingOutCellsTwice {
  TLayingOutCellsTwice() { ThtmlTable::LayOutCellsTwice = true; }
  ~TLayingOutCellsTwice() { ThtmlTable::LayOutCellsTwice = false; }
};

class TableLaidOutOnce : public test::PanelDocumentTest {
 protected:
  std::unique_ptr<TSectionList> Parsed(const std::string& Html) {
    auto page = std::make_unique<TSectionList>(&host);
    page->SetDefaults("Times New Roman", "Courier New", 12, 0, 0, plat::clWhite);
    TParsedHead head;
    ParseHtmlBuffer(*page, anchors, Html.data(), int32_t(Html.size()), nullptr, nullptr, nullptr, head);
    return page;
  }
  plat::TStringList anchors;
};

TEST_F(TableLaidOutOnce, PlacesWhatMeasuringAndLayingOutAgainPlaces) {
  ShowPanel(400, 300, 300, 1, 1);
  int moved = 0, nested = 0, floats = 0, controls = 0;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    const std::string html = TTablePage(seed).Build(12);
    std::unique_ptr<TSectionList> relaid = Parsed(html);
    for (int32_t width : {1024, 600, 1024, 230, 1600}) {
      const std::vector<std::string> got = test::LayOutAndDump(*relaid, surface.Canvas(), width);
      std::vector<std::string> want;
      {
        TLayingOutCellsTwice twice;
        want = test::LayOutAndDump(*Parsed(html), surface.Canvas(), width);
      }
      ASSERT_EQ(test::FirstDifference(got, want), "") << "seed " << seed << " at width " << width;
      for (const std::string& entry : got) {
        const std::string path = entry.substr(0, entry.find(' '));
        const bool inCell = path.find('.') != std::string::npos;
        auto is = [&](const char* Kind) { return entry.compare(path.size(), std::string(Kind).size(), Kind) == 0; };
        moved += is(" td") && entry.substr(entry.rfind(' ')) != " 0";
        nested += is(" cell") && std::count(path.begin(), path.end(), '.') >= 4;
        floats += is(" image") && inCell && entry.find(" float ") != std::string::npos;
        controls += is(" control") && inCell;
      }
    }
  }
  // The pages moved cells within their rows and held nested tables,
  // floats and form controls in cells.
  EXPECT_GT(moved, 100);
  EXPECT_GT(nested, 20);
  EXPECT_GT(floats, 20);
  EXPECT_GT(controls, 20);
}

}  // namespace
}  // namespace hv
