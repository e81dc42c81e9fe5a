// Layout for the view's size, the scroll bars, scrolling by program and by
// keys, places kept across a new layout, and what the view paints.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "htmlview/document/DocumentTestSupport.h"
#include "platform/gfx/Png.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Messages.h"

namespace hv::test {
namespace {

// Fixture for the scrolling tests. It loads a long page of 120 paragraphs, and Press sends one
// key-down message to the view with the key code narrowed to 16 bits as the message's first
// parameter.
class Scrolling : public ViewTest {
 protected:
  // The assertion stops every test of this fixture unless the scroll range passes 1000 pixels, so
  // that cases starting at 500 or at max - 3 really sit between the two ends.
  void SetUp() override {
    ViewTest::SetUp();
    view->LoadHtmlFile(Write("seite.htm", Paragraphs(120, "P")));
    ASSERT_GT(MaxScroll(), 1000);
  }
  // Letters such as 'A' go through the same key-down path as the virtual keys, which lets a test
  // check that they leave the position alone.
  void Press(int key) {
    uint16_t k = static_cast<uint16_t>(key);
    view->Perform(plat::WM_KEYDOWN, k, 0);
  }
};

TEST_F(Scrolling, TheRangeIsTheDocumentLessThePanel) {
  EXPECT_EQ(view->VScrollBar()->Max32(), view->DocHeight());
  EXPECT_EQ(view->VScrollBar()->Page32(), PanelHeight() + 1);
  // The panel leaves room for the bar and a one-pixel frame.
  EXPECT_EQ(view->GetPaintPanel()->Width(), kFormWidth - view->BarThickness() - 2);
  // Only the frame comes off the height; no horizontal bar takes rows here.
  EXPECT_EQ(PanelHeight(), kFormHeight - 2);
  // 1 << 30 lies far past the document, so this checks the clamp at the bottom end, for the view's
  // own position and for the document's ScrollTop alike.
  view->ScrollToY(1 << 30);
  EXPECT_EQ(view->VScrollPosition(), view->DocHeight() - PanelHeight());
  EXPECT_EQ(view->Document().ScrollTop, view->DocHeight() - PanelHeight());
}

TEST_F(Scrolling, VScrollPositionIsClampedToTheDocument) {
  struct Case {
    int32_t set, expected;
  };
  const int32_t max = MaxScroll();
  // INT32_MIN, INT32_MAX and max + 1 check that clamping works at the extremes of int32_t without
  // wrapping round. The last case brings the view back to the top.
  for (const Case& c : {Case{-5, 0}, Case{40, 40}, Case{max, max}, Case{max + 1, max}, Case{INT32_MAX, max},
                        Case{INT32_MIN, 0}, Case{0, 0}}) {
    view->SetVScrollPosition(c.set);
    EXPECT_EQ(view->VScrollPosition(), c.expected) << c.set;
    EXPECT_EQ(view->Document().ScrollTop, c.expected) << c.set;
  }
}

TEST_F(Scrolling, KeysMoveByALineAPageOrToAnEnd) {
  // A line is 16 pixels and a page is the panel height less one line; with a panel of 400 rows a
  // page would be 384.
  const int32_t line = 16, page = PanelHeight() - 16, max = MaxScroll();
  struct Case {
    int32_t from;
    int key;
    int32_t to;
  };
  // The edge cases clamp rather than wrap: Up at 0 and Down at max stay put, Prior from 10 stops
  // at 0, and Next from max - 3 stops at max. Left and 'A' do not move the view.
  const Case cases[] = {
      {100, plat::VK_DOWN, 100 + line}, {100, plat::VK_UP, 100 - line}, {100, plat::VK_NEXT, 100 + page},
      {500, plat::VK_PRIOR, 500 - page}, {100, plat::VK_END, max},     {100, plat::VK_HOME, 0},
      {0, plat::VK_UP, 0},               {max, plat::VK_DOWN, max},     {10, plat::VK_PRIOR, 0},
      {max - 3, plat::VK_NEXT, max},     {100, plat::VK_LEFT, 100},     {100, 'A', 100},
  };
  for (const Case& c : cases) {
    view->SetVScrollPosition(c.from);
    Press(c.key);
    EXPECT_EQ(view->VScrollPosition(), c.to) << c.key << " from " << c.from;
    EXPECT_EQ(view->Document().ScrollTop, c.to) << c.key << " from " << c.from;
  }
}

TEST_F(Scrolling, ScrollingNeverLaysTheDocumentOutAgain) {
  // A test section 40 pixels tall that counts its layouts and draws. The document takes ownership,
  // and probe stays usable only while the document holds it.
  auto counter = std::make_unique<TTestSection>(40);
  TTestSection* probe = counter.get();
  view->Document().AddSection(std::move(counter));
  view->LayoutDocument();
  // Exactly one layout so far, so any later increase comes from the calls below.
  ASSERT_EQ(probe->layouts, 1);
  view->ScrollToY(300);
  view->SetVScrollPosition(900);
  for (int key : {plat::VK_DOWN, plat::VK_NEXT, plat::VK_END, plat::VK_HOME, plat::VK_UP})
    view->Perform(plat::WM_KEYDOWN, static_cast<plat::WPARAM>(key), 0);
  view->VScrollBar()->Perform(plat::CN_VSCROLL, plat::SB_PAGEDOWN, 0);
  view->VScrollBar()->Perform(plat::CN_VSCROLL, plat::SB_LINEDOWN, 0);
  view->JumpToAnchor("#P50");
  Painted();
  view->ScrollToY(INT32_MAX);  // the probe at the end in sight
  Painted();
  view->SetBounds(0, 0, kFormWidth, kFormHeight - 40);  // a new height only
  Painted();
  EXPECT_EQ(probe->layouts, 1);
  EXPECT_GT(probe->draws, 0);
  view->SetBounds(0, 0, kFormWidth - 60, kFormHeight);  // a new width lays out
  EXPECT_EQ(probe->layouts, 2);
}

TEST_F(Scrolling, TheBarScrollsByItsOwnSteps) {
  T32ScrollBar& bar = *view->VScrollBar();
  struct Case {
    int32_t from;
    int code;
    int32_t to;
  };
  const int32_t max = MaxScroll();
  // A line step is 16 pixels and a page step is the bar's LargeChange. SB_ENDSCROLL leaves the
  // position as it is, and PageUp from 5 stops at 0.
  const Case cases[] = {
      {100, plat::SB_LINEDOWN, 116}, {100, plat::SB_LINEUP, 84},     {100, plat::SB_PAGEDOWN, 100 + bar.LargeChange},
      {100, plat::SB_TOP, 0},        {100, plat::SB_BOTTOM, max},    {100, plat::SB_ENDSCROLL, 100},
      {5, plat::SB_PAGEUP, 0},
  };
  for (const Case& c : cases) {
    view->SetVScrollPosition(c.from);
    bar.Perform(plat::CN_VSCROLL, static_cast<plat::WPARAM>(c.code), 0);
    EXPECT_EQ(view->VScrollPosition(), c.to) << c.code;
    EXPECT_EQ(view->Document().ScrollTop, c.to) << c.code;
  }
}

TEST_F(Scrolling, TheWheelScrollsThreeLinesANotchOverThePanelOrTheBar) {
  // Input as the display gives it: the wheel over a point of the form's window.
  auto wheel = [&](plat::TControl* over, int notches) {
    // FormOffset places the control within the form, so the event lands in the middle of the panel
    // or of the bar.
    const plat::TPoint at = over->FormOffset();
    plat::TInputEvent e;
    e.kind = plat::TInputEvent::MouseWheel;
    e.window = form->BackendId();
    e.x = at.x + over->Width() / 2;
    e.y = at.y + over->Height() / 2;
    // The event's key field carries notches times WHEEL_DELTA. Negative notches scroll down: -1
    // moves 3 lines, or 48 pixels, towards the end.
    e.key = notches * plat::WHEEL_DELTA;
    plat::HeadlessBackend()->Inject(e);
    // Processing messages delivers the injected event before the position is read.
    plat::Application->ProcessMessages();
  };
  const int32_t line = 16, max = MaxScroll();
  struct Case {
    int32_t from;
    int notches;
    bool overBar;
    int32_t to;
  };
  const Case cases[] = {
      {100, -1, false, 100 + 3 * line}, {100, 1, false, 100 - 3 * line}, {100, -2, false, 100 + 6 * line},
      {100, -1, true, 100 + 3 * line},  {20, 1, false, 0},                {max - 10, -1, false, max},
      {max, -3, true, max},
  };
  // The view has no focus, so the wheel must reach it through the place under the mouse.
  ASSERT_FALSE(view->Focused());
  for (const Case& c : cases) {
    view->SetVScrollPosition(c.from);
    wheel(c.overBar ? static_cast<plat::TControl*>(view->VScrollBar()) : view->GetPaintPanel(), c.notches);
    EXPECT_EQ(view->VScrollPosition(), c.to) << c.from << " by " << c.notches << (c.overBar ? " over the bar" : "");
    EXPECT_EQ(view->Document().ScrollTop, c.to) << c.from << " by " << c.notches;
  }
  // The pixels move with the document: what was drawn three lines down is at the top.
  auto band = [&](int top) {
    std::vector<uint32_t> px;
    plat::TBitmap& shown = Painted();
    for (int y = top; y < top + 30; ++y)
      for (int x = 5; x < view->GetPaintPanel()->Width() - 5; ++x) px.push_back(shown.GetSurface()->PixelRGB(x, y));
    return px;
  };
  view->SetVScrollPosition(200);
  // 1 for the frame plus 48 for one notch plus 20 gives row 69. After the notch, the same pixels
  // are expected at row 21.
  const std::vector<uint32_t> lower = band(1 + 3 * line + 20);
  // A band of one colour would match anywhere, so it must hold more than one colour.
  ASSERT_NE(std::set<uint32_t>(lower.begin(), lower.end()).size(), 1u) << "the band holds text";
  wheel(view->GetPaintPanel(), -1);
  EXPECT_TRUE(band(1 + 20) == lower);
}

TEST_F(Scrolling, AResizeKeepsThePlaceInTheText) {
  view->SetVScrollPosition(1000);
  const PositionMark mark = view->GetPositionMark();
  const int section = static_cast<int>(MarkSection(mark));
  ASSERT_GT(section, 0);
  // The widths are narrower, wider and then the original again. Each new width lays the document
  // out again, which moves the section tops.
  for (int width : {kFormWidth - 150, kFormWidth + 200, kFormWidth}) {
    view->SetBounds(0, 0, width, kFormHeight);
    EXPECT_EQ(view->GetPositionMark(), mark) << width;
    // After the new layout, the position equals the new top of the marked section plus the same
    // offset.
    EXPECT_EQ(view->VScrollPosition(), view->Document().GetSectionTop(section) + MarkOffset(mark)) << width;
  }
}

TEST_F(Scrolling, APanelTallerThanTheDocumentGoesToTheTop) {
  view->SetVScrollPosition(600);
  // The panel becomes 100 pixels taller than the document, so nothing is left to scroll.
  view->SetBounds(0, 0, kFormWidth, view->DocHeight() + 100);
  EXPECT_EQ(view->VScrollPosition(), 0);
  EXPECT_FALSE(view->VScrollBar()->Visible());
  // Once the bar is hidden, setting a position still gives 0.
  view->SetVScrollPosition(50);
  EXPECT_EQ(view->VScrollPosition(), 0);
}

using ShortDocuments = ViewTest;

TEST_F(ShortDocuments, ShowNoBarAndStayAtTheTop) {
  view->LoadHtmlFile(Write("kurz.htm", "<P>Nur eine Zeile."));
  EXPECT_FALSE(view->VScrollBar()->Visible());
  EXPECT_FALSE(view->HScrollBar()->Visible());
  // Both setters are checked, from one pixel up to INT32_MAX.
  for (int32_t y : {1, 100, INT32_MAX}) {
    view->SetVScrollPosition(y);
    EXPECT_EQ(view->VScrollPosition(), 0);
    view->ScrollToY(y);
    EXPECT_EQ(view->VScrollPosition(), 0);
  }
}

// Marks of documents with more sections than 16 bits can count.
using PositionMarks = ViewTest;

TEST_F(PositionMarks, SurviveANewLayoutOfAVeryLongDocument) {
  // Every section is 10 pixels tall, so section i starts at i * 10. ScrollToY(section * 10 +
  // offset) therefore lands inside that section at that offset.
  constexpr int kSections = 40000;
  for (int i = 0; i < kSections; ++i) view->Document().AddSection(std::make_unique<TTestSection>(10));
  view->LayoutDocument();
  struct Case {
    int section;
    int32_t offset;
  };
  // 32767 and 32768 sit on either side of the largest signed 16-bit number.
  for (const Case& c : {Case{12, 7}, Case{32767, 3}, Case{32768, 0}, Case{35000, 9}, Case{kSections - 100, 5}}) {
    view->ScrollToY(c.section * 10 + c.offset);
    const PositionMark mark = view->GetPositionMark();
    EXPECT_GT(mark, 0) << c.section;
    EXPECT_EQ(MarkSection(mark), c.section);
    EXPECT_EQ(MarkOffset(mark), c.offset);
    // The width depends on section % 7 and always stays below the form width, so the document is
    // laid out again before the position is checked.
    view->SetBounds(0, 0, kFormWidth - 10 - c.section % 7, kFormHeight);
    EXPECT_EQ(view->VScrollPosition(), c.section * 10 + c.offset) << c.section;
  }
  EXPECT_EQ(MakePositionMark(-1, 5), 0);
}

TEST_F(PositionMarks, KeepThePlaceInsideASectionTallerThanSixteenBits) {
  // One section of 200000 pixels between two short ones.
  view->Document().AddSection(std::make_unique<TTestSection>(30));
  view->Document().AddSection(std::make_unique<TTestSection>(200000));
  view->Document().AddSection(std::make_unique<TTestSection>(30));
  view->LayoutDocument();
  const int32_t top = view->Document().GetSectionTop(1);
  // The offsets lie above, at and just below 65536, and one lies past 131072, so an offset cut to
  // 16 bits would show.
  for (int32_t offset : {70000, 65536, 65535, 131072 + 17, 0}) {
    view->ScrollToY(top + offset);
    const PositionMark mark = view->GetPositionMark();
    EXPECT_EQ(MarkSection(mark), 1) << offset;
    EXPECT_EQ(MarkOffset(mark), offset) << offset;
    view->SetBounds(0, 0, kFormWidth - 20 - offset % 5, kFormHeight);
    EXPECT_EQ(view->VScrollPosition(), top + offset) << offset;
  }
  view->SetBounds(0, 0, kFormWidth, kFormHeight);
  // Making and splitting a mark round-trips an offset over 16 bits without any layout.
  EXPECT_EQ(MarkOffset(MakePositionMark(3, 70000)), 70000);
  EXPECT_EQ(MarkSection(MakePositionMark(3, 70000)), 3);
}

TEST(BackgroundTiles, StayOnTheDocumentsGridAndNeedPixels) {
  const plat::TRect clip = plat::Rect(10, 20, 300, 200);
  struct Case {
    int32_t tw, th, hpos, vpos;
    bool tiles;
    int32_t x0, y0;
  };
  // Each case gives the tile size, the scroll position, whether tiles are drawn and the origin
  // expected. Worked example: 32 wide, hpos 5 and clip left 10 give x0 = 27, since 27 + 5 = 32 and
  // 27 - 32 < 10. Likewise 16 high, vpos 100 and clip top 20 give y0 = 28, since 128 = 8 * 16. A
  // zero or negative size means no tiles.
  const Case cases[] = {
      {32, 32, 0, 0, true, 32, 32},     {32, 32, 5, 7, true, 27, 25},   {32, 16, 0, 100, true, 12, 28},
      {1, 1, 0, 0, true, 10, 20},       {300, 300, 0, 0, true, 300, 300}, {0, 32, 0, 0, false, 0, 0},
      {32, 0, 0, 0, false, 0, 0},       {-4, 8, 0, 0, false, 0, 0},     {7, 9, INT32_MAX, INT32_MAX, true, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t x0 = 0, y0 = 0;
    ASSERT_EQ(FirstTileOrigin(c.tw, c.th, c.hpos, c.vpos, clip, x0, y0), c.tiles) << c.tw << "x" << c.th;
    if (!c.tiles) continue;
    // The first tile starts inside the clip but less than one tile past its corner, so the clip's
    // top-left pixel is covered.
    EXPECT_GE(x0, clip.left);
    EXPECT_GE(y0, clip.top);
    EXPECT_LT(x0 - c.tw, clip.left);
    EXPECT_LT(y0 - c.th, clip.top);
    // On the grid of the document: a whole number of tiles from its origin.
    EXPECT_EQ((int64_t(x0) + c.hpos) % c.tw, 0);
    EXPECT_EQ((int64_t(y0) + c.vpos) % c.th, 0);
    // Exact origins are compared only where hpos is 0 and vpos is below one tile. The other cases
    // rest on the grid and clip checks above.
    if (c.hpos == 0 && c.vpos < c.th) {
      EXPECT_EQ(x0, c.x0);
      EXPECT_EQ(y0, c.y0);
    }
  }
}

using Painting = ViewTest;

// Pixels of the form inside the panel that differ from the background.
int CountInk(plat::TBitmap& surface, plat::TColor background, const plat::TRect& area) {
  // Only the low 24 bits are compared, so a differing top byte does not count as ink.
  int ink = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if ((surface.Canvas().Pixels(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) ++ink;
  return ink;
}

TEST_F(Painting, TheBackgroundPictureScrollsWithTheText) {
  view->SetViewImages(true);
  view->LoadHtmlFile(Write("seite.htm", "<BODY BGCOLOR=\"#FFFFFF\">" + Body(100)));
  plat::TBitmap tile;
  tile.SetSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tile.Canvas().SetPixels(x, y, y < 4 ? 0x0000FF : 0x00FF00);
  view->Document().BackgroundBitmap = &tile;
  view->SetMarginWidth(50);  // a band of background alone on the left
  const int column = 20;     // form x inside that band
  auto columnAt = [&](int32_t scroll) {
    view->SetVScrollPosition(scroll);
    view->Invalidate();
    plat::TBitmap& s = Painted();
    std::string colours;
    // Rows start at 1 to skip the frame. A nonzero low byte reads as 'r'.
    for (int y = 1; y < 100; ++y) colours += (s.Canvas().Pixels(column, y) & 0xFF) ? 'r' : 'g';
    return colours;
  };
  const std::string top = columnAt(0), moved = columnAt(3);
  EXPECT_EQ(top.substr(0, 8), "rrrrgggg");
  // Three pixels down the document, the pattern moved three pixels up.
  EXPECT_EQ(moved.substr(0, 90), top.substr(3, 90));
  view->Document().BackgroundBitmap = nullptr;
}

// Every pixel of the margin band is the picture's pixel at the same place of
// the document's tile grid, for pictures of any size.
TEST_F(Painting, TilesCoverTheClipOnTheDocumentsGrid) {
  view->SetViewImages(true);
  view->LoadHtmlFile(Write("seite.htm", "<BODY BGCOLOR=\"#FFFFFF\">" + Body(100)));
  view->SetMarginWidth(50);
  struct Case {
    int w, h;
    int32_t scroll;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{3, 5, 17}, Case{8, 8, 3}, Case{500, 2, 40}, Case{2, 400, 123},
                        Case{64, 64, 1000}}) {
    plat::TBitmap tile;
    tile.SetSize(c.w, c.h);
    // The low byte encodes x and the next byte encodes y, so a pixel's colour tells which tile
    // place it came from, up to the wrap of each byte.
    auto colour = [](int x, int y) { return static_cast<plat::TColor>(((x * 40) & 0xFF) | (((y * 30) & 0xFF) << 8)); };
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) tile.Canvas().SetPixels(x, y, colour(x, y));
    view->Document().BackgroundBitmap = &tile;
    view->SetVScrollPosition(c.scroll);
    view->Invalidate();
    plat::TBitmap& s = Painted();
    int wrong = 0;
    // Every third row, 45 columns inside the 50-pixel margin. The +1 steps past the frame, and the
    // expected tile row adds the scroll, so the grid stays fixed to the document.
    for (int py = 0; py < PanelHeight(); py += 3)
      for (int px = 0; px < 45; ++px)
        if ((s.Canvas().Pixels(px + 1, py + 1) & 0xFFFFFF) != colour(px % c.w, (py + view->VScrollPosition()) % c.h))
          ++wrong;
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
    view->Document().BackgroundBitmap = nullptr;
  }
}

TEST_F(Painting, APictureWithoutPixelsOrWithPicturesOffLeavesTheColour) {
  view->LoadHtmlFile(Write("seite.htm", "<BODY BGCOLOR=\"#00FF00\"><P>x"));
  plat::TBitmap empty, red;
  red.SetSize(4, 4);
  red.Canvas().Brush().SetColor(plat::clRed);
  red.Canvas().FillRect(plat::Rect(0, 0, 4, 4));
  struct Case {
    plat::TBitmap* picture;
    bool images;
    plat::TColor shown;
  };
  // An empty picture, or pictures turned off, show the body colour. A red picture with images on
  // shows 0x0000FF.
  for (const Case& c : {Case{&empty, true, 0x00FF00}, Case{&red, false, 0x00FF00}, Case{&red, true, 0x0000FF}}) {
    view->SetViewImages(c.images);
    view->Document().BackgroundBitmap = c.picture;
    view->Invalidate();
    EXPECT_EQ(Painted().Canvas().Pixels(200, 200) & 0xFFFFFF, c.shown) << c.images;
  }
  view->Document().BackgroundBitmap = nullptr;
}

// The help document of the medium at the top and at its table of contents.
TEST_F(Painting, TheHelpDocumentShowsText) {
  const std::string help = plat::WindowsPath(std::string(KELVARO_SOURCE_DIR) + "/medium/help/Hilfe.htm").path;
  view->SetDefBackground(15400959);
  view->LoadHtmlFile(help);
  ASSERT_GT(view->Document().Count(), 10);
  const plat::TColor paper = view->GetPaintPanel()->Color();
  // The panel's area in form coordinates, offset by one for the frame.
  const plat::TRect panel = plat::Rect(1, 1, 1 + view->GetPaintPanel()->Width(), 1 + PanelHeight());
  view->Invalidate();
  const int inkTop = CountInk(Painted(), paper, panel);
  EXPECT_GT(inkTop, 2000);
  // The PNG files are written to the build directory, so the two screens can be looked at.
  ASSERT_TRUE(plat::SavePng(*form->Surface(), std::string(KELVARO_BINARY_DIR) + "/view_hilfe_top.png"));
  // The jump must succeed and move the view off the top before the contents screen is measured.
  ASSERT_TRUE(view->JumpToAnchor("#Inhalt:"));
  EXPECT_GT(view->VScrollPosition(), 0);
  view->Invalidate();
  const int inkContents = CountInk(Painted(), paper, panel);
  EXPECT_GT(inkContents, 2000);
  ASSERT_TRUE(plat::SavePng(*form->Surface(), std::string(KELVARO_BINARY_DIR) + "/view_hilfe_inhalt.png"));
  view->SetVScrollPosition(0);
  EXPECT_EQ(view->VScrollPosition(), 0);
}

// Drawing that goes straight to the sections on screen paints what a walk
// over every section paints.
TEST_F(Painting, TheScreenIsTheSameAsAfterAWalkOverAllSections) {
  view->LoadHtmlFile(Write("seite.htm", "<BODY BGCOLOR=\"#FFFFFF\">" + Body(40) + "<HR><UL><LI>eins<LI>zwei</UL>" +
                                            "<PRE>vor\n  formatiert</PRE>" + Body(60) + "<H2>Ende</H2>"));
  ASSERT_GT(view->Document().Count(), 100);
  // The top, an arbitrary point, the middle and the end.
  for (int32_t scroll : {0, 777, MaxScroll() / 2, MaxScroll()}) {
    view->SetVScrollPosition(scroll);
    view->Invalidate();
    // Right after loading, the sections are indexed, so this paint goes straight to the sections
    // on screen.
    const plat::TBitmap& indexed = Painted();
    std::vector<plat::TColor> first;
    for (int y = 0; y < kFormHeight; ++y)
      for (int x = 0; x < kFormWidth; ++x) first.push_back(const_cast<plat::TBitmap&>(indexed).Canvas().Pixels(x, y));
    // The same colour again: the sections refresh their fonts, which leaves
    // them unindexed until the next layout.
    view->SetDefFontColor(view->DefFontColor());
    view->Invalidate();
    plat::TBitmap& walked = Painted();
    size_t differ = 0, i = 0;
    for (int y = 0; y < kFormHeight; ++y)
      for (int x = 0; x < kFormWidth; ++x) differ += walked.Canvas().Pixels(x, y) != first[i++];
    EXPECT_EQ(differ, 0u) << scroll;
    // A new layout indexes the sections again, so the next position's first paint once more takes
    // the indexed path.
    view->RelayoutDocument();
  }
}

}  // namespace
}  // namespace hv::test
