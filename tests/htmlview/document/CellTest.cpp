// Cells and the document root built in code: layout of a flow of sections,
// a section that fails its layout, clearing, and the lookups by height.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "htmlview/document/IndentManager.h"
#include "htmlview/document/UrlTarget.h"
#include "platform/gfx/Bitmap.h"

namespace hv {
namespace {

using test::TContainerSection;
using test::TRecordingHost;
using test::TTestSection;

// Fixture that builds documents in code on a 200x200 24-bit canvas. The recording host collects
// reported errors. The freed-section counter is reset so each test counts only its own frees.
class CellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.SetSize(200, 200);
    surface.SetPixelFormat(plat::pf24bit);
    test::FreedSections() = 0;
  }
  // The cell takes ownership; the returned pointer stays valid until the cell frees the section.
  TTestSection* Add(TCell& cell, int32_t height, int32_t text = 0,
                    TTestSection::TFailure failure = TTestSection::None) {
    auto s = std::make_unique<TTestSection>(height, text, failure);
    TTestSection* raw = s.get();
    cell.AddSection(std::move(s));
    return raw;
  }
  // Lays out from Y 0 and returns the height; the maximum width and the character counter are
  // discarded.
  int32_t LayOut(TSectionList& doc, int32_t width = 200) {
    int32_t max = 0, chars = 0;
    return doc.Layout(surface.Canvas(), 0, width, max, chars);
  }
  int32_t Paint(TSectionList& doc) {
    // Draws through a 200x200 clip; the tests compare its result with the content's bottom.
    return doc.Draw(surface.Canvas(), plat::Rect(0, 0, 200, 200), 2000, 0, 0);
  }

  plat::TBitmap surface;
  TRecordingHost host;
};

TEST_F(CellTest, LayoutStacksSectionsAndNumbersCharacters) {
  TSectionList doc(&host);
  TTestSection* a = Add(doc, 10, 4);
  TTestSection* b = Add(doc, 20, 0);
  TTestSection* c = Add(doc, 5, 7);
  c->width = 350;
  int32_t max = 0, chars = 3;
  // Traced from Y 7: a spans 7..17, b 17..37 and c 37..42, so the height is 42 - 7 = 35.
  // Characters start at 3 and grow by 4, 0 and 7 to 14, so c begins at 7. The widest section, c at
  // 350, sets max even though the flow is 200 wide.
  EXPECT_EQ(doc.Layout(surface.Canvas(), 7, 200, max, chars), 35);
  EXPECT_EQ(max, 350);
  EXPECT_EQ(chars, 14);
  EXPECT_EQ(doc.FirstIndex, 3);
  EXPECT_EQ(doc.TextLength, 11);
  EXPECT_EQ(a->TopY, 7);
  EXPECT_EQ(b->TopY, 17);
  EXPECT_EQ(c->TopY, 37);
  EXPECT_EQ(c->FirstIndex, 7);
  EXPECT_EQ(doc.Indents->FlowWidth, 200);
}

TEST_F(CellTest, FloatBelowTheLastSectionLengthensTheCell) {
  struct TFloatingBlock : TTestSection {
    TFloatingBlock() : TTestSection(10) {}
    int32_t DoLayout(plat::TCanvas& C, int32_t Y, IndentManager& I, int32_t& M, int32_t& Ch) override {
      I.AddFloat(Y, 40, 300, fsFloatLeft);
      return TTestSection::DoLayout(C, Y, I, M, Ch);
    }
  };
  TSectionList doc(&host);
  doc.AddSection(std::make_unique<TFloatingBlock>());
  Add(doc, 20);
  int32_t max = 0, chars = 0;
  // The float starts at Y 5 and reaches 305, past the sections' end at 35, so the height is 305 -
  // 5 = 300.
  EXPECT_EQ(doc.Layout(surface.Canvas(), 5, 200, max, chars), 300);
}

