// The drawn controls on a shown headless form: painting from the buffer, drawing at once,
// and the shared repeat timer driven by the clock.
#include <gtest/gtest.h>

#include <memory>

#include "FormFixture.h"
#include "PixelHelpers.h"
#include "controls/Backgnd.h"
#include "controls/DcScroll.h"
#include "support/TestDriver.h"
#include "platform/ui/Timer.h"

namespace ctl {
namespace {

class DrawnOnFormTest : public test::FormTest {
 protected:
  void SetUp() override {
    test::FormTest::SetUp();
    driver = std::make_unique<plat::TTestDriver>();
  }
  void TearDown() override {
    driver.reset();
    test::FormTest::TearDown();
  }
  plat::TColor Shown(int x, int y) { return form->Surface()->Canvas().Pixels(x, y); }

  std::unique_ptr<plat::TTestDriver> driver;
};

struct CountingBackground : TBackground {
  using TBackground::TBackground;
  void RenderBuffer() override {
    ++renders;
    TBackground::RenderBuffer();
  }
  int renders = 0;
};

TEST_F(DrawnOnFormTest, PaintCopiesTheBufferAndRendersOnlyForANewSize) {
  auto* bg = new CountingBackground(form);
  bg->SetParent(form);
  bg->SetBounds(10, 10, 40, 30);
  bg->BackObj()->SetColor(plat::clRed);
  EXPECT_EQ(At(20, 20), plat::clRed);
  bg->renders = 0;
  form->Invalidate();  // uncovered: painted again from the old buffer
  EXPECT_EQ(At(20, 20), plat::clRed);
  EXPECT_EQ(bg->renders, 0);
  bg->SetBounds(10, 10, 80, 60);  // a new size: a fresh buffer at the next paint
  EXPECT_EQ(At(85, 65), plat::clRed);
  EXPECT_EQ(bg->renders, 1);
  EXPECT_EQ(bg->BackBuffer()->Width(), 80);
}

TEST_F(DrawnOnFormTest, PositionWritesShowWithoutWaitingForAPaint) {
  auto* bar = new TDcScroll(form);
  bar->SetParent(form);
  bar->SetBounds(0, 0, 200, 20);
  bar->Bevel()->SetBevelType(btNone);
  bar->Background()->SetColor(plat::clNavy);
  auto thumb = test::MakeBitmap(20, 20, plat::clYellow);
  bar->SetPic_Thumb(thumb.get());
  form->PaintNow();
  EXPECT_EQ(Shown(5, 5), plat::clYellow);
  bar->SetPosition(100);  // drawn on the form's surface at once
  EXPECT_EQ(Shown(5, 5), plat::clNavy);
  EXPECT_EQ(Shown(195, 5), plat::clYellow);
}

TEST_F(DrawnOnFormTest, HeldTrackPressRepeatsUntilTheThumbIsUnderTheMouse) {
  auto* bar = new TDcScroll(form);
  bar->SetParent(form);
  bar->SetBounds(0, 0, 257, 32);
  bar->Bevel()->SetBevelType(btNone);
  auto thumb = test::MakeBitmap(24, 32, plat::clYellow);
  bar->SetPic_Thumb(thumb.get());
  bar->SetPosition(50);  // thumb at 116..140
  int downs = 0;
  bar->OnMouseDown = [&](plat::TObject*, plat::TMouseButton, plat::TShiftState, int, int) { ++downs; };
  form->PaintNow();
  driver->MouseMove(bar, 200, 10);
  driver->MouseDown(bar, 200, 10);
  EXPECT_EQ(bar->Position(), 51);
  driver->Advance(99);
  EXPECT_EQ(bar->Position(), 51);  // the first repeat comes 100 ms after the press
  driver->Advance(1);
  EXPECT_EQ(bar->Position(), 52);
  driver->Advance(100 * 40);
  // Paging stopped where the thumb (177..201 at 76) reached the mouse; the repeats then
  // take hold of the thumb.
  EXPECT_EQ(bar->Position(), 76);
  EXPECT_EQ(bar->PressState(), spThumb);
  EXPECT_GT(downs, 26);  // each repeat is a whole press again
  driver->MouseUp(bar, 200, 10);
  EXPECT_FALSE(bar->RepeatTimer()->Enabled());
  int settled = bar->Position();
  driver->Advance(1000);
  EXPECT_EQ(bar->Position(), settled);
}

// A held bar freed while its next repeat is due: the timer is not heard from again,
// whether other bars still share it or the bar was the last and took it along.
TEST_F(DrawnOnFormTest, AHeldBarFreedBeforeItsRepeatIsNotCalledAgain) {
  auto thumb = test::MakeBitmap(24, 32, plat::clYellow);
  for (bool others : {true, false}) {
    SCOPED_TRACE(others ? "other bars live" : "the last bar");
    std::unique_ptr<TDcScroll> witness(others ? new TDcScroll(nullptr) : nullptr);
    auto* bar = new TDcScroll(form);
    bar->SetParent(form);
    bar->SetBounds(0, 0, 257, 32);
    bar->Bevel()->SetBevelType(btNone);
    bar->SetPic_Thumb(thumb.get());
    form->PaintNow();
    int downs = 0;
    bar->OnMouseDown = [&](plat::TObject*, plat::TMouseButton, plat::TShiftState, int, int) { ++downs; };
    driver->MouseMove(bar, 200, 10);
    driver->MouseDown(bar, 200, 10);
    driver->Advance(150);
    ASSERT_EQ(downs, 2);  // the press and one repeat
    delete bar;
    driver->Advance(1000);
    EXPECT_EQ(downs, 2);
    if (witness) {
      EXPECT_EQ(witness->RepeatTimerBar(), nullptr);
      EXPECT_FALSE(witness->RepeatTimer()->Running());
    }
  }
}

}  // namespace
}  // namespace ctl
