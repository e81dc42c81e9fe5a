/*
 * Tests how controls paint: the order of a parent, its graphic children and its child windows, how
 * invalid areas combine, when erasing happens, how drawing is clipped, and how scrolling, hiding,
 * moving and errors repaint. TSolid and TFill add a line to the fixture's log each time they
 * paint. Make creates each control with a pointer to that log. Each test then clears the log,
 * changes something, pumps the driver, and compares the log and the form's pixels with the
 * expected result.
 */
#include <algorithm>
#include <functional>

#include "UiFixture.h"

namespace plat::testing {
namespace {

// A windowed control that paints itself in one colour and logs each paint with its clip.
class TSolid : public TCustomControl {
 public:
  // log is not owned and must outlive the control. opaque adds csOpaque, which
  // OpaqueControlsAreNotErased shows makes the control skip EraseBackground.
  TSolid(TComponent* owner, std::vector<std::string>* log, TColor fill, bool opaque)
      : TCustomControl(owner), log_(log), fill_(fill) {
    if (opaque) ControlStyle |= csOpaque;
  }
  // Counts erases so a test can compare them after one Pump: 1 for a plain control, 0 for an
  // opaque one.
  int erases = 0;
  void EraseBackground(TCanvas* c) override {
    ++erases;
    TCustomControl::EraseBackground(c);
  }

 protected:
  void Paint() override {
    // The clip is in the control's own coordinates, so a 50x50 window painted whole logs "Win
    // 0,0,50,50" wherever it sits on its parent.
    TRect clip = Canvas()->ClipRect();
    log_->push_back(Name() + " " + std::to_string(clip.left) + "," + std::to_string(clip.top) + "," +
                    std::to_string(clip.right) + "," + std::to_string(clip.bottom));
    // With clNone nothing is filled, and the erased background (clBtnFace) stays visible.
    if (fill_ != clNone) {
      Canvas()->Brush().SetColor(fill_);
      Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    }
  }

 private:
  std::vector<std::string>* log_;
  TColor fill_;
};

// A graphic control that fills itself and logs its paints.
class TFill : public TGraphicControl {
 public:
  TFill(TComponent* owner, std::vector<std::string>* log, TColor fill)
      : TGraphicControl(owner), log_(log), fill_(fill) {}

 protected:
  void Paint() override {
    // Only the name is logged, because a graphic control paints inside its parent's paint and
    // shares that clip.
    log_->push_back(Name());
    Canvas()->Brush().SetColor(fill_);
    // More than its size: the canvas keeps it inside the control.
    Canvas()->FillRect(Rect(-50, -50, Width() + 50, Height() + 50));
  }

