// Tables read from small documents and laid out in a page: column widths
// and row heights worked out by hand, grids, cell alignment, the column
// limit in a page (alone and nested), a table whose layout fails after a
// good one, nesting at the parser's cap, and real documents laid out, drawn
// and checked cell by cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../document/DocumentTestSupport.h"
#include "../document/tables/TableFixture.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/parser/DocumentDump.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/parser/ParserState.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Png.h"
#include "platform/ui/Strings.h"

namespace hv::test {
namespace {

namespace fs = std::filesystem;

// A page with a recording host that collects error messages, and a 24-bit bitmap whose canvas is
// used for layout and drawing. The defaults are set before parsing, so the text is measured in
// known fonts.
struct TPage {
  TRecordingHost host;
  TSectionList doc{&host};
  plat::TStringList anchors;
  TParsedHead head;
  plat::TBitmap surface;

  explicit TPage(const std::string& Html, int Width = 600, int Height = 600) {
    surface.SetSize(Width, Height);
    surface.SetPixelFormat(plat::pf24bit);
    doc.SetDefaults("Liberation Serif", "Liberation Mono", 12, plat::clBlack, plat::clBlue, plat::clWhite);
    ParseHtmlBuffer(doc, anchors, Html.data(), int32_t(Html.size()), nullptr, nullptr, nullptr, head);
  }
  // Returns what the document's Layout returns, used in these tests as the page's height; the max
  // and chars outputs are thrown away.
  int32_t Layout(int32_t Width) {
    int32_t max = 0, chars = 0;
    return doc.Layout(surface.Canvas(), 0, Width, max, chars);
  }
  // Fills the bitmap with white before drawing, so any colour found afterwards was drawn by the
  // document.
  void Draw() {
    surface.Canvas().Brush().SetColor(plat::clWhite);
    surface.Canvas().FillRect(plat::Rect(0, 0, surface.Width(), surface.Height()));
    doc.Draw(surface.Canvas(), plat::Rect(0, 0, surface.Width(), surface.Height()), 2000, 0, 0);
  }
  // The tables of a cell and of every cell below it, outermost first.
  static void Tables(const TCell& Cell, std::vector<ThtmlTable*>& Out) {
    for (int i = 0; i < Cell.Count(); ++i) {
      auto* t = dynamic_cast<ThtmlTable*>(Cell.Items(i));
      if (!t) continue;
      Out.push_back(t);
      Tables(*t->Caption->Cell, Out);
      for (int r = 0; r < t->RowCount(); ++r)
        for (int c = 0; c < t->Row(r).Count(); ++c) Tables(*t->Row(r).Items(c)->Cell, Out);
    }
  }
  std::vector<ThtmlTable*> Tables() const {
    std::vector<ThtmlTable*> out;
    Tables(doc, out);
    return out;
  }
};

// ColumnWidths can hold more entries than ColumnCount, so only the first ColumnCount are compared.
std::vector<int32_t> Widths(const ThtmlTable& T) {
  return std::vector<int32_t>(T.ColumnWidths.begin(), T.ColumnWidths.begin() + T.ColumnCount);
}

// In every case BodyWidth is the sum of the columns plus one CellSpacing: 100+0 = 100, 145+145+10
// = 300, 3×4+2 = 14. Percentages take their share of the table width or of the 600-pixel page: 50%
// of 600 leaves 200 beside 100 fixed.
TEST(TableDocument, ColumnWidths) {
  // Empty cells measure nothing, so the widths follow from the attributes.
  struct {
    const char* Name;
    const char* Html;
    std::vector<int32_t> Widths;
    int32_t BodyWidth;
  } cases[] = {
      {"fixed beside free", "<table cellpadding=0 cellspacing=0><tr><td width=100></td><td></td></table>", {100, 0}, 100},
      {"percent of a fixed table", "<table width=400 cellpadding=0 cellspacing=0><tr><td width=25%></td><td></td></table>",
       {100, 300}, 400},
      {"fixed, percent and free",
       "<table width=600 cellpadding=0 cellspacing=0><tr><td width=100></td><td width=50%></td><td></td></table>",
       {100, 300, 200}, 600},
      {"halves with spacing", "<table width=300 cellspacing=10 cellpadding=0><tr><td width=50%></td><td width=50%></td></table>",
       {145, 145}, 300},
      {"percent of the page", "<table width=50% cellpadding=0 cellspacing=0><tr><td></td><td width=100></td></table>",
       {200, 100}, 300},
      // Padding 1 and spacing 2 make every column 4 wide at the least.
      {"defaults, nothing given", "<table><tr><td></td><td></td><td></td></table>", {4, 4, 4}, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPage page(c.Html);
    page.Layout(600);
    const auto tables = page.Tables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Widths(*tables[0]), c.Widths);
    EXPECT_EQ(tables[0]->BodyWidth, c.BodyWidth);
    // Widths from attributes alone must not raise any error message.
    EXPECT_TRUE(page.host.errors.empty());
  }
}

TEST(TableDocument, GridsAndRowHeights) {
  struct {
    const char* Name;
    const char* Html;
    const char* Shape;
    std::vector<int32_t> Heights;
  } cases[] = {
      {"rowspan over two rows with a height",
       "<table><tr><td rowspan=2 height=100></td><td></td></tr><tr><td></td></tr></table>", "XX/|X", {51, 51}},
      {"colspan and rowspan",
       "<table><tr><td colspan=2 rowspan=2 height=20></td><td></td><tr><td></td><tr><td></td><td></td><td></td></table>",
       "X-X/||X/XXX", {11, 11, 4}},
      {"rowspan past the last row", "<table><tr><td rowspan=9 height=30></td><tr><td></td></table>", "X/|X", {16, 16}},
      {"huge spans", "<table><tr><td rowspan=2147483647 colspan=2></td><td></td></table>", "X-X", {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPage page(c.Html);
    page.Layout(600);
    const auto tables = page.Tables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tabletest::GridShape(*tables[0]), c.Shape);
    std::vector<int32_t> heights;
    // RowHeight of each row in order; the expected heights come from the case table.
    for (int r = 0; r < tables[0]->RowCount(); ++r) heights.push_back(tables[0]->Row(r).RowHeight);
    EXPECT_EQ(heights, c.Heights);
  }
}

// BASELINE places the text at the top, like TOP. Both a missing VALIGN and the unknown value
// "sideways" place it in the middle.
TEST(TableDocument, CellAlignment) {
  // A 100-pixel cell beside one line of text: where that text sits.
  struct {
    const char* Cell;
    int Kind;  // 0 top, 1 middle, 2 bottom
  } cases[] = {
      {"<td valign=top>", 0},     {"<td valign=baseline>", 0}, {"<td>", 1},
      {"<td valign=middle>", 1},  {"<td valign=bottom>", 2},   {"<td valign=sideways>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Cell);
    TPage page(std::string("<table cellpadding=0 cellspacing=0><tr>") + c.Cell + "x</td><td height=100>y</td></table>");
    page.Layout(600);
    ThtmlTable& t = *page.Tables()[0];
    const TCellObj& cell = *t.Row(0).Items(0);
    ASSERT_EQ(cell.SpanHeight, 100);
    // With a content height of, say, 16, free is 84, and middle gives an offset of 42.
    const int32_t free = cell.SpanHeight - cell.ContentHeight;
    // A wide gap keeps the top, middle and bottom offsets clearly apart.
    EXPECT_GT(free, 50);
    EXPECT_EQ(cell.ContentOffset, c.Kind == 0 ? 0 : c.Kind == 1 ? free / 2 : free);
    // With padding and spacing 0, the cell's first item sits exactly ContentOffset below the
    // table's top.
    EXPECT_EQ(cell.Cell->Items(0)->TopY, t.TopY + cell.ContentOffset);
  }
}

// One row of n cells, each holding its number and an anchor named col plus that number, so anchors
// point into every column.
std::string Columns(int n) {
  std::string row = "<tr>";
  for (int i = 0; i < n; ++i) row += "<td>c" + std::to_string(i) + "<a name=col" + std::to_string(i) + ">x</a></td>";
  return row + "</tr>";
}

// 31 columns is over the limit in each case, whether the table stands alone or is nested one or
// two levels deep. Exactly one message is expected.
TEST(TableDocument, TooManyColumnsLeavesNothingDangling) {
  struct {
    const char* Name;
    std::string Html;
  } cases[] = {
      {"alone", "before<table>" + Columns(31) + "</table>after"},
      {"nested", "before<table><tr><td>outer<table>" + Columns(31) + "</table></td><td>x</td></table>after"},
      {"nested twice", "before<table><tr><td><table><tr><td><table>" + Columns(31) + "</table></table></table>after"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPage page(c.Html);
    const int32_t height = page.Layout(600);
    ASSERT_EQ(page.host.errors, std::vector<std::string>{"Table has too many Columns"});
    // The page keeps its text before and after the table; the table keeps
    // its place with no height, and what points into it still reads.
    ASSERT_EQ(page.doc.Count(), 3);
    auto* table = dynamic_cast<ThtmlTable*>(page.doc.Items(1));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->LayoutFailed());
    EXPECT_EQ(table->Height, 0);
    EXPECT_GT(height, 0);
    // The table has no height, so the text after it starts exactly where the text before it ends.
    EXPECT_EQ(page.doc.Items(2)->TopY, page.doc.Items(0)->Height);
    const std::string dump = DumpDocument(page.doc, page.anchors, page.head);
    EXPECT_NE(dump.find("anchor \"COL30\" -> #1 r"), std::string::npos) << dump;
    // Drawn, hit and laid out again: no second message.
    page.Draw();
    std::unique_ptr<TUrlTarget> link;
    TFormControlObj* control = nullptr;
    // Links and points are probed every 4 pixels down x = 20, across the place where the failed
    // table stands.
    for (int y = 0; y < height + 20; y += 4) page.doc.GetLinkAt(page.surface.Canvas(), 20, y, link, control);
    int32_t cx = 0, cy = 0, ch = 0;
    TCell* cell = nullptr;
    bool inText = false;
    for (int y = 0; y < height + 20; y += 4)
      page.doc.PointToIndex(page.surface.Canvas(), 20, y, cx, cy, ch, cell, inText);
    // The text of the failed table cannot be found.
    EXPECT_EQ(page.doc.FindText(0, "c30", false), -1);
    // Laying out again at another width gives the same height and raises no second message.
    EXPECT_EQ(page.Layout(400), height);
    EXPECT_EQ(page.host.errors.size(), 1u);
    page.doc.ClearContents();
  }
}

// A table laid out and drawn once, whose next layout fails (a block nested in
// a cell cannot be measured): its rows, caption and text numbers are still
// there from the good layout, yet it paints, measures and answers nothing.
TEST(TableDocument, AFailedTableKeepsItsOldContentOutOfReach) {
  using TReach = std::function<bool(TPage&, ThtmlTable&)>;
  // Samples every fourth pixel in both directions; only the low 24 bits are compared, the bits
  // that hold the colour.
  auto anyRed = [](TPage& p) {
    for (int y = 0; y < p.surface.Height(); y += 4)
      for (int x = 0; x < p.surface.Width(); x += 4)
        if ((p.surface.Canvas().Pixels(x, y) & 0xFFFFFF) == plat::clRed) return true;
    return false;
  };
  // Y 0 is the top of the caption, the one point a table with no height
  // could still be asked about.
  auto anyX = [](const std::function<bool(int32_t)>& Hit) {
    for (int32_t x = 0; x < 600; x += 2)
      if (Hit(x)) return true;
    return false;
  };
  // Walks every index from FirstIndex through FirstIndex + TextLength, both ends included.
  auto anyIndex = [](ThtmlTable& t, const std::function<bool(int32_t)>& Hit) {
    for (int32_t i = t.FirstIndex; i <= t.FirstIndex + t.TextLength; ++i)
      if (Hit(i)) return true;
    return false;
  };
  struct {
    const char* What;
    TReach Reaches;
  } cases[] = {
      {"drawn",
       [&](TPage& p, ThtmlTable&) {
         p.Draw();
         return anyRed(p);
       }},
      {"measured",
       [](TPage& p, ThtmlTable&) {
         int32_t min = 0, max = 0;
         p.doc.GetMinMaxWidth(p.surface.Canvas(), min, max);
         // The table is 500 wide, so a minimum width of 500 or more means it was measured.
         return min >= 500;
       }},
      {"copied",
       [](TPage& p, ThtmlTable&) {
         // Selects the whole document and copies it into a string, then detaches the string before
         // it goes out of scope.
         std::string copied;
         p.doc.CopyStream = &copied;
         p.doc.SelStart = 0;
         p.doc.SelEnd = p.doc.TextLength;
         p.doc.CopySelection();
         p.doc.CopyStream = nullptr;
         return copied.find("cap") != std::string::npos;
       }},
      {"searched", [](TPage&, ThtmlTable& t) { return t.FindText(0, "cap", false) >= 0; }},
      {"link",
       [&](TPage& p, ThtmlTable& t) {
         return anyX([&](int32_t x) {
           std::unique_ptr<TUrlTarget> link;
           TFormControlObj* control = nullptr;
           return t.GetLinkAt(p.surface.Canvas(), x, 0, link, control);
         });
       }},
      {"image",
       [&](TPage&, ThtmlTable& t) {
         return anyX([&](int32_t x) {
           TImageObj* image = nullptr;
           int32_t ix = 0, iy = 0;
           return t.GetImageAt(x, 0, image, ix, iy);
         });
       }},
      {"point",
       [&](TPage& p, ThtmlTable& t) {
         return anyX([&](int32_t x) {
           int32_t cx = 0, cy = 0, ch = 0;
           TCell* cell = nullptr;
           bool inText = false;
           return t.PointToIndex(p.surface.Canvas(), x, 0, cx, cy, ch, cell, inText) >= 0;
         });
       }},
      {"index",
       [&](TPage& p, ThtmlTable& t) {
         return anyIndex(t, [&](int32_t i) {
           int32_t x = 0, y = 0;
           return t.IndexToPoint(p.surface.Canvas(), i, x, y);
         });
       }},
      {"character",
       [&](TPage&, ThtmlTable& t) {
         return anyIndex(t, [&](int32_t i) {
           char ch = 0;
           TSectionBase* at = nullptr;
           return t.GetCharAt(i, ch, at);
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TPage page(
        "before<table width=500 bgcolor=red><caption><img src=none.gif width=30 height=20><a href=x.htm>cap</a>"
        "</caption><tr><td>cell text</table>after");
    page.Layout(600);
    page.Draw();
    ASSERT_EQ(page.doc.Count(), 3);
    auto* table = dynamic_cast<ThtmlTable*>(page.doc.Items(1));
    ASSERT_NE(table, nullptr);
    // Every probe must first reach the good table, so its failure to reach the failed table shows
    // something.
    EXPECT_TRUE(c.Reaches(page, *table)) << "the table laid out well";

    // A test section that fails when measured is added to the first cell, so the next layout of
    // the table fails.
    table->Row(0).Items(0)->Cell->AddSection(std::make_unique<TTestSection>(10, 0, TTestSection::MeasureError));
    page.Layout(600);
    ASSERT_TRUE(table->LayoutFailed());
    ASSERT_EQ(page.host.errors.size(), 1u);
    EXPECT_FALSE(c.Reaches(page, *table)) << "the failed table";
    // Cleared before the page is destroyed.
    page.doc.ClearContents();
  }
}

// Twenty more levels than kMaxTableDepth; the cap must hold while the inner and outer text are
// both kept.
TEST(TableDocument, NestingStopsAtTheCap) {
  const int depth = kMaxTableDepth + 20;
  std::string html;
  for (int i = 0; i < depth; ++i) html += "<table><tr><td>";
  html += "inner";
  for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
  html += "outer";
  TPage page(html);
  EXPECT_GT(page.Layout(600), 0);
  // The chain of tables is as deep as the cap allows.
  int levels = 0;
  const TCell* cell = &page.doc;
  // Follows the first table in the first cell of each level until a cell holds no table.
  for (;;) {
    const ThtmlTable* found = nullptr;
    for (int i = 0; i < cell->Count() && !found; ++i) found = dynamic_cast<const ThtmlTable*>(cell->Items(i));
    if (!found) break;
    ++levels;
    cell = found->Row(0).Items(0)->Cell.get();
  }
  EXPECT_EQ(levels, kMaxTableDepth);
  EXPECT_NE(page.doc.FindText(0, "inner", false), -1);
  auto* last = dynamic_cast<const TSection*>(page.doc.Items(page.doc.Count() - 1));
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->TextView().starts_with("outer"));
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every pair of drawn cells of one table apart, and every cell inside the
// table's body.
void ExpectCellsApart(const ThtmlTable& T) {
  std::vector<plat::TRect> boxes;
  int64_t rowY = 0;
  for (int r = 0; r < T.RowCount(); ++r) {
    int64_t cx = 0;
    for (int c = 0; c < T.Row(r).Count(); ++c) {
      const TCellObj& o = *T.Row(r).Items(c);
      if (!o.IsFiller()) {
        const plat::TRect box = plat::Rect(int(cx + T.CellSpacing), int(rowY + T.CellSpacing), int(cx + o.SpanWidth),
                                           int(rowY + o.SpanHeight));
        EXPECT_LE(box.right, T.BodyWidth);
        EXPECT_LE(box.bottom, T.BodyHeight);
        for (const plat::TRect& other : boxes) {
          plat::TRect both;
          EXPECT_FALSE(plat::IntersectRect(both, box, other)) << "row " << r << " cell " << c;
        }
        boxes.push_back(box);
      }
      cx += T.ColumnWidths[c];
    }
    rowY += T.Row(r).RowHeight;
  }
}

// The page comes from the system's installed documentation, and the test is skipped where it is
// missing. It needs at least two tables, one of them inside another.
TEST(TableDocument, NestedTablesOfARealPageDoNotOverlap) {
  const fs::path file = "/usr/share/doc/libxslt1-dev/html/index.html";
  if (!fs::exists(file)) GTEST_SKIP() << file << " is not installed";
  TPage page(ReadFile(file), 800, 1200);
  page.Layout(780);
  page.Draw();
  const auto tables = page.Tables();
  ASSERT_GE(tables.size(), 2u);
  bool nested = false;
  for (const ThtmlTable* t : tables) {
    ExpectCellsApart(*t);
    nested = nested || t->EnclosingCell != &page.doc;
  }
  EXPECT_TRUE(nested);
  EXPECT_TRUE(page.host.errors.empty());
}

// A first layout measures the help page's height, so the bitmap can hold it all: height plus 20,
// at most 12000. The drawing is also saved as a PNG next to the build.
TEST(TableDocument, HelpDocumentTablesDrawWithBorders) {
  const fs::path file = fs::path(KELVARO_SOURCE_DIR) / "medium/help/Hilfe.htm";
  TPage probe(ReadFile(file));
  const int32_t height = probe.Layout(600);
  TPage page(ReadFile(file), 620, std::min(height + 20, 12000));
  page.Layout(600);
  page.Draw();
  const fs::path dir = fs::path(KELVARO_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(plat::SavePng(page.surface, (dir / "help-tables.png").string()));
  const auto tables = page.Tables();
  ASSERT_GE(tables.size(), 2u);
  const plat::TColor shadow = plat::ColorToRGB(plat::clBtnShadow) & 0xFFFFFF;
  for (const ThtmlTable* t : tables) {
    ASSERT_TRUE(t->HasBorder);
    ExpectCellsApart(*t);
    // The body's raised frame: its right edge in the shadow colour all the
    // way down, and its left edge on the other side of the cells.
    const int right = t->DrawLeft + t->BodyWidth - 1;
    // A caption on top moves the body down by the caption's height.
    const int top = t->TopY + (t->CaptionOnTop ? t->CaptionHeight : 0);
    for (int y = top + 2; y < top + t->BodyHeight - 2; y += 5)
      EXPECT_EQ(page.surface.Canvas().Pixels(right, y) & 0xFFFFFF, shadow) << y;
    // The left edge must not be the shadow colour, so the frame is raised and not sunk.
    EXPECT_NE(page.surface.Canvas().Pixels(t->DrawLeft, top + 5) & 0xFFFFFF, shadow);
  }
}

// The fixed seed makes every run build the same 40 documents. Each next step advances the
// generator and uses the bits from 16 up, reduced modulo n.
TEST(TableDocument, TagSoupLaysOutDrawsAndAnswers) {
  // Table tags in random order with extreme values: whatever the grid
  // becomes, layout, drawing and lookups stay inside it.
  const char* pieces[] = {"<table", "</table>", "<tr", "</tr>", "<td", "</td>", "<th", "</th>", "<caption",
                          "</caption>", "text ", "<a name=n>a</a>", "<ul><li>", "</ul>", "<b>", "<font size=7>"};
  const char* attributes[] = {" colspan=2147483647", " rowspan=2147483647", " colspan=3", " rowspan=4",
                              " rowspan=0", " width=2147483647", " width=-5", " width=100%", " width=0%",
                              " height=2147483647", " height=-2147483648", " cellpadding=2147483647",
                              " cellspacing=2147483647", " border=2147483647", " hspace=-2147483648",
                              " bordercolor=red", " bgcolor=blue", " align=right", " align=center",
                              " valign=bottom", ""};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int doc = 0; doc < 40; ++doc) {
    std::string html;
    for (int i = 0; i < 300; ++i) {
      const std::string piece = pieces[next(std::size(pieces))];
      html += piece;
      // A piece ending in neither '>' nor a blank is an open start tag, so zero to two attributes
      // and a closing '>' are added, for example "<td" + " rowspan=4" + ">".
      if (piece.back() != '>' && piece.back() != ' ') {
        for (uint32_t k = next(3); k > 0; --k) html += attributes[next(std::size(attributes))];
        html += ">";
      }
    }
    SCOPED_TRACE(html);
    TPage page(html, 400, 400);
    const int32_t height = page.Layout(380);
    EXPECT_GE(height, 0);
    page.Draw();
    // Scrolls to half the height and draws again, so drawing is checked from a second position.
    page.doc.SetScrollTop(std::max(0, height / 2));
    page.Draw();
    int32_t cx = 0, cy = 0, ch = 0;
    TCell* cell = nullptr;
    bool inText = false;
    std::unique_ptr<TUrlTarget> link;
    TFormControlObj* control = nullptr;
    for (int y = 0; y < 400; y += 7)
      for (int x = 0; x < 400; x += 13) {
        page.doc.PointToIndex(page.surface.Canvas(), x, y, cx, cy, ch, cell, inText);
        page.doc.GetLinkAt(page.surface.Canvas(), x, y, link, control);
      }
    for (const ThtmlTable* t : page.Tables()) {
      // Only tables that laid out well and are normalized are checked: no cell's rows may run past
      // the last row.
      if (t->LayoutFailed() || !t->Normalized) continue;
      for (int r = 0; r < t->RowCount(); ++r)
        for (int c = 0; c < t->Row(r).Count(); ++c) EXPECT_LE(r + t->Row(r).Items(c)->RowSpan, t->RowCount());
    }
    // The dump only has to finish; its text is not checked.
    DumpDocument(page.doc, page.anchors, page.head);
  }
}

}  // namespace
}  // namespace hv::test
