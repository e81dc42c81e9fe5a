// The view as it is made, its properties, which scroll bars it shows, its
// frame, and what it answers the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewFixture.h"
#include "htmlview/document/DocumentTestSupport.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/SharedImages.h"
#include "platform/ui/Image.h"
#include "support/TestDriver.h"

namespace hv::test {
namespace {

using Creation = ViewTest;

TEST_F(Creation, MakesItsPartsInOrderWithTheirSettings) {
  THtmlView fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 150);
  EXPECT_EQ(fresh.Height(), 150);
  ASSERT_EQ(fresh.ComponentCount(), 4);
  EXPECT_EQ(fresh.Components(0), fresh.PaintBox());
  EXPECT_EQ(fresh.Components(1), fresh.GetPaintPanel());
  EXPECT_EQ(fresh.Components(2), fresh.VScrollBar());
  EXPECT_EQ(fresh.Components(3), fresh.HScrollBar());
  EXPECT_EQ(fresh.PaintPanel(), fresh.GetPaintPanel());
  EXPECT_EQ(fresh.Cursor(), crViewerIBeam);
  EXPECT_EQ(fresh.GetPaintPanel()->Cursor(), crViewerIBeam);
  EXPECT_EQ(fresh.VScrollBar()->Kind(), plat::sbVertical);
  EXPECT_EQ(fresh.VScrollBar()->SmallChange, 16);
  EXPECT_EQ(fresh.HScrollBar()->SmallChange, 15);
  EXPECT_EQ(fresh.BarThickness(), plat::TScrollBar::kThickness);
  EXPECT_FALSE(fresh.VScrollBar()->Visible());
  EXPECT_FALSE(fresh.HScrollBar()->Visible());
  EXPECT_FALSE(fresh.VScrollBar()->TabStop());
  EXPECT_FALSE(fresh.TabStop());
  EXPECT_FALSE(fresh.ViewImages());
  EXPECT_EQ(fresh.DefBackground(), plat::clBtnFace);
  EXPECT_EQ(fresh.DefFontColor(), plat::clBtnText);
  EXPECT_EQ(fresh.DefHotSpotColor(), static_cast<plat::TColor>(0xFF0000));
  EXPECT_EQ(fresh.DefFontSize(), 12);
  EXPECT_EQ(fresh.DefFontName(), "Times New Roman");
  EXPECT_EQ(fresh.DefPreFontName(), "Courier New");
  EXPECT_EQ(fresh.ImageCacheCount(), 5);
  EXPECT_EQ(ImageCache->CacheLimit, 5);
  EXPECT_EQ(fresh.HistoryMaxCount(), 0);
  EXPECT_EQ(fresh.MarginHeight(), 5);
  EXPECT_EQ(fresh.MarginWidth(), 10);
  EXPECT_EQ(fresh.ScrollBars(), plat::ssBoth);
  EXPECT_EQ(fresh.BorderStyle(), htFocused);
  EXPECT_EQ(fresh.CharSet(), 1);
  EXPECT_EQ(fresh.LoadedFileName(), "");
  EXPECT_EQ(fresh.Document().Count(), 0);
  EXPECT_EQ(fresh.Document().Viewer(), &fresh);
}

using Properties = ViewTest;

TEST_F(Properties, OutOfRangeValuesAreIgnoredOrClamped) {
  struct Case {
    int32_t value;
    bool margin;  // taken as a margin
    int32_t cache;
  };
  // Margins of 0 to 50 are taken, while 51 and negatives leave the previous value. The cache count
  // is clamped to 0..20 and shared with the global ImageCache.
  for (const Case& c : {Case{51, false, 20}, Case{-1, false, 0}, Case{50, true, 20}, Case{0, true, 0},
                        Case{7, true, 7}, Case{25, true, 20}, Case{-3, false, 0}}) {
    // Resetting first makes a refused value show as the default.
    view->SetMarginWidth(10);
    view->SetMarginWidth(c.value);
    EXPECT_EQ(view->MarginWidth(), c.margin ? c.value : 10) << c.value;
    view->SetMarginHeight(5);
    view->SetMarginHeight(c.value);
    EXPECT_EQ(view->MarginHeight(), c.margin ? c.value : 5) << c.value;
    view->SetImageCacheCount(c.value);
    EXPECT_EQ(view->ImageCacheCount(), c.cache) << c.value;
    EXPECT_EQ(ImageCache->CacheLimit, c.cache) << c.value;
  }
  // Sizes below 6 are raised to 6, for example 3 and -40 both give 6. The size is passed on to the
  // document.
  for (auto [set, got] : {std::pair{3, 6}, {6, 6}, {-40, 6}, {14, 14}}) {
    view->SetDefFontSize(set);
    EXPECT_EQ(view->DefFontSize(), got);
    EXPECT_EQ(view->Document().FontSize, got);
  }
}

TEST_F(Properties, FontNamesCompareWithoutCaseAndAreCutForTheDocument) {
  // A name that differs only in case keeps the current spelling.
  view->SetDefFontName("times new roman");
  EXPECT_EQ(view->DefFontName(), "Times New Roman");
  EXPECT_EQ(view->Document().FontName, "Times New Roman");
  const std::string longName(40, 'F');
  view->SetDefFontName(longName);
  EXPECT_EQ(view->DefFontName(), longName);
  // The document gets only the first 33 characters, while the view keeps the whole name.
  EXPECT_EQ(view->Document().FontName, longName.substr(0, 33));
  view->SetDefPreFontName("COURIER NEW");
  EXPECT_EQ(view->DefPreFontName(), "Courier New");
  view->SetDefPreFontName("Liberation Mono");
  EXPECT_EQ(view->Document().PreFontName, "Liberation Mono");
}

TEST_F(Properties, AMarginChangeLaysOutAgainAndKeepsThePlace) {
  view->LoadHtmlFile(Write("seite.htm", Paragraphs(150)));
  view->SetVScrollPosition(2000);
  const PositionMark mark = view->GetPositionMark();
  const int32_t height = view->DocHeight();
  view->SetMarginWidth(40);
  // A wider margin leaves less width for text, so there are more lines. The section under the
  // position mark stays the same.
  EXPECT_GT(view->DocHeight(), height);  // narrower text, more lines
  EXPECT_EQ(MarkSection(view->GetPositionMark()), MarkSection(mark));
  view->SetMarginHeight(20);
  EXPECT_EQ(MarkSection(view->GetPositionMark()), MarkSection(mark));
}

TEST_F(Properties, RequestsWhileBusyAreRefused) {
  view->LoadHtmlFile(Write("eins.htm", Paragraphs(5)));
  // The handler runs when the second load turns busy. Every setter and ClearDocument is refused
  // then, so the defaults remain and the new document is not cleared.
  view->OnProcessing = [&](plat::TObject*, bool on) {
    if (!on) return;
    view->SetViewImages(true);
    view->SetMarginWidth(30);
    view->SetMarginHeight(30);
    view->SetDefBackground(plat::clRed);
    view->ClearDocument();
  };
  view->LoadHtmlFile(Write("zwei.htm", Paragraphs(5)));
  EXPECT_FALSE(view->ViewImages());
  EXPECT_EQ(view->MarginWidth(), 10);
  EXPECT_EQ(view->MarginHeight(), 5);
  EXPECT_EQ(view->DefBackground(), plat::clBtnFace);
  EXPECT_GT(view->Document().Count(), 0);
}

TEST_F(Properties, NoSelectDropsTheSelection) {
  view->Document().SelStart = 3;
  view->Document().SelEnd = 9;
  view->SetNoSelect(true);
  EXPECT_EQ(view->Document().SelStart, -1);
  EXPECT_EQ(view->Document().SelEnd, -1);
  // Turning NoSelect off again does not bring the old selection back.
  view->SetNoSelect(false);
  EXPECT_EQ(view->Document().SelStart, -1);
}

TEST_F(Properties, HandlersArePassedToTheDocument) {
  int requests = 0;
  view->SetOnImageRequest([&](plat::TObject*, const std::string&, plat::TMemoryStream*&) { ++requests; });
  view->SetOnScript([&](plat::TObject*, const std::string&, const std::string&) { ++requests; });
  view->SetOnObjectClick([&](plat::TObject*, plat::TObject*, const std::string&) { ++requests; });
  plat::TMemoryStream* stream = nullptr;
  // Handlers set on the view are reached through the document's own handler members, and setting
  // null empties the document's.
  view->Document().OnImageRequest(view, "a.gif", stream);
  view->Document().OnScript(view, "JavaScript", "x");
  view->Document().OnObjectClick(view, nullptr, "y");
  EXPECT_EQ(requests, 3);
  view->SetOnImageRequest(nullptr);
  EXPECT_FALSE(view->Document().OnImageRequest);
}

TEST_F(Properties, ServerRootLosesBlanksAndOneTrailingBackslash) {
  // Blanks and tabs are trimmed from both ends, then exactly one trailing backslash is removed:
  // "D:\\web\\\\" keeps one.
  for (auto [set, got] : {std::pair<const char*, const char*>{"  D:\\web\\ ", "D:\\web"}, {"D:\\web\\\\", "D:\\web\\"},
                          {"\tC:\\x", "C:\\x"}, {"", ""}}) {
    view->SetServerRoot(set);
    EXPECT_EQ(view->ServerRoot(), got) << set;
  }
}

// Which bars show for a document of a given size, and how the panel is cut.
class Bars : public ViewTest, public ::testing::WithParamInterface<plat::TScrollStyle> {};

TEST_P(Bars, ShowWhereTheDocumentNeedsThem) {
  const plat::TScrollStyle style = GetParam();
  view->SetScrollBars(style);
  const int BT = view->BarThickness(), W = kFormWidth, H = kFormHeight;
  const bool vertical = style == plat::ssVertical || style == plat::ssBoth;
  // With a vertical bar the document adds the margin of 5 above and below, and without one it adds
  // it only once.
  const int margins = vertical ? 10 : 5;
  struct Case {
    int32_t docHeight, docWidth;  // the document's height with margins, its widest line
    bool v[4], h[4];              // by style: none, horizontal, vertical, both
  };
  // The vertical bar shows from a height of H-2, the panel inside its 1-pixel frame, and the
  // horizontal bar shows when the width plus 20 exceeds the panel. In the third case, with both
  // bars shown, the height reaches the shortened panel and the width exceeds the narrowed one, so
  // both show; one pixel less height shows neither.
  const Case cases[] = {
      {H - 3, 100, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {H - 2, 100, {0, 0, 1, 1}, {0, 0, 0, 0}},
      {H - 2 - BT, W - BT - 20 + 1, {0, 0, 0, 1}, {0, 0, 0, 1}},
      {H - 3 - BT, W - BT - 20 + 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {100, W - 20 + 1, {0, 0, 0, 0}, {0, 1, 0, 1}},
      {2 * H, W - BT - 20 + 1, {0, 0, 1, 1}, {0, 0, 0, 1}},
      {2 * H, 5000, {0, 0, 1, 1}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    view->Document().ClearContents();
    // The section is made margins shorter, so that after layout DocHeight equals docHeight.
    auto section = std::make_unique<TTestSection>(c.docHeight - margins);
    section->width = c.docWidth;
    view->Document().AddSection(std::move(section));
    view->LayoutDocument();
    ASSERT_EQ(view->DocHeight(), c.docHeight);
    EXPECT_EQ(view->VScrollBar()->Visible(), c.v[style]) << c.docHeight << " " << c.docWidth;
    EXPECT_EQ(view->HScrollBar()->Visible(), c.h[style]) << c.docHeight << " " << c.docWidth;
    const int base = c.v[style] ? W - BT : W;
    EXPECT_EQ(view->GetPaintPanel()->Width(), base - 2);
    EXPECT_EQ(view->GetPaintPanel()->Height(), H - 2 - (c.h[style] ? BT : 0));
    // The bar's range is the width plus 20, capped at 2000 for the width, but never less than the
    // panel's width.
    EXPECT_EQ(view->HScrollBar()->Max(), std::max(20 + std::min(c.docWidth, 2000), base - 2));
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, Bars, ::testing::Values(plat::ssNone, plat::ssHorizontal, plat::ssVertical, plat::ssBoth));

TEST_F(Properties, WithoutAVerticalBarTheDocumentHasOneMarginLess) {
  view->LoadHtmlFile(Write("seite.htm", Paragraphs(30)));
  const int32_t both = view->DocHeight();
  view->SetScrollBars(plat::ssHorizontal);
  // Switching off the vertical bar drops one MarginHeight from the height.
  EXPECT_EQ(view->DocHeight(), both - view->MarginHeight());
}

using Frame = ViewTest;

TEST_F(Frame, IsDrawnInTheTextColourWhenTheStyleAsks) {
  // The background is set apart from the text colour so that the frame pixel can be told from it.
  view->SetDefBackground(0x00FFFF);
  view->SetTabStop(true);
  struct Case {
    THTMLBorderStyle style;
    bool focused;
    bool dark;
  };
  for (const Case& c : {Case{htSingle, false, true}, Case{htFocused, false, false}, Case{htFocused, true, true},
                        Case{htNone, true, false}}) {
    view->SetBorderStyle(c.style);
    if (c.focused) {
      view->SetFocus();
    } else {
      form->FocusControl(nullptr);
    }
    view->LayoutDocument();
    view->Invalidate();
    // The pixel at (0,150) lies on the frame's left edge. htSingle always draws it dark, htFocused
    // only while the view has focus, and htNone draws no frame and sets the panel at 0,0.
    const plat::TColor corner = Painted().Canvas().Pixels(0, 150) & 0xFFFFFF;
    EXPECT_EQ(corner == (plat::ColorToRGB(plat::clBtnText) & 0xFFFFFF), c.dark) << c.style << c.focused;
    const int inset = c.style == htNone ? 0 : 1;
    EXPECT_EQ(view->GetPaintPanel()->Left(), inset);
    EXPECT_EQ(view->GetPaintPanel()->Top(), inset);
  }
}

using Host = ViewTest;

TEST_F(Host, ResolvesImageNamesAgainstTheDocument) {
  const std::string page = Write("seite.htm", "<P>x");
  std::filesystem::create_directories(folder / "bilder");
  view->LoadHtmlFile(page);
  view->SetServerRoot("D:\\web");
  struct Case {
    const char* name;
    const char* path;
  };
  // Relative names resolve against the document's folder, with slashes turned to backslashes,
  // blanks trimmed and ".." applied. Absolute paths are kept, and a leading "/" resolves against
  // the server root.
  for (const Case& c : {Case{"bild.gif", "D:\\bild.gif"}, Case{"bilder/a.gif", "D:\\bilder\\a.gif"},
                        Case{" bilder\\b.gif ", "D:\\bilder\\b.gif"}, Case{"../c.gif", "D:\\c.gif"},
                        Case{"C:\\x\\d.gif", "C:\\x\\d.gif"}, Case{"/e.gif", "D:\\web\\e.gif"}}) {
    EXPECT_EQ(view->ResolvePath(c.name), c.path) << c.name;
  }
  // A BASE HREF replaces the document's folder. With the base "DosPath", names come back
  // unchanged.
  view->LoadHtmlFile(Write("basis.htm", "<BASE HREF=\"D:\\bilder\\\"><P>x"));
  EXPECT_EQ(view->PageBase(), "D:\\bilder\\");
  EXPECT_EQ(view->ResolvePath("f.gif"), "D:\\bilder\\f.gif");
  view->LoadHtmlFile(Write("dos.htm", "<BASE HREF=\"DosPath\"><P>x"));
  EXPECT_EQ(view->ResolvePath("g.gif"), "g.gif");
}

TEST_F(Host, ShowsALayoutErrorOnceAndKeepsTheRest) {
  plat::TTestDriver driver;
  view->LoadHtmlFile(Write("seite.htm", Paragraphs(10)));
  auto failing = std::make_unique<TTestSection>(40, 0, TTestSection::LayoutError);
  TTestSection* table = failing.get();
  view->Document().AddSection(std::move(failing));
  // The dialog is answered with OK so that it does not block.
  driver.AnswerNextModal(plat::IDOK);
  view->RelayoutDocument();
  // The second relayout must not show the error again, and the failing section must not stop the
  // rest from being laid out.
  view->RelayoutDocument();
  ASSERT_EQ(driver.ModalLog().size(), 1u);
  EXPECT_NE(driver.ModalLog()[0].find("Table has too many Columns"), std::string::npos);
  EXPECT_TRUE(table->LayoutFailed());
  EXPECT_GT(view->DocHeight(), 100);
}

}  // namespace
}  // namespace hv::test