 private:
  std::vector<std::string>* log_;
  TColor fill_;
};

class PaintTest : public UiTest {
 protected:
  // Every control is owned by the form, whatever its parent, so the form frees it. The name and
  // bounds are set before the parent, so the control joins its parent already at its final place.
  template <class T, class... A>
  T* Make(TWinControl* parent, const std::string& name, TRect r, A... args) {
    auto* c = new T(form.get(), &log, args...);
    c->SetName(name);
    c->SetBoundsRect(r);
    c->SetParent(parent);
    return c;
  }
  std::vector<std::string> log;
};

TEST_F(PaintTest, ParentPaintsFirstThenGraphicChildrenInZOrderThenChildWindows) {
  auto* panel = Make<TSolid>(form.get(), "Panel", Rect(0, 0, 200, 150), clNone, false);
  auto* g1 = Make<TFill>(panel, "G1", Rect(10, 10, 60, 60), clRed);
  Make<TFill>(panel, "G2", Rect(40, 40, 90, 90), clBlue);
  Make<TSolid>(panel, "Win", Rect(100, 10, 150, 60), clGreen, false);
  // G3 is added after Win, yet it is expected before Win in the log: graphic children paint with
  // their parent, before any child window.
  Make<TFill>(panel, "G3", Rect(120, 30, 190, 80), clYellow);  // under the window
  driver->Pump();
  // Win sits at 100..150 x 10..60 on the panel, but it logs 0,0,50,50 in its own coordinates.
  EXPECT_EQ(log, (std::vector<std::string>{"Panel 0,0,200,150", "G1", "G2", "G3", "Win 0,0,50,50"}));
  EXPECT_EQ(Pixel(45, 45), Rgb(clBlue)) << "the later graphic control lies on top";
  EXPECT_EQ(Pixel(15, 15), Rgb(clRed));
  // 125,35 lies in both G3 (120..190 x 30..80) and Win (100..150 x 10..60), and the window's
  // colour shows.
  EXPECT_EQ(Pixel(125, 35), Rgb(clGreen)) << "a window clips the graphic siblings under it";
  EXPECT_EQ(Pixel(160, 35), Rgb(clYellow));
  EXPECT_EQ(Pixel(5, 5), Rgb(ColorToRGB(clBtnFace))) << "the parent was erased in its colour";
  // 9,9 is one pixel outside G1's corner at 10,10, so G1's oversized fill was clipped there.
  EXPECT_EQ(Pixel(9, 9), Rgb(ColorToRGB(clBtnFace))) << "a graphic control draws only inside its bounds";

  // Invalidating one graphic control repaints only its part of the parent.
  log.clear();
  g1->Invalidate();
  driver->Pump();
  // The panel repaints with G1's rect as its clip. G2 (40..90) overlaps that rect and repaints
  // too. G3 and Win lie outside it and do not appear.
  EXPECT_EQ(log, (std::vector<std::string>{"Panel 10,10,60,60", "G1", "G2"}));
}

TEST_F(PaintTest, InvalidAreasAddUpPerWindowAndUpdatePaintsAtOnce) {
  auto* a = Make<TSolid>(form.get(), "A", Rect(0, 0, 100, 100), clNone, false);
  auto* b = Make<TSolid>(form.get(), "B", Rect(100, 0, 200, 100), clNone, false);
  driver->Pump();
  log.clear();
  // Two areas of one window combine into their bounding box: 10..20 and 30..40 across, 5..15 and
  // 10..20 down, give "A 10,5,40,20".
  a->InvalidateArea(Rect(10, 10, 20, 20));
  a->InvalidateArea(Rect(30, 5, 40, 15));
  b->InvalidateArea(Rect(0, 0, 5, 5));
  // The expected log includes B, so this Update paints B's pending area as well as A's.
  a->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"A 10,5,40,20", "B 0,0,5,5"})) << "Update paints now, before the loop";
  log.clear();
  driver->Pump();
  EXPECT_TRUE(log.empty()) << "nothing was left invalid";
  // Repaint paints the whole client area at once, without waiting for Pump.
  a->Repaint();
  EXPECT_EQ(log, (std::vector<std::string>{"A 0,0,100,100"}));
  // Pixels outside the invalid area keep what they had.
  a->Canvas()->Brush().SetColor(clRed);
  // Drawn directly outside Paint. Only the 50..60 square is invalidated afterwards, so only that
  // square returns to clBtnFace.
  a->Canvas()->FillRect(Rect(0, 0, 100, 100));
  a->InvalidateArea(Rect(50, 50, 60, 60));
  driver->Pump();
  EXPECT_EQ(Pixel(10, 10), Rgb(clRed));
  EXPECT_EQ(Pixel(55, 55), Rgb(ColorToRGB(clBtnFace)));
}

TEST_F(PaintTest, OpaqueControlsAreNotErased) {
  auto* plain = Make<TSolid>(form.get(), "Plain", Rect(0, 0, 50, 50), clNone, false);
  auto* opaque = Make<TSolid>(form.get(), "Opaque", Rect(60, 0, 110, 50), clNone, true);
  driver->Pump();
  EXPECT_EQ(plain->erases, 1);
  EXPECT_EQ(opaque->erases, 0);
}

