// Drawing tables: the frames of bordered tables at several spacings, the
// colours of table, row and cell, the border colour between the cells,
// empty cells, and a picture of a table with text kept for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableFixture.h"
#include "htmlview/document/text/Section.h"
#include "platform/gfx/Png.h"

namespace hv::tabletest {
namespace {

constexpr plat::TColor kWhite = 0xFFFFFF, kRed = 0x0000FF, kLime = 0x00FF00, kBlue = 0xFF0000;

class TableDraw : public TableFixture {
 protected:
  void SetUp() override {
    Doc.BackgroundColor = plat::clWhite;
    Clear();
  }
  void Clear() {
    Canvas().Brush().SetStyle(plat::bsSolid);
    Canvas().Brush().SetColor(plat::clWhite);
    Canvas().FillRect(plat::Rect(0, 0, 800, 600));
  }
  plat::TColor At(int X, int Y) { return Canvas().Pixels(X, Y) & 0xFFFFFF; }
  void LayAndDraw(ThtmlTable& T, int32_t X = 10, int32_t Y = 10) {
    Lay(T, 400, Y);
    Indents.SetEdges(X, X + 400);
    T.Draw(Canvas(), plat::Rect(0, 0, 800, 600), Indents, X, Y);
  }
  static plat::TColor Shadow() { return plat::ColorToRGB(plat::clBtnShadow) & 0xFFFFFF; }
  static plat::TColor Light() { return plat::ColorToRGB(plat::clSilver) & 0xFFFFFF; }
};

TEST_F(TableDraw, BorderFramesAtEachSpacing) {
  struct {
    int32_t Border, Spacing;
    int32_t Effective;  // the spacing the table uses
  } cases[] = {{0, 0, 0}, {0, 3, 3}, {1, 0, 2}, {1, 3, 5}, {5, 0, 2}, {5, 4, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "BORDER=" << c.Border << " CELLSPACING=" << c.Spacing);
    Clear();
    auto t = MakeTable({{attrBORDER, c.Border, std::to_string(c.Border)},
                        {attrCELLSPACING, c.Spacing, std::to_string(c.Spacing)},
                        {attrCELLPADDING, 2, "2"}});
    AddRow(*t, {{1, 1, 40, 40, 20}, {1, 1, 40, 40, 20}});
    LayAndDraw(*t);
    const int s = c.Effective, cw = 44 + s, rh = 24 + s;
    ASSERT_EQ(t->CellSpacing, s);
    ASSERT_EQ(t->ColumnWidths[0], cw);
    ASSERT_EQ(t->Row(0).RowHeight, rh);
    ASSERT_EQ(t->BodyWidth, 2 * cw + s);
    const int bx = 10, top = 10, right = bx + t->BodyWidth - 1, bottom = top + rh + s - 1;
    const int midY = top + s + 10;
    const bool framed = c.Border > 0;
    // Raised frame around the body: light left and top, dark right and bottom.
    EXPECT_EQ(At(bx, midY), framed ? Light() : kWhite);
    EXPECT_EQ(At(bx + 20, top), framed ? Light() : kWhite);
    EXPECT_EQ(At(right, midY), framed ? Shadow() : kWhite);
    EXPECT_EQ(At(bx + 20, bottom), framed ? Shadow() : kWhite);
    // Sunken frame just outside each cell's rectangle.
    for (int col = 0; col < 2; ++col) {
      const int left = bx + col * cw + s - 1, cellRight = bx + (col + 1) * cw;
      EXPECT_EQ(At(left, midY), framed ? Shadow() : kWhite) << col;
      EXPECT_EQ(At(left + 10, top + s - 1), framed ? Shadow() : kWhite) << col;
      EXPECT_EQ(At(cellRight, midY), framed ? Light() : kWhite) << col;
      EXPECT_EQ(At(left + 10, top + rh), framed ? Light() : kWhite) << col;
      EXPECT_EQ(At(left + 10, midY), kWhite) << col;  // inside: the page
    }
    // Nothing right of or below the body.
    EXPECT_EQ(At(right + 1, midY), kWhite);
    EXPECT_EQ(At(bx + 20, bottom + 1), kWhite);
  }
}

TEST_F(TableDraw, ColoursOfTableRowAndCell) {
  auto t = MakeTable({{attrBGCOLOR, 0, "blue"}, {attrCELLSPACING, 4, "4"}});
  TCellList& first = AddRow(*t, {{1, 1, 40, 40, 20, {{attrBGCOLOR, 0, "red"}}}, {1, 1, 40, 40, 20}});
  ReadRowAttributes(first, Attrs({{attrBGCOLOR, 0, "lime"}}).get());
  AddRow(*t, {{1, 1, 40, 40, 20}, {1, 1, 40, 40, 20}});
  LayAndDraw(*t);
  const int cw = t->ColumnWidths[0], rh = t->Row(0).RowHeight;
  auto centre = [&](int row, int col) { return At(10 + col * cw + cw / 2 + 2, 10 + row * rh + rh / 2 + 2); };
  EXPECT_EQ(centre(0, 0), kRed);
  EXPECT_EQ(centre(0, 1), kLime);
  EXPECT_EQ(centre(1, 0), kBlue);
  EXPECT_EQ(centre(1, 1), kBlue);
  // The table's colour fills its cells only, not the spacing between them.
  EXPECT_EQ(At(10 + cw + 1, 10 + rh / 2), kWhite);
  EXPECT_EQ(At(10 + cw / 2, 10 + rh + 1), kWhite);
  // Each rectangle starts one spacing inside its column and row.
  EXPECT_EQ(At(10 + 3, 10 + 10), kWhite);
  EXPECT_EQ(At(10 + 4, 10 + 10), kRed);
}

TEST_F(TableDraw, BorderColourAndEmptyCells) {
  struct {
    bool Border, BorderColour;
    // Expected: a spacing pixel, the pixel left of the first cell's
    // rectangle (its frame when bordered), the centre of the empty cell,
    // the pixel left of where its rectangle would be.
    plat::TColor Spacing, Frame, EmptyCentre, EmptyFrame;
  } cases[] = {
      {false, false, kWhite, kWhite, kWhite, kWhite},
      {false, true, kLime, kLime, kLime, kLime},
      {true, false, kWhite, 0, kWhite, kWhite},
      {true, true, kLime, 0, kLime, kLime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "border " << c.Border << " colour " << c.BorderColour);
    Clear();
    std::vector<TAttr> a = {{attrCELLSPACING, 4, "4"}};
    if (c.Border) a.push_back({attrBORDER, 1, "1"});
    if (c.BorderColour) a.push_back({attrBORDERCOLOR, 0, "lime"});
    auto t = MakeTable(a);
    TCellList& row = t->AddRow(std::make_unique<TCellList>());
    AddCell(row, {1, 1, 40, 40, 20, {{attrBGCOLOR, 0, "red"}}});
    TCellSpec empty(1, 1, 40, 40, 20, {{attrBGCOLOR, 0, "red"}});
    empty.Empty = true;
    AddCell(row, empty);
    AddCell(row, {1, 1, 40, 40, 20});
    LayAndDraw(*t);
    const int s = t->CellSpacing, cw = t->ColumnWidths[0], midY = 10 + s + 8;
    const plat::TColor frame = c.Frame == 0 ? Shadow() : c.Frame;
    EXPECT_EQ(At(10 + s / 2, midY), c.Spacing);  // spacing left of the first cell
    EXPECT_EQ(At(10 + s - 1, midY), frame);      // the first cell's left edge
    // The empty cell (an empty column of width 0 + padding): no fill, no frame.
    const int emptyLeft = 10 + cw + s;
    EXPECT_EQ(At(emptyLeft + 1, midY), c.EmptyCentre);
    EXPECT_EQ(At(emptyLeft - 1, midY), c.EmptyFrame);
  }
}

TEST_F(TableDraw, OutsideTheClipNothingIsDrawn) {
  auto t = MakeTable({{attrBORDER, 1, "1"}, {attrBGCOLOR, 0, "red"}});
  AddRow(*t, {{1, 1, 40, 40, 20}});
  Lay(*t, 400, 300);
  Indents.SetEdges(10, 410);
  for (const plat::TRect clip : {plat::Rect(0, 0, 800, 300), plat::Rect(0, 301 + t->Height, 800, 600)}) {
    EXPECT_EQ(t->Draw(Canvas(), clip, Indents, 10, 300), 300 + t->Height);
    for (int y = 0; y < 600; y += 3)
      for (int x = 0; x < 100; x += 3) ASSERT_EQ(At(x, y), kWhite) << x << "," << y;
  }
}

TEST_F(TableDraw, PictureOfATable) {
  // Text cells with every kind of colour and a border, drawn into a
  // picture kept beside the build for looking at; the pixel checks are the
  // ones that matter here.
  TMyFont font;
  font.SetName("Liberation Sans");
  font.NominalPoints = 12;
  font.SetSize(12);
  font.SetColor(plat::clBlack);
  auto t = MakeTable({{attrBORDER, 1, "1"}, {attrCELLPADDING, 4, "4"}, {attrBORDERCOLOR, 0, "navy"},
                      {attrBGCOLOR, 0, "#FFFFE0"}});
  const char* texts[3][3] = {{"Taste", "Wirkung", "Hinweis"},
                             {"F1", "Hilfe zeigen", "immer"},
                             {"Esc", "Fenster schliessen", "nur im Hilfefenster"}};
  for (int r = 0; r < 3; ++r) {
    TCellList& row = t->AddRow(std::make_unique<TCellList>());
    if (r == 0) ReadRowAttributes(row, Attrs({{attrBGCOLOR, 0, "silver"}}).get());
    for (int c = 0; c < 3; ++c) {
      auto attrs = Attrs(r == 2 && c == 0 ? std::vector<TAttr>{{attrBGCOLOR, 0, "aqua"}} : std::vector<TAttr>{});
      auto obj = std::make_unique<TCellObj>(&Doc, cvMiddle, attrs.get());
      auto text = std::make_unique<TSection>(0, font, nullptr, taLeftAlign);
      text->AppendText(texts[r][c]);
      obj->Cell->AddSection(std::move(text));
      row.AddCell(std::move(obj));
    }
  }
  Doc.SetDefaults("Liberation Sans", "Liberation Mono", 12, plat::clBlack, plat::clBlue, plat::clWhite);
  Canvas().Font().Assign(&font);
  LayAndDraw(*t, 20, 20);
  const std::filesystem::path dir = std::filesystem::path(KELVARO_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(plat::SavePng(Bitmap, (dir / "table.png").string()));

  // Spacing in the border colour, the header row silver, the aqua cell,
  // the others in the table's colour; ink inside the cells.
  const int s = t->CellSpacing, rh0 = t->Row(0).RowHeight;
  EXPECT_EQ(At(20 + 1, 20 + rh0 / 2), 0x800000u);
  EXPECT_EQ(At(20 + s + 1, 20 + s + 1), 0xC0C0C0u);
  EXPECT_EQ(At(20 + s + 1, 20 + rh0 + t->Row(1).RowHeight + s + 1), 0xFFFF00u);
  EXPECT_EQ(At(20 + t->ColumnWidths[0] + s + 1, 20 + rh0 + s + 1), 0xE0FFFFu);
  int ink = 0;
  for (int y = 20; y < 20 + t->Height; ++y)
    for (int x = 20; x < 20 + t->BodyWidth; ++x) ink += At(x, y) == 0;
  EXPECT_GT(ink, 100);
  // Every column wide enough for its longest text on one line: the rows
  // are of one text line each.
  EXPECT_EQ(t->Row(1).RowHeight, t->Row(2).RowHeight);
}

}  // namespace
}  // namespace hv::tabletest
