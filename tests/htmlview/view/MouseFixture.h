#pragma once
// A view on a headless form driven by the test driver: documents are
// loaded and painted, then pressed, dragged and clicked at the places of
// their characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewFixture.h"
#include "htmlview/document/SectionList.h"
#include "platform/gfx/Bitmap.h"
#include "support/TestDriver.h"

namespace hv::test {

class MouseTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    driver = std::make_unique<plat::TTestDriver>();
    measure.SetSize(1, 1);
    driver->Pump();
  }
  void TearDown() override {
    ViewTest::TearDown();
    driver->Pump();
    driver.reset();
  }

  // Loads the text as seite.htm (or Name) and paints it, so that the hit
  // tests know where everything was drawn.
  std::string Load(const std::string& html, const std::string& name = "seite.htm") {
    const std::string file = Write(name, html);
    view->LoadHtmlFile(file);
    driver->Pump();
    return file;
  }

  plat::TControl* Panel() const { return view->GetPaintPanel(); }

  // The document index of the first occurrence of Text.
  int32_t IndexOf(const std::string& text) {
    const int32_t i = view->Document().FindText(0, text, true);
    EXPECT_GE(i, 0) << text;
    return i;
  }

  // A panel point on the left half of the character at Index, inside its line.
  plat::TPoint At(int32_t index) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(view->Document().IndexToPoint(measure.Canvas(), index, x, y)) << index;
    return plat::Point(x + view->MarginWidth() + 1, y - view->Document().ScrollTop + 4);
  }
  plat::TPoint At(const std::string& text, int offset = 0) { return At(IndexOf(text) + offset); }

  void Move(plat::TPoint p, plat::TShiftState shift = 0) { driver->MouseMove(Panel(), p.x, p.y, shift); }
  // A press of its own: long enough after the last one not to make a double click.
  void Press(plat::TPoint p, plat::TMouseButton button = plat::mbLeft) {
    driver->Advance(kPastDoubleClick);
    driver->MouseMove(Panel(), p.x, p.y);
    driver->MouseDown(Panel(), p.x, p.y, button);
  }
  void Release(plat::TPoint p, plat::TMouseButton button = plat::mbLeft) { driver->MouseUp(Panel(), p.x, p.y, button); }
  void Click(plat::TPoint p, plat::TMouseButton button = plat::mbLeft) {
    Press(p, button);
    Release(p, button);
  }
  void DoubleClick(plat::TPoint p) {
    Click(p);
    driver->MouseDown(Panel(), p.x, p.y);
    Release(p);
  }
  // Press at From, move there with the button held, release at To.
  void Drag(plat::TPoint from, plat::TPoint to) {
    Press(from);
    Move(to, plat::ssLeft);
    Release(to);
  }

  int32_t SelStart() const { return view->Document().SelStart; }
  int32_t SelEnd() const { return view->Document().SelEnd; }

  static constexpr uint32_t kPastDoubleClick = 1000;
  std::unique_ptr<plat::TTestDriver> driver;
  plat::TBitmap measure;  // a context to measure text in, as the view does
};

}  // namespace hv::test