TEST_F(PaintTest, AControlCanvasOutsidePaintDrawsClippedToWhatShows) {
  auto* box = Add<TPaintBox>(form.get(), 20, 20, 60, 60);
  auto* cover = Make<TSolid>(form.get(), "Cover", Rect(50, 20, 100, 50), clGreen, false);
  (void)cover;
  driver->Pump();
  TCanvas* c = box->Canvas();
  c->Brush().SetColor(clRed);
  // The paint box covers 20..80 and Cover covers 50..100 x 20..50. So 60,25 falls under Cover and
  // stays green, while 60,60 lies below Cover and turns red.
  c->FillRect(Rect(-20, -20, 200, 200));
  EXPECT_EQ(Pixel(25, 25), Rgb(clRed));
  EXPECT_EQ(Pixel(15, 25), Rgb(ColorToRGB(clBtnFace))) << "not outside the control";
  EXPECT_EQ(Pixel(60, 25), Rgb(clGreen)) << "not over the window above it";
  EXPECT_EQ(Pixel(60, 60), Rgb(clRed));
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndChildrenAndInvalidatesTheStrip) {
  auto* area = Make<TSolid>(form.get(), "Area", Rect(0, 0, 200, 100), clNone, false);
  auto* child = Make<TSolid>(area, "Child", Rect(20, 40, 60, 60), clBlue, false);
  driver->Pump();
  area->Canvas()->Brush().SetColor(clRed);
  area->Canvas()->FillRect(Rect(0, 30, 10, 40));  // a mark at rows 30..39
  log.clear();
  // Scrolling by -10 moves the mark from rows 30..39 to 20..29 and the child's top from 40 to 30.
  // That leaves 30,35 inside the child, and rows 90..100 uncovered.
  ASSERT_TRUE(ScrollWindow(area->Handle(), 0, -10, nullptr, nullptr));
  EXPECT_EQ(child->Top(), 30) << "child controls move with the pixels";
  EXPECT_EQ(Pixel(5, 25), Rgb(clRed)) << "pixels moved up by 10";
  EXPECT_EQ(Pixel(5, 35), Rgb(ColorToRGB(clBtnFace)));
  EXPECT_EQ(Pixel(30, 35), Rgb(clBlue));
  driver->Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"Area 0,90,200,100"})) << "only the uncovered strip repaints";
  // A strip waiting to be painted moves with the pixels.
  log.clear();
  area->InvalidateArea(Rect(0, 50, 200, 60));
  // The pending rows 50..60 move down 20 to 70..80 and rows 0..20 are uncovered. The bounding box
  // of both is 0..80.
  ScrollWindow(area->Handle(), 0, 20, nullptr, nullptr);
  driver->Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"Area 0,0,200,80"})) << "strip 0..20 and the moved 70..80";
}

TEST_F(PaintTest, HidingAWindowRepaintsWhatWasBelowIt) {
  auto* below = Make<TSolid>(form.get(), "Below", Rect(0, 0, 100, 100), clRed, false);
  auto* top = Make<TSolid>(form.get(), "Top", Rect(20, 20, 60, 60), clBlue, false);
  driver->Pump();
  EXPECT_EQ(Pixel(30, 30), Rgb(clBlue));
  log.clear();
  top->Hide();
  driver->Pump();
  // Below sits at 0,0, so the rect Top left is logged in the same numbers as Top's bounds.
  EXPECT_EQ(log, (std::vector<std::string>{"Below 20,20,60,60"}));
  EXPECT_EQ(Pixel(30, 30), Rgb(clRed));
  (void)below;
}

// A window shows at a new place only what it paints there: moved within its
// parent, back from far outside it after a paint there, or hidden, taken out
// and put into its parent again shown, it paints itself whole at once.
TEST_F(PaintTest, AWindowThatMovesOrJoinsAParentPaintsItselfWhole) {
  // Each case moves the window to 100,50 with size 40x20 in its own way.
  struct Case {
    const char* how;
    std::function<void(TWinControl& area, TSolid& w)> move;
  } cases[] = {
      {"moved within the parent", [](TWinControl&, TSolid& w) { w.SetBounds(100, 50, 40, 20); }},
      {"back from far left of the parent",
       [this](TWinControl&, TSolid& w) {
         // Pumping while the window is far outside the parent lets it paint there before it moves
         // back.
         w.SetLeft(-4000);
         driver->Pump();
         w.SetBounds(100, 50, 40, 20);
       }},
      {"hidden, taken out and put in again",
       [this](TWinControl& area, TSolid& w) {
         // The window is shown again while it has no parent, then given new bounds, and only then
         // put back into area.
         w.Hide();
         driver->Pump();
         w.SetParent(nullptr);
         w.Show();
         w.SetBounds(100, 50, 40, 20);
         w.SetParent(&area);
       }},
  };
  // Each case builds and deletes its own area and window, so no case sees the controls of another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto* area = Make<TSolid>(form.get(), "Area", Rect(0, 0, 200, 100), clWhite, true);
    auto* w = Make<TSolid>(area, "Moving", Rect(10, 10, 50, 30), clBlue, false);
    driver->Pump();
    c.move(*area, *w);
    log.clear();
    driver->Pump();
    // "Moving 0,0,40,20" is the whole client area at its new size. 120,60 lies inside the window's
    // new rect, 100..140 x 50..70.
    EXPECT_NE(std::find(log.begin(), log.end(), "Moving 0,0,40,20"), log.end());
    EXPECT_EQ(Pixel(120, 60), Rgb(clBlue));
    delete w;
    delete area;
  }
}

