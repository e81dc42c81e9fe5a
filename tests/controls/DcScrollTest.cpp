#include "controls/DcScroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "PixelHelpers.h"
#include "ScrollCases.h"
#include "platform/ui/Timer.h"

namespace ctl {
namespace {

using test::MakeBitmap;
using test::Pixel;

constexpr plat::TColor kTrack = 12615680;
constexpr plat::TColor kKey = 0xFF00FF;
constexpr plat::TColor kThumb = 0x0000FF;

// The bar with its mouse handlers reachable, as the mouse would call them.
class TestScroll : public TDcScroll {
 public:
  using TDcScroll::TDcScroll;
  using TDcScroll::MouseDown;
  using TDcScroll::MouseMove;
  using TDcScroll::MouseUp;
};

// The installer's progress bar: 257 x 32, no bevel, single colour, a transparent thumb
// picture 24 wide with a key-coloured border column on each side.
std::unique_ptr<TestScroll> InstallerBar() {
  auto bar = std::make_unique<TestScroll>(nullptr);
  bar->SetBounds(0, 0, 257, 32);
  bar->Bevel()->SetBevelType(btNone);
  bar->Background()->SetColor(kTrack);
  auto thumb = MakeBitmap(24, 20, kKey);
  thumb->Canvas().Brush().SetColor(kThumb);
  thumb->Canvas().FillRect(plat::Rect(1, 0, 23, 19));  // the bottom row keeps the key
  bar->SetPic_Thumb(thumb.get());
  bar->SetTransparentThumb(true);
  bar->RenderBuffer();
  return bar;
}

TEST(DcScroll, DefaultsAndSize) {
  TDcScroll bar(nullptr);
  EXPECT_EQ(bar.Width(), 160);
  EXPECT_EQ(bar.Height(), 20);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(bar.NumGlyph(), 1);
  EXPECT_EQ(bar.Orientation(), soHorizontal);
  EXPECT_FALSE(bar.TransparentThumb());
  EXPECT_TRUE(IsEmptyPicture(bar.Pic_Up()));
  EXPECT_TRUE(IsEmptyPicture(nullptr));
}

TEST(DcScroll, InstallerBarThumbPositions) {
  auto bar = InstallerBar();
  EXPECT_EQ(bar->UpButtonRect(), plat::Rect(0, 0, 0, 32));  // empty, at the left edge
  EXPECT_EQ(bar->DownButtonRect(), plat::Rect(257, 0, 257, 32));
  for (const scroll_cases::ThumbCase& c : scroll_cases::kInstallerThumb) {
    const int x = c.offset;
    bar->SetPosition(c.position);
    EXPECT_EQ(bar->ThumbRect(), plat::Rect(x, 0, x + 24, 32)) << c.position;
    // Unscaled at the top, with the see-through colour skipped.
    plat::TBitmap& b = *bar->BackBuffer();
    EXPECT_EQ(Pixel(b, x + 1, 0), kThumb) << c.position;
    EXPECT_EQ(Pixel(b, x + 22, 18), kThumb);
    EXPECT_EQ(Pixel(b, x, 5), kTrack);       // key column
    EXPECT_EQ(Pixel(b, x + 5, 19), kTrack);  // key row
    EXPECT_EQ(Pixel(b, x + 5, 25), kTrack);  // below the picture
    if (x > 0) {
      EXPECT_EQ(Pixel(b, x - 1, 5), kTrack);
    }
  }
}

TEST(DcScroll, PositionWriterSnapsClampsAndAlwaysNotifies) {
  for (const scroll_cases::SnapCase& c : scroll_cases::kSnaps) {
    TDcScroll bar(nullptr);
    bar.SmallChange = c.smallChange;
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    int changes = 0;
    bar.OnChange = [&](plat::TObject* sender) {
      EXPECT_EQ(sender, &bar);
      ++changes;
    };
    bar.SetPosition(c.write);
    EXPECT_EQ(bar.Position(), c.position) << c.write << " / " << c.smallChange;
    EXPECT_EQ(changes, 1);
    changes = 0;
    bar.SetPosition(bar.Position());  // the current value: no redraw, but OnChange
    EXPECT_EQ(changes, 1);
  }
}

TEST(DcScroll, RangeWritersDragPositionAlongQuietly) {
  TDcScroll bar(nullptr);
  bar.SetPosition(60);
  int changes = 0;
  bar.OnChange = [&](plat::TObject*) { ++changes; };
  bar.SetMax(40);
  EXPECT_EQ(bar.Position(), 40);
  bar.SetMin(45);
  EXPECT_EQ(bar.Position(), 45);
  EXPECT_EQ(changes, 0);
}

TEST(DcScroll, DraggingTheThumbCoversTheRange) {
  auto bar = InstallerBar();
  bar->SetMin(20);
  bar->SetMax(120);
  bar->SetPosition(20);
  bar->MouseDown(plat::mbLeft, 0, 5, 10);  // on the thumb, 5 pixels in
  EXPECT_TRUE(bar->Dragging());
  EXPECT_EQ(bar->PressState(), spThumb);
  EXPECT_EQ(bar->DragOffset(), plat::Point(5, 10));
  for (const scroll_cases::OffsetCase& c : scroll_cases::kInstallerOffsets) {
    bar->SetMin(c.min);
    bar->SetMax(c.max);
    bar->MouseMove(plat::ssLeft, c.offset + 5, 10);  // the thumb's left edge at the offset
    EXPECT_EQ(bar->Position(), std::clamp(c.position, c.min, c.max)) << c.offset;
  }
  bar->SetMin(20);
  bar->SetMax(120);
  bar->MouseMove(plat::ssLeft, 900, 10);  // beyond the track: clamped
  EXPECT_EQ(bar->Position(), 120);
  bar->MouseUp(plat::mbLeft, 0, 900, 10);
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(bar->PressState(), spNone);
  EXPECT_FALSE(bar->RepeatTimer()->Enabled());
}

TEST(DcScroll, TrackPressPagesAndArmsTheRepeatTimer) {
  auto bar = InstallerBar();
  bar->SetPosition(50);  // thumb at 116..140
  bar->MouseDown(plat::mbLeft, 0, 200, 10);
  EXPECT_EQ(bar->PressState(), spPageToMax);
  EXPECT_EQ(bar->Position(), 51);  // LargeChange 1
  EXPECT_TRUE(bar->RepeatTimer()->Enabled());
  EXPECT_EQ(bar->RepeatTimer()->Interval(), 100u);
  EXPECT_EQ(bar->RepeatTimerBar(), bar.get());
  bar->MouseUp(plat::mbLeft, 0, 200, 10);
  EXPECT_FALSE(bar->RepeatTimer()->Enabled());
  bar->MouseDown(plat::mbLeft, 0, 10, 10);
  EXPECT_EQ(bar->PressState(), spPageToMin);
  EXPECT_EQ(bar->Position(), 50);
  // A right-button press clears the state only; releasing any button stops the repeat.
  bar->MouseDown(plat::mbRight, 0, 10, 10);
  EXPECT_EQ(bar->PressState(), spNone);
  EXPECT_TRUE(bar->RepeatTimer()->Enabled());
  bar->MouseUp(plat::mbRight, 0, 10, 10);
  EXPECT_FALSE(bar->RepeatTimer()->Enabled());
}

TEST(DcScroll, ButtonsStepBySmallChange) {
  auto bar = std::make_unique<TestScroll>(nullptr);
  bar->SetBounds(0, 0, 100, 16);
  bar->Bevel()->SetBevelType(btNone);
  auto button = MakeBitmap(16, 16, plat::clGreen);
  bar->SetPic_Left(button.get());
  bar->SetPic_Right(button.get());
  bar->SmallChange = 10;
  bar->SetPosition(50);
  bar->RenderBuffer();
  EXPECT_EQ(bar->UpButtonRect(), plat::Rect(0, 0, 16, 16));
  EXPECT_EQ(bar->DownButtonRect(), plat::Rect(84, 0, 100, 16));
  bar->MouseDown(plat::mbLeft, 0, 3, 3);
  EXPECT_EQ(bar->PressState(), spStepToMin);
  EXPECT_EQ(bar->Position(), 40);
  bar->MouseUp(plat::mbLeft, 0, 3, 3);
  bar->MouseDown(plat::mbLeft, 0, 90, 3);
  EXPECT_EQ(bar->PressState(), spStepToMax);
  EXPECT_EQ(bar->Position(), 50);
  bar->MouseUp(plat::mbLeft, 0, 90, 3);
  EXPECT_EQ(Pixel(*bar->BackBuffer(), 5, 5), plat::clGreen);
  EXPECT_EQ(Pixel(*bar->BackBuffer(), 95, 5), plat::clGreen);
}

TEST(DcScroll, VerticalGeometry) {
  TDcScroll bar(nullptr);
  bar.SetOrientation(soVertical);
  bar.SetBounds(0, 0, 20, 120);
  bar.Bevel()->SetBevelType(btNone);
  auto button = MakeBitmap(20, 10, plat::clGreen);
  auto thumb = MakeBitmap(20, 20, plat::clRed);
  bar.SetPic_Up(button.get());
  bar.SetPic_Down(button.get());
  bar.SetPic_Thumb(thumb.get());
  bar.SetPosition(50);
  EXPECT_EQ(bar.UpButtonRect(), plat::Rect(0, 0, 20, 10));
  EXPECT_EQ(bar.DownButtonRect(), plat::Rect(0, 110, 20, 120));
  EXPECT_EQ(bar.ThumbRect(), plat::Rect(0, 10 + 40, 20, 10 + 40 + 20));  // track 80
  EXPECT_EQ(Pixel(*bar.BackBuffer(), 10, 60), plat::clRed);
  EXPECT_EQ(bar.PointToPosition(plat::Point(0, 10 + 80)), 100);
}

TEST(DcScroll, TwoGlyphsShowTheRightHalfWhilePressed) {
  auto bar = InstallerBar();
  auto thumb = MakeBitmap(32, 32, plat::clBlue);
  thumb->Canvas().Brush().SetColor(plat::clYellow);
  thumb->Canvas().FillRect(plat::Rect(16, 0, 32, 32));
  bar->SetTransparentThumb(false);
  bar->SetPic_Thumb(thumb.get());
  bar->SetNumGlyph(2);
  bar->SetPosition(0);
  EXPECT_EQ(bar->ThumbRect(), plat::Rect(0, 0, 16, 32));
  EXPECT_EQ(Pixel(*bar->BackBuffer(), 8, 8), plat::clBlue);
  bar->MouseDown(plat::mbLeft, 0, 8, 8);
  bar->Redraw();  // the pressed look shows with the next redraw
  EXPECT_EQ(Pixel(*bar->BackBuffer(), 8, 8), plat::clYellow);
  bar->MouseUp(plat::mbLeft, 0, 8, 8);
  EXPECT_EQ(Pixel(*bar->BackBuffer(), 8, 8), plat::clBlue);
  // Three glyphs: the thumb is a third of the picture wide, the image still half of it.
  bar->SetNumGlyph(3);
  EXPECT_EQ(bar->ThumbRect(), plat::Rect(0, 0, 10, 32));
  EXPECT_EQ(bar->GetGlyph(thumb.get(), 1)->Width(), 16);
  EXPECT_EQ(Pixel(*bar->GetGlyph(thumb.get(), 1), 0, 0), plat::clYellow);
}

TEST(DcScroll, DegenerateFieldsDoNotDivideByZero) {
  auto bar = InstallerBar();
  bar->SmallChange = 0;  // no snapping
  bar->SetPosition(17);
  EXPECT_EQ(bar->Position(), 17);
  bar->StepToMax();
  EXPECT_EQ(bar->Position(), 17);
  bar->SetMin(50);
  bar->SetMax(50);  // an empty range puts the thumb at the start
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(bar->ThumbRect().left, 0);
  EXPECT_EQ(bar->PointToPosition(plat::Point(100, 0)), 50);
  bar->SetMax(100);
  bar->SetNumGlyph(0);  // counts as one glyph
  EXPECT_EQ(bar->ThumbRect().right - bar->ThumbRect().left, 24);
}

TEST(DcScroll, StepsAtTheEndsOfTheIntRangeClampInsteadOfWrapping) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  enum Step { ToMin, ToMax, PageMin, PageMax };
  struct Case {
    int position, small, large;
    Step step;
    int expected;
  };
  const Case cases[] = {
      {kMax, 1, 1, ToMax, kMax},
      {kMin, 1, 1, ToMin, kMin},
      {kMax - 1, kMax, 1, ToMax, kMax},  // the snapped sum lies beyond Max
      {0, kMin, 1, ToMin, kMax},          // 0 - INT_MIN is one past INT_MAX
      {5, 1, kMin, PageMin, kMax},
      {kMin, 1, kMin, PageMax, kMin},
      {kMax, 1, kMax, PageMax, kMax},
      {-1, 1, kMax, PageMin, kMin},
      {kMin + 1, 1, kMax, PageMin, kMin},
  };
  for (const Case& c : cases) {
    auto bar = InstallerBar();
    bar->SetMin(kMin);
    bar->SetMax(kMax);
    bar->SmallChange = 1;
    bar->SetPosition(c.position);
    ASSERT_EQ(bar->Position(), c.position);
    bar->SmallChange = c.small;
    bar->LargeChange = c.large;
    int changes = 0;
    bar->OnChange = [&](plat::TObject*) { ++changes; };
    switch (c.step) {
      case ToMin: bar->StepToMin(); break;
      case ToMax: bar->StepToMax(); break;
      case PageMin: bar->PageToMin(); break;
      case PageMax: bar->PageToMax(); break;
    }
    EXPECT_EQ(bar->Position(), c.expected) << c.position << " step " << int(c.step);
    EXPECT_EQ(changes, 1);
    // The thumb stays inside the track at either end.
    const plat::TRect thumb = bar->ThumbRect();
    EXPECT_GE(thumb.left, 0);
    EXPECT_LE(thumb.right, 257);
  }
}

TEST(DcScroll, FreeingTheHeldBarUnbindsTheRepeatTimer) {
  TDcScroll witness(nullptr);  // keeps the shared timer alive to be looked at
  {
    auto bar = InstallerBar();
    bar->MouseDown(plat::mbLeft, 0, 200, 10);
    ASSERT_EQ(witness.RepeatTimerBar(), bar.get());
    ASSERT_TRUE(witness.RepeatTimer()->Enabled());
  }
  EXPECT_EQ(witness.RepeatTimerBar(), nullptr);
  EXPECT_FALSE(witness.RepeatTimer()->Enabled());
  EXPECT_FALSE(witness.RepeatTimer()->OnTimer());
  // Freeing another bar leaves a timer bound elsewhere alone.
  auto held = InstallerBar();
  held->MouseDown(plat::mbLeft, 0, 200, 10);
  { TDcScroll other(nullptr); }
  EXPECT_EQ(held->RepeatTimerBar(), held.get());
  EXPECT_TRUE(held->RepeatTimer()->Enabled());
  held->MouseUp(plat::mbLeft, 0, 200, 10);
}

TEST(DcScroll, LivingBarsShareOneTimerAndGlyph) {
  auto first = InstallerBar();
  auto second = InstallerBar();
  EXPECT_EQ(first->RepeatTimer(), second->RepeatTimer());
  auto picture = MakeBitmap(8, 4, plat::clRed);
  EXPECT_EQ(first->GetGlyph(picture.get(), 0), second->GetGlyph(picture.get(), 1));
  // Pressing a bar takes the timer over; releasing a button over any bar stops it.
  first->MouseDown(plat::mbLeft, 0, 200, 10);
  second->MouseDown(plat::mbLeft, 0, 200, 10);
  EXPECT_EQ(first->RepeatTimerBar(), second.get());
  first->MouseUp(plat::mbRight, 0, 200, 10);
  EXPECT_FALSE(second->RepeatTimer()->Enabled());
}

// Bars made, freed, pressed and released in a random order, against a model of the one
// timer they share: it is bound to the bar pressed last on a part, runs from that press
// until any release, and never stays bound to a bar that is gone (the sanitizers report a
// bar that the shared objects outlive or that outlives them).
TEST(DcScroll, SharedTimerFollowsPressesReleasesAndFreedBarsOfAnyOrder) {
  std::mt19937 rng(4762);
  std::vector<std::unique_ptr<TestScroll>> bars;
  TDcScroll* bound = nullptr;
  bool running = false;
  for (int step = 0; step < 2000; ++step) {
    const unsigned op = rng() % 6;
    if (op == 0 || bars.empty()) {
      bars.push_back(InstallerBar());
      continue;
    }
    const size_t i = rng() % bars.size();
    TestScroll& bar = *bars[i];
    switch (op) {
      case 1:
        if (bound == &bar) {
          bound = nullptr;
          running = false;
        }
        bars.erase(bars.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      case 2:
      case 3: {
        // On the track, on the thumb or beside the bar, with either button.
        const plat::TMouseButton button = rng() % 4 == 0 ? plat::mbRight : plat::mbLeft;
        const int x = rng() % 2 ? 200 : 300;
        bar.MouseDown(button, 0, x, 10);
        if (bar.PressState() != spNone) {
          bound = &bar;
          running = true;
        }
        break;
      }
      default:
        bar.MouseUp(rng() % 2 ? plat::mbRight : plat::mbLeft, 0, 200, 10);
        running = false;
        break;
    }
    for (const auto& other : bars) {
      ASSERT_EQ(other->RepeatTimer(), bars.front()->RepeatTimer()) << step;
      ASSERT_EQ(other->RepeatTimerBar(), bound) << step;
    }
    if (!bars.empty()) {
      ASSERT_EQ(bars.front()->RepeatTimer()->Running(), running) << step;
    }
  }
}

}  // namespace
}  // namespace ctl