TEST_F(CellTest, AddSectionBindsTheDocumentAndIgnoresNil) {
  struct TCompleted : TTestSection {
    TCompleted() : TTestSection(1) {}
    void FinishForCell() override { finishedWithoutDocument = Document == nullptr; }
    void UpdateMetrics() override { metricsWithDocument = Document != nullptr; }
    bool finishedWithoutDocument = false, metricsWithDocument = false;
  };
  TSectionList doc(&host);
  // A null section is ignored and not counted.
  doc.AddSection(nullptr);
  EXPECT_EQ(doc.Count(), 0);
  auto s = std::make_unique<TCompleted>();
  TCompleted* raw = s.get();
  doc.AddSection(std::move(s));
  EXPECT_EQ(doc.Count(), 1);
  EXPECT_EQ(raw->Document, &doc);
  // FinishForCell runs before Document is set and UpdateMetrics after it; these flags record that
  // order.
  EXPECT_TRUE(raw->finishedWithoutDocument);
  EXPECT_TRUE(raw->metricsWithDocument);
}

// A section whose layout raises the layout error stays where it is with no
// height; what points into it stays valid through later layouts and paints.
TEST_F(CellTest, LayoutErrorKeepsTheSectionInPlaceAndReportsOnce) {
  TSectionList doc(&host);
  TTestSection* before = Add(doc, 10, 3);
  TTestSection* failing = Add(doc, 40, 5, TTestSection::LayoutError);
  TTestSection* after = Add(doc, 20, 2);
  TTestSection* anchor = failing;  // as the anchor list holds it

  // The failing section keeps zero height, so b spans 0..10 and after spans 10..30. The error goes
  // to the host, and before is not laid out again.
  EXPECT_EQ(LayOut(doc), 30);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Table has too many Columns");
  EXPECT_EQ(doc.Count(), 3);
  EXPECT_TRUE(failing->LayoutFailed());
  EXPECT_EQ(failing->Height, 0);
  EXPECT_EQ(anchor->TopY, 10) << "a jump to an anchor inside goes where it stood";
  EXPECT_EQ(after->TopY, 10);
  EXPECT_EQ(before->layouts, 1);

  EXPECT_EQ(LayOut(doc), 30);
  // A second layout, also at another width, neither re-lays out the failed section nor reports
  // again.
  EXPECT_EQ(LayOut(doc, 150), 30);
  EXPECT_EQ(Paint(doc), 30);
  EXPECT_EQ(host.errors.size(), 1u) << "later layouts do not meet the error again";
  EXPECT_EQ(failing->layouts, 1);
  EXPECT_EQ(failing->draws, 0) << "its content is not shown";
  EXPECT_EQ(after->draws, 1);
  EXPECT_EQ(anchor->TopY, 10);

  int32_t top = -1;
  int index = -1;
  // Y 12 skips the zero-height failed section at index 1 and lands in after.
  EXPECT_EQ(doc.SectionAtY(12, top, index), after);
  EXPECT_EQ(index, 2);
  doc.ClearContents();
  // All three sections, the failed one included, are freed exactly once.
  EXPECT_EQ(test::FreedSections(), 3);
}

// The error of a block nested in another block's cell comes out of the
// outer block's layout: the outer block is kept whole, nested content too.
TEST_F(CellTest, NestedLayoutErrorKeepsTheWholeOuterBlock) {
  TSectionList doc(&host);
  Add(doc, 10);
  auto outer = std::make_unique<TContainerSection>(&doc);
  TContainerSection* table = outer.get();
  auto nested = std::make_unique<TTestSection>(30, 0, TTestSection::MeasureError);
  TTestSection* nestedAnchor = nested.get();
  table->inner.AddSection(std::make_unique<TTestSection>(12, 4));
  table->inner.AddSection(std::move(nested));
  doc.AddSection(std::move(outer));
  Add(doc, 20);

  // The container fails as a whole and gets no height, so the total is 10 + 20 = 30.
  EXPECT_EQ(LayOut(doc), 30);
  EXPECT_EQ(LayOut(doc), 30);
  EXPECT_EQ(Paint(doc), 30);
  EXPECT_EQ(host.errors.size(), 1u);
  EXPECT_TRUE(table->LayoutFailed());
  EXPECT_EQ(table->TopY, 10);
  EXPECT_EQ(nestedAnchor->Document, &doc);  // still alive and readable
  EXPECT_EQ(table->inner.Count(), 2);
  doc.ClearContents();
  // The first section, the container, its two inner sections and the last section make 5.
  EXPECT_EQ(test::FreedSections(), 5);
}