TEST_F(PaintTest, PaintErrorsAreReportedAndTheFormStaysUsable) {
  class TBroken : public TCustomControl {
   public:
    using TCustomControl::TCustomControl;

   protected:
    void Paint() override { throw std::runtime_error("paint failed"); }
  };
  auto* bad = new TBroken(form.get());
  bad->SetBounds(0, 0, 20, 20);
  bad->SetParent(form.get());
  std::vector<std::string> seen;
  Application->OnException = [&](TObject*, const std::exception& e) { seen.push_back(e.what()); };
  driver->Pump();
  // The second Pump must add nothing, so the failed paint is not retried on every loop.
  driver->Pump();
  EXPECT_EQ(seen, std::vector<std::string>{"paint failed"}) << "reported once, not in a loop";
}

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {

TEST_F(PaintTest, EraseBackgroundArrivesAsAMessageWithTheContext) {
  class TOwnErase : public TCustomControl {
   public:
    using TCustomControl::TCustomControl;
    int messages = 0;
    bool hadContext = false;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_ERASEBKGND) {
        ++messages;
        // WParam carries the device context to erase with, and it is expected to be non-zero.
        hadContext = m.WParam != 0;
        // Returning without calling the base WndProc means the red colour is never filled in.
        m.Result = 1;  // handled: nothing else erases
        return;
      }
      TCustomControl::WndProc(m);
    }
  };
  auto* c = new TOwnErase(form.get());
  c->SetBounds(0, 0, 40, 40);
  c->SetColor(clRed);
  c->SetParent(form.get());
  driver->Pump();
  EXPECT_EQ(c->messages, 1);
  EXPECT_TRUE(c->hadContext);
  EXPECT_NE(Pixel(5, 5), Rgb(clRed)) << "the control's own handler chose not to fill";
}

TEST_F(PaintTest, ANewWindowHoldsItsFirstFrameBeforeItIsShown) {
  // The form of the fixture, hidden and shown again, and a form shown for the first time.
  auto* fresh = new TForm(nullptr);
  fresh->SetBounds(300, 10, 80, 60);
  fresh->SetColor(clRed);
  Make<TFill>(fresh, "Inside", Rect(10, 10, 30, 30), clBlue);
  // Hiding the fixture's form first makes its Show below a fresh showing, just like the first
  // showing of fresh.
  form->Hide();
  for (TCustomForm* f : {static_cast<TCustomForm*>(form.get()), static_cast<TCustomForm*>(fresh)}) {
    f->Show();
    const THeadlessBackend::Window* w = driver->Backend().FindWindow(f->BackendId());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->shown);
    // The backend records whether a frame was drawn before the window became visible.
    EXPECT_TRUE(w->framedBeforeShown) << f->Name();
  }
  // 5,5 lies outside Inside (10..30), so it shows the form's red, and 15,15 shows Inside's blue.
  EXPECT_EQ(fresh->Surface()->GetSurface()->PixelRGB(5, 5), Rgb(clRed));
  EXPECT_EQ(fresh->Surface()->GetSurface()->PixelRGB(15, 15), Rgb(clBlue));
  delete fresh;
}

}  // namespace
}  // namespace plat::testing
