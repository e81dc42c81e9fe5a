// The narrowest and widest width of a table cell are worked out once and
// kept while nothing they rest on changes: after any sequence of layouts at
// new widths, font size changes, pictures switched off and on, and pictures
// arriving in a size of their own, every cell's minimum and maximum and
// everything the layout placed are what a fresh document in the same state
// gives at that width, or one that went through the same changes without
// keeping any widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/LayoutDump.h"
#include "htmlview/document/PictureDocument.h"
#include "htmlview/document/SeededRandom.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/tables/TablePage.h"
#include "htmlview/document/text/ImageObj.h"
#include "htmlview/images/SharedImages.h"

namespace hv::test {
namespace {

// Every table cell's minimum and maximum width, caption cells included, in
// the order the cells stand in the document.
void DumpCellWidths(std::vector<std::string>& Out, TCell& Cell, plat::TCanvas& Canvas, const std::string& Path) {
  for (int i = 0; i < Cell.Count(); ++i) {
    auto* table = dynamic_cast<ThtmlTable*>(Cell.Items(i));
    if (!table) continue;
    const std::string path = Path + "/" + std::to_string(i);
    auto add = [&](TCell& Inner, const std::string& At) {
      int32_t min = 0, max = 0;
      Inner.GetMinMaxWidth(Canvas, min, max);
      Out.push_back(At + " min/max" + JoinNumbers({min, max}));
      DumpCellWidths(Out, Inner, Canvas, At);
    };
    for (int row = 0; row < table->RowCount(); ++row)
      for (int c = 0; c < table->Row(row).Count(); ++c)
        add(*table->Row(row).Items(c)->Cell, path + "." + std::to_string(row) + "." + std::to_string(c));
    if (table->Caption) add(*table->Caption->Cell, path + ".caption");
  }
}

class TableMinMax : public PictureDocument {
 protected:
  struct TState {
    int32_t FontSize = 12;
    bool ShowImages = true;
  };
  std::unique_ptr<TSectionList> Parsed(const std::string& Html, const TState& State) {
    auto page = std::make_unique<TSectionList>(&host);
    page->SetDefaults("Times New Roman", "Courier New", State.FontSize, 0, 0, plat::clWhite);
    page->ShowImages = State.ShowImages;
    plat::TStringList a;
    TParsedHead h;
    ParseHtmlBuffer(*page, a, Html.data(), int32_t(Html.size()), nullptr, nullptr, nullptr, h);
    return page;
  }
  // The layout at Width and then every cell's widths.
  std::vector<std::string> LaidOut(TSectionList& Page, int32_t Width) {
    std::vector<std::string> out = LayOutAndDump(Page, surface.Canvas(), Width);
    DumpCellWidths(out, Page, surface.Canvas(), "");
    return out;
  }
  // Every text section of Cell and of the tables in it.
  template <typename TFunction>
  static void ForEachText(TCell& Cell, const TFunction& Function) {
    for (int i = 0; i < Cell.Count(); ++i) {
      if (auto* text = dynamic_cast<TSection*>(Cell.Items(i))) {
        Function(*text);
      } else if (auto* table = dynamic_cast<ThtmlTable*>(Cell.Items(i))) {
        for (int row = 0; row < table->RowCount(); ++row)
          for (int c = 0; c < table->Row(row).Count(); ++c) ForEachText(*table->Row(row).Items(c)->Cell, Function);
        if (table->Caption) ForEachText(*table->Caption->Cell, Function);
      }
    }
  }
  // The picture Name arrives: the images showing it fetch it again.
  static int PictureArrives(TCell& Cell, const std::string& Name) {
    int images = 0;
    ForEachText(Cell, [&](TSection& Text) {
      for (int m = 0; m < Text.Images.Count(); ++m) {
        TImageObj& image = *Text.Images.Items(m);
        if (!image.SourceName.ends_with("/" + Name)) continue;
        image.Picture = nullptr;
        image.SizeFixed = false;
        ++images;
      }
    });
    return images;
  }
  // Every Nth font run of the page takes another size, measured anew at once.
  static void RunFontsChange(TSectionList& Page, int N, int32_t Points) {
    int run = 0;
    ForEachText(Page, [&](TSection& Text) {
      for (int k = 0; k < Text.FontRuns.Count(); ++k)
        if (run++ % N == 0) Text.FontRuns.Items(k)->RunFont().SetNominalSize(Page, Points);
    });
  }
};

// Two documents go through the same changes and layouts, one keeping its
// widths and one measuring its fonts and words anew before each layout; a picture once shown keeps its
// size with pictures off, so a fresh document is the reference only while
// they are on and the runs have the sizes the page gave them.
TEST_F(TableMinMax, KeptWidthsFollowEveryChangeTheyRestOn) {
  int arrivedInCells = 0, fontChanges = 0, runChanges = 0, switches = 0, freshChecks = 0;
  const std::filesystem::path folder = host.folder;
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A folder per page, so that no picture of an earlier page is in the cache.
    host.folder = folder / std::to_string(seed);
    std::filesystem::create_directories(host.folder);
    const std::string html = TTablePage(seed, true).Build(8);
    TState state;
    std::unique_ptr<TSectionList> page = Parsed(html, state), reference = Parsed(html, state);
    TSeededRandom r(seed);
    int arrived = 0;
    bool runsChanged = false;  // a fresh document has the runs' sizes as given
    int32_t width = 1024;
    for (int step = 0; step < 16; ++step) {
      std::string what;
      switch (r.Below(7)) {
        case 0:
          state.FontSize = int32_t(8 + r.Below(12));
          for (TSectionList* doc : {page.get(), reference.get()})
            doc->SetDefaults("Times New Roman", "Courier New", state.FontSize, 0, 0, plat::clWhite);
          what = "font size " + std::to_string(state.FontSize);
          ++fontChanges;
          break;
        case 1:
          state.ShowImages = !state.ShowImages;
          page->ShowImages = reference->ShowImages = state.ShowImages;
          what = state.ShowImages ? "pictures on" : "pictures off";
          ++switches;
          break;
        case 2:
          if (arrived < 4) {
            const std::string name = "p" + std::to_string(arrived++) + ".gif";
            Write(name, Gif(int(5 + r.Below(300)), int(5 + r.Below(90)), {0}));
            arrivedInCells += PictureArrives(*page, name);
            PictureArrives(*reference, name);
            what = name + " arrives";
            break;
          }
          [[fallthrough]];
        case 5:
          // Late only: a fresh document has the runs' sizes as the page gave them.
          if (step >= 10) {
            const int n = int(2 + r.Below(3));
            const int32_t points = int32_t(7 + r.Below(20));
            for (TSectionList* doc : {page.get(), reference.get()}) RunFontsChange(*doc, n, points);
            what = "every " + std::to_string(n) + "th run at " + std::to_string(points) + " points";
            runsChanged = true;
            ++runChanges;
            break;
          }
          [[fallthrough]];
        default:
          width = int32_t(std::stoi(r.Pick({"1024", "600", "230", "1600", "90", "777"})));
          what = "width " + std::to_string(width);
          break;
      }
      const std::vector<std::string> got = LaidOut(*page, width);
      ASSERT_GT(got.size(), 100u);
      // The reference measures its fonts and words anew and so keeps nothing.
      reference->UpdateSectionFonts();
      ASSERT_EQ(FirstDifference(got, LaidOut(*reference, width)), "")
          << "step " << step << " (" << what << ") at width " << width;
      if (state.ShowImages && !runsChanged) {
        ASSERT_EQ(FirstDifference(got, LaidOut(*Parsed(html, state), width)), "")
            << "step " << step << " (" << what << ") at width " << width << ", fresh";
        ++freshChecks;
      }
    }
  }
  host.folder = folder;
  // The sequences changed what the widths rest on, pictures in cells among them.
  EXPECT_GT(arrivedInCells, 4);
  EXPECT_GT(fontChanges, 2);
  EXPECT_GT(runChanges, 2);
  EXPECT_GT(switches, 2);
  EXPECT_GT(freshChecks, 20);
}

}  // namespace
}  // namespace hv::test