// Any other error passes on; clearing afterwards frees every section once.
TEST_F(CellTest, ClearingAfterAFailedLayoutFreesEverythingOnce) {
  {
    TSectionList doc(&host);
    Add(doc, 10);
    Add(doc, 10, 0, TTestSection::OtherError);
    Add(doc, 10);
    auto outer = std::make_unique<TContainerSection>(&doc);
    outer->inner.AddSection(std::make_unique<TTestSection>(5));
    doc.AddSection(std::move(outer));
    // Puts a record into the indents, so the clear below can be shown to empty it.
    doc.Indents->SetListLevel(0, 3);
    // A failure other than the layout error propagates as an exception and is not reported to the
    // host.
    EXPECT_THROW(LayOut(doc), std::runtime_error);
    EXPECT_TRUE(host.errors.empty());
    doc.ClearContents();
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_EQ(doc.Indents->LeftRecords.Count(), 0);
    // The three top sections, the container and its inner section make 5.
    EXPECT_EQ(test::FreedSections(), 5);
    // The emptied root lays out and paints again.
    Add(doc, 8);
    EXPECT_EQ(LayOut(doc), 8);
    EXPECT_EQ(Paint(doc), 8);
  }
  EXPECT_EQ(test::FreedSections(), 6) << "the root's destructor frees what is left";
}

TEST_F(CellTest, ClearContentsKeepsDefaultsAndEmptiesThePage) {
  TSectionList doc(&host);
  // A 40-character name is cut to kMaxFontNameLength; setting the background colour notifies the
  // host once.
  doc.SetDefaults("Arial", std::string(40, 'x'), 14, plat::clNavy, plat::clRed, plat::clSilver);
  EXPECT_EQ(doc.PreFontName.size(), kMaxFontNameLength);
  EXPECT_EQ(host.backgroundChanges, 1);
  doc.SetScrollTop(40);
  doc.SelStart = 3;
  doc.SelEnd = 9;
  doc.Maps.Emplace<plat::TObject>();
  doc.Forms.Emplace<plat::TObject>();
  doc.PendingImages.Add("a.gif");
  Add(doc, 10);
  // Content, selection and pending lists are emptied; the defaults and the scroll position
  // survive.
  doc.ClearContents();
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(doc.Maps.Count(), 0);
  EXPECT_EQ(doc.Forms.Count(), 0);
  EXPECT_EQ(doc.PendingImages.Count(), 0);
  EXPECT_EQ(doc.SelStart, 0);
  EXPECT_EQ(doc.SelEnd, 0);
  EXPECT_EQ(doc.FontName, "Arial");
  EXPECT_EQ(doc.FontSize, 14);
  EXPECT_EQ(doc.BackgroundColor, plat::clSilver);
  EXPECT_EQ(doc.ScrollTop, 40);
}

