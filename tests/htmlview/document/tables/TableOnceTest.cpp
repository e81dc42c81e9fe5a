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
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/tables/TablePage.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/ui/Strings.h"

namespace hv {
namespace {

using test::TTablePage;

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
