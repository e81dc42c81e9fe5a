// The help window's document under the mouse: the contents links of the
// medium's Hilfe.htm jump to their sections, and its text can be selected.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "helpwindow/HelpForm.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "platform/gfx/Bitmap.h"
#include "platform/sys/Paths.h"
#include "platform/ui/SpeedButton.h"
#include "support/TestDriver.h"
#include "windowkit/WindowsFixture.h"

namespace help_test {

using windowkit_test::WindowsTest;

namespace {

using help::Form4;

// Fixture that opens the help form on the medium's folder and drives it with synthetic mouse
// input. The 1x1 bitmap only supplies a canvas for measuring where characters sit in the document.
class HelpLinks : public WindowsTest {
 protected:
  void SetUp() override {
    driver = std::make_unique<plat::TTestDriver>();
    measure.SetSize(1, 1);
    const plat::PathResult folder = plat::WindowsPath(KELVARO_MEDIUM_DIR);
    // ASSERT stops SetUp here if the folder cannot be resolved, before a form is created on a bad
    // path.
    ASSERT_TRUE(folder);
    // The folder gets a trailing backslash because the form builds its help file name by appending
    // "Hilfe.htm" to it.
    plat::Application->CreateForm(Form4, plat::IncludeTrailingBackslash(folder.path));
    Form4->Show();
    // Lets the show and load messages run, so the document is filled before it is read.
    driver->Pump();
    view = Form4->Hilfe;
    ASSERT_GT(view->Document().Count(), 0) << "Hilfe.htm is loaded";
  }
  void TearDown() override {
    // Form4 is a global, so it is deleted and nulled here for the next test's CreateForm. Messages
    // the deletion queues are pumped while the driver still exists.
    delete Form4;
    Form4 = nullptr;
    driver->Pump();
    driver.reset();
    WindowsTest::TearDown();
  }

  // A panel point on the first character of Text (searched from From).
  plat::TPoint At(const std::string& text, int32_t from = 0) {
    const int32_t index = view->Document().FindText(from, text, true);
    // A missing text is reported without stopping; AtIndex then receives the negative index.
    EXPECT_GE(index, 0) << text;
    return AtIndex(index);
  }
  plat::TPoint AtIndex(int32_t index) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(view->Document().IndexToPoint(measure.Canvas(), index, x, y)) << index;
    // Converts document coordinates to panel coordinates by adding the margin and removing the
    // scroll. The +2 and +5 move the point inside the glyph rather than onto its corner. Example:
    // x 10, margin 8 gives 20; y 300 at ScrollTop 280 gives 25.
    return plat::Point(x + view->MarginWidth() + 2, y - view->Document().ScrollTop + 5);
  }
  // The scroll position a jump to Name should reach: the section's top, capped at the lowest
  // possible scroll. Example: height 1000, panel 400, section at 900 gives 600.
  int32_t AnchorTop(const std::string& name) {
    int index = -1;
    EXPECT_TRUE(view->NamedAnchors().Find(name, index)) << name;
    const auto* section = static_cast<const hv::TSectionBase*>(view->NamedAnchors().Objects(index));
    const int32_t lowest = view->DocHeight() - view->GetPaintPanel()->Height();
    return std::min(section->TopY, lowest);
  }
  void ClickOn(plat::TPoint p) {
    driver->Advance(1000);  // a click of its own, no double click
    driver->Click(view->GetPaintPanel(), p.x, p.y);
  }

  std::unique_ptr<plat::TTestDriver> driver;
  plat::TBitmap measure;
  hv::THtmlView* view = nullptr;
};

TEST_F(HelpLinks, TheContentsLinksJumpToTheirSections) {
  struct Case {
    const char *text, *anchor;
  };
  const Case cases[] = {
      {"Vor der Installation", "VORBEREITUNG"}, {"Systemvoraussetzungen", "SYSTEM"},
      {"Die Geschichte", "GESCHICHTE"},         {"Steuerung", "STEUERUNG"},
      {"Die Karten und ihre Zeichen", "KARTEN"}, {"Wenn etwas nicht klappt", "PROBLEME"},
  };
  // Read once; every case returns to this position before clicking its link.
  const int32_t contents = AnchorTop("INHALT:");
  for (const Case& c : cases) {
    // Returns the view to the contents before each case, so every link is clicked from the same
    // place.
    driver->Click(Form4->SpeedButton6);
    ASSERT_EQ(view->VScrollPosition(), contents);
    // The first occurrence after the contents' own anchor is the link.
    const int32_t from = view->Document().FindText(0, "Inhalt", true);
    ClickOn(At(c.text, from));
    EXPECT_EQ(view->VScrollPosition(), AnchorTop(c.anchor)) << c.text;
    // Guards against a section whose top equals the contents' position, which would let a dead
    // link pass the check above.
    EXPECT_NE(view->VScrollPosition(), contents) << c.text;
  }
}

TEST_F(HelpLinks, TextIsSelectedByDraggingAndByDoubleClick) {
  plat::TControl* panel = view->GetPaintPanel();
  // "Kelvaro" has 7 characters, so a word selection ends at word + 7.
  const int32_t word = view->Document().FindText(0, "Kelvaro", true);
  ASSERT_GE(word, 0);
  const plat::TPoint first = At("Kelvaro");
  driver->Advance(1000);
  // Two clicks at one point with no Advance between them make a double click, which selects the
  // word.
  driver->Click(panel, first.x, first.y);
  driver->Click(panel, first.x, first.y);
  EXPECT_EQ(view->Document().SelStart, word);
  EXPECT_EQ(view->Document().SelEnd, word + 7);

  // The whole title, from its first character to past its last.
  const plat::TPoint from = At("Kelvaro"), to = AtIndex(word + 12);
  // Keeps the mouse-down from counting as a third click after the double click.
  driver->Advance(1000);
  driver->MouseDown(panel, from.x, from.y);
  // ssLeft marks the button as held during the move, which turns it into a drag selection.
  driver->MouseMove(panel, to.x, to.y, plat::ssLeft);
  driver->MouseUp(panel, to.x, to.y);
  EXPECT_EQ(view->Document().SelStart, word);
  EXPECT_EQ(view->Document().SelEnd, word + 12);
  EXPECT_TRUE(driver->SavePng(Form4, std::string(KELVARO_BINARY_DIR) + "/screenshots/Help-selection.png"));
}

}  // namespace
}  // namespace help_test