TEST_F(CellTest, LookupsByHeight) {
  TSectionList doc(&host);
  TTestSection* a = Add(doc, 10, 10);
  Add(doc, 0, 0);
  TTestSection* c = Add(doc, 30, 30);
  // Layout puts a at 0..10, the empty section at 10 with no height, and c at 10..40.
  LayOut(doc);
  struct {
    int32_t Y;
    TTestSection* Section;
    int32_t Top;
    int Index;
  } cases[] = {{0, a, 0, 0}, {9, a, 0, 0}, {10, c, 10, 2}, {39, c, 10, 2}, {40, nullptr, -1, -1},
               {-5, a, 0, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Y);
    int32_t top = -1;
    int index = -1;
    EXPECT_EQ(doc.SectionAtY(k.Y, top, index), k.Section);
    EXPECT_EQ(top, k.Top);
    EXPECT_EQ(index, k.Index);
  }
  int32_t cx = 0, cy = 0, ch = 0;
  TCell* cell = nullptr;
  bool inText = false;
  // Y 25 lies 15 rows into c, whose characters start at 10, giving 10 + 15.
  EXPECT_EQ(doc.PointToIndex(surface.Canvas(), 5, 25, cx, cy, ch, cell, inText), 10 + 15);
  EXPECT_EQ(cy, 25);
  EXPECT_EQ(cell, &doc);
  EXPECT_EQ(doc.PointToIndex(surface.Canvas(), 5, 400, cx, cy, ch, cell, inText), -1);

  struct {
    int N;
    int32_t Top;
  } tops[] = {{0, 0}, {-5, 0}, {1, 10}, {2, 10}, {3, 10}, {1000, 10}};
  for (const auto& t : tops) EXPECT_EQ(doc.GetSectionTop(t.N), t.Top) << t.N;
  TSectionList empty(&host);
  EXPECT_EQ(empty.GetSectionTop(3), 0);
}

// A link hanging below its section (a float) is still found there.
TEST_F(CellTest, LinkBandUsesTheDrawnHeight) {
  TSectionList doc(&host);
  TTestSection* a = Add(doc, 10);
  a->link = "a.htm";
  // a's band runs 0..35 and so covers b at 10..20. a is found first for Y 15, and Y 35 lies past
  // both bands.
  a->hangBelow = 25;
  TTestSection* b = Add(doc, 10);
  b->link = "b.htm";
  LayOut(doc);
  struct {
    int32_t Y;
    std::string Url;
  } cases[] = {{5, "a.htm#5"}, {15, "a.htm#15"}, {34, "a.htm#34"}, {35, ""}, {-1, ""}};
  for (const auto& c : cases) {
    std::unique_ptr<TUrlTarget> link;
    // A non-null placeholder, so the check below proves that GetLinkAt sets the control to null.
    TFormControlObj* control = reinterpret_cast<TFormControlObj*>(&doc);
    bool found = doc.GetLinkAt(surface.Canvas(), 3, c.Y, link, control);
    EXPECT_EQ(found, !c.Url.empty()) << c.Y;
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(link ? link->LinkUrl : "", c.Url);
  }
}

TEST_F(CellTest, CopySelectionWalksTheSelectedSections) {
  TSectionList doc(&host);
  std::string copy;
  doc.CopyStream = &copy;
  const char* names[] = {"a", "b", "c", "d"};
  for (const char* n : names) Add(doc, 10, 5)->name = n;
  LayOut(doc);
  struct {
    int32_t Start, End;
    std::string Copied;
  } cases[] = {{0, 0, ""}, {7, 3, ""}, {0, 5, "a"}, {4, 6, "ab"}, {5, 15, "bc"}, {12, 99, "cd"}};
  for (const auto& c : cases) {
    copy.clear();
    doc.SelStart = c.Start;
    doc.SelEnd = c.End;
    doc.CopySelection();
    EXPECT_EQ(copy, c.Copied) << c.Start << ".." << c.End;
  }
}

TEST_F(CellTest, DocumentSizesNearTheIntegerLimitStayInRange) {
  TSectionList doc(&host);
  for (int i = 0; i < 4; ++i) Add(doc, INT_MAX, 0);
  Add(doc, -INT_MAX, 0);
  int32_t max = 0, chars = 0;
  // Four INT_MAX heights and one of -INT_MAX are laid out from INT_MAX. The height comes back as 1
  // << 30 and the flow width as 32767.
  EXPECT_EQ(doc.Layout(surface.Canvas(), INT_MAX, INT_MAX, max, chars), 1 << 30);
  EXPECT_EQ(doc.Indents->FlowWidth, 32767);
  int32_t top = 0;
  int index = 0;
  EXPECT_EQ(doc.SectionAtY((1 << 30) - 1, top, index), doc.Items(0));
  EXPECT_EQ(doc.SectionAtY(INT_MAX - 1, top, index), nullptr);
  EXPECT_EQ(doc.GetSectionTop(4), 1 << 30);

  TSectionList low(&host);
  Add(low, 5);
  Add(low, 10, 3);
  // A start of INT_MIN is kept at -(1 << 30).
  low.Layout(surface.Canvas(), INT_MIN, 100, max, chars);
  EXPECT_EQ(low.TopY, -(1 << 30));
  low.Layout(surface.Canvas(), 0, 100, max, chars);
  int32_t cx = 0, cy = 0, ch = 0;
  TCell* cell = nullptr;
  bool inText = false;
  // A point at INT_MIN gives a negative index and no cell.
  EXPECT_LT(low.PointToIndex(surface.Canvas(), 0, INT_MIN, cx, cy, ch, cell, inText), 0);
  EXPECT_EQ(cell, nullptr);
}

// A long cell draws only the sections whose bands reach into the clip (a
// float hanging below its section counts), and gives the same Y below its
// last section as a walk over all of them.
TEST_F(CellTest, DrawingGoesStraightToTheSectionsInTheClip) {
  TSectionList doc(&host);
  std::vector<TTestSection*> sections;
  for (int i = 0; i < 200; ++i) sections.push_back(Add(doc, 10));
  // Section 20's band therefore runs from 200 down to 510.
  sections[20]->hangBelow = 300;  // reaches from 200 down to 510
  LayOut(doc);
  struct Case {
    int32_t scroll;
    std::vector<int> drawn;  // first and last index drawn, then the hanging one if apart
  };
  // With the 200-row clip, scroll 250 shows 250..450. The run starts at 20 and takes 21..24 along
  // with it. At 600 and 1950, sections 59 and 194 end exactly at the clip top and still count.
  const Case cases[] = {
      {0, {0, 19}},     // rows 0..199 of the clip: sections 0..19
      {250, {20, 44}},  // the hanging section 20 reaches into the clip at 250
      {600, {59, 79}},  {1950, {194, 199}}, {5000, {}},  // a band ending at the clip top still counts
  };
  for (const Case& c : cases) {
    for (TTestSection* t : sections) t->draws = 0;
    doc.SetScrollTop(c.scroll);
    // The returned bottom is the whole 200 x 10 = 2000, whichever sections were drawn.
    EXPECT_EQ(Paint(doc), 2000) << c.scroll;
    std::vector<int> drawn;
    for (int i = 0; i < 200; ++i)
      if (sections[i]->draws > 0) drawn.push_back(i);
    if (c.drawn.empty()) {
      EXPECT_TRUE(drawn.empty()) << c.scroll;
      continue;
    }
    ASSERT_FALSE(drawn.empty()) << c.scroll;
    EXPECT_EQ(drawn.front(), c.drawn[0]) << c.scroll;
    EXPECT_EQ(drawn.back(), c.drawn[1]) << c.scroll;
    EXPECT_EQ(static_cast<int>(drawn.size()), c.drawn[1] - c.drawn[0] + 1) << c.scroll;
  }
  // A change that no layout followed: every section is drawn again.
  doc.AddSection(std::make_unique<TTestSection>(10));
  for (TTestSection* t : sections) t->draws = 0;
  doc.SetScrollTop(600);
  EXPECT_EQ(Paint(doc), 2000);
  for (TTestSection* t : sections) EXPECT_EQ(t->draws, 1);
}

}  // namespace
}  // namespace hv
