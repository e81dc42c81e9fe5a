// The document root's page-wide duties: form controls that a drawing did
// not place, the animation timer around layout and drawing, and the
// background callback.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "DocumentTestSupport.h"
#include "htmlview/document/FormControlObj.h"
#include "htmlview/images/ScreenPalette.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Palette.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/TestDriver.h"

namespace hv {
namespace {

using test::TRecordingHost;
using test::TTestSection;

// A form control with an edit window, placed by hand as a drawing would.
class TTestControl : public TFormControlObj {
 public:
  explicit TTestControl(plat::TForm* parent) : edit(std::make_unique<plat::TEdit>(nullptr)) {
    edit->SetParent(parent);
    edit->SetBounds(10, 10, 80, 20);
  }
  ~TTestControl() override { edit->SetParent(nullptr); }
  plat::TWinControl* WindowControl() const override { return edit.get(); }
  void SetSizeFromFont(plat::TCanvas&) override { ++sized; }
  std::unique_ptr<plat::TEdit> edit;
  int sized = 0;
};

class SectionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<plat::TTestDriver>();
    form = std::make_unique<plat::TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->Show();
    driver->Pump();
    surface.SetSize(100, 100);
    surface.SetPixelFormat(plat::pf24bit);
  }
  void TearDown() override {
    doc.reset();
    form.reset();
    driver->Pump();
    driver.reset();
  }
  TTestControl* AddControl() {
    auto c = std::make_unique<TTestControl>(form.get());
    TTestControl* raw = c.get();
    doc->AllFormControls.push_back(raw);
    doc->Forms.Add(c.release());  // a form would own it; the plain list only points
    return raw;
  }
  void LayOut() {
    int32_t max = 0, chars = 0;
    doc->Layout(surface.Canvas(), 0, 100, max, chars);
  }
  void Paint() { doc->Draw(surface.Canvas(), plat::Rect(0, 0, 100, 100), 2000, 0, 0); }

  std::unique_ptr<plat::TTestDriver> driver;
  std::unique_ptr<plat::TForm> form;
  plat::TBitmap surface;
  TRecordingHost host;
  std::unique_ptr<TSectionList> doc = std::make_unique<TSectionList>(&host);
};

TEST_F(SectionListTest, ScrollingHidesControlsThatTheNextPaintDoesNotPlace) {
  TTestControl* placed = AddControl();
  TTestControl* away = AddControl();
  doc->AddSection(std::make_unique<TTestSection>(10));
  LayOut();
  EXPECT_EQ(placed->sized, 1) << "layout sizes every control from its font";
  EXPECT_FALSE(away->edit->Visible()) << "layout hides what no drawing placed yet";

  placed->Placed = away->Placed = true;
  away->edit->Show();
  doc->SetScrollTop(doc->ScrollTop);
  EXPECT_TRUE(away->Placed) << "the same position marks nothing";
  doc->SetScrollTop(50);
  EXPECT_FALSE(placed->Placed);
  EXPECT_FALSE(away->Placed);
  placed->Placed = true;  // this one the paint puts on the page again
  placed->edit->Show();
  Paint();
  EXPECT_TRUE(placed->edit->Visible());
  EXPECT_FALSE(away->edit->Visible());
  EXPECT_FALSE(doc->ScrollMoved);
}

TEST_F(SectionListTest, FocusedDocumentKeepsUnplacedControlsReachable) {
  TTestControl* focused = AddControl();
  TTestControl* other = AddControl();
  focused->edit->SetFocus();
  ASSERT_TRUE(focused->edit->Focused());
  doc->SetScrollTop(80);
  Paint();
  for (TTestControl* c : {focused, other}) {
    EXPECT_TRUE(c->edit->Visible());
    EXPECT_EQ(c->edit->Left(), -4000);
  }
  doc->ControlFocused(focused);
  ASSERT_EQ(host.focused.size(), 1u);
  EXPECT_EQ(host.focused[0], focused);
}

TEST_F(SectionListTest, AnimationTimerRunsOnlyWithAnimatedPicturesAndAfterSuccess) {
  doc->AddSection(std::make_unique<TTestSection>(10));
  LayOut();
  EXPECT_FALSE(doc->AnimationTimer->Enabled());
  EXPECT_EQ(doc->AnimationTimer->Interval(), 50u);

  doc->AnimatedGifs.push_back(nullptr);  // stands for a picture; never touched by layout
  LayOut();
  EXPECT_TRUE(doc->AnimationTimer->Enabled());

  doc->AddSection(std::make_unique<TTestSection>(10, 0, TTestSection::OtherError));
  EXPECT_THROW(LayOut(), std::runtime_error);
  EXPECT_FALSE(doc->AnimationTimer->Enabled()) << "a failed layout leaves it off";
  doc->AnimatedGifs.clear();
  doc->ClearContents();
  EXPECT_FALSE(doc->AnimationTimer->Enabled());
}

// Drawing selects the viewer's palette and gives the context its own palette
// back, also when a section fails to draw.
TEST_F(SectionListTest, DrawingRestoresThePalette) {
  plat::HPALETTE viewer = plat::CreatePalette(std::vector<plat::PALETTEENTRY>(16));
  plat::HDC dc = surface.Canvas().Handle();
  plat::HGDIOBJ before = plat::GetCurrentObject(dc, plat::OBJ_CURRENT_PAL);
  ViewerPalette = viewer;
  struct TPaletteProbe : TTestSection {
    TPaletteProbe() : TTestSection(10) {}
    int32_t Draw(plat::TCanvas& C, const plat::TRect& R, IndentManager& I, int32_t X, int32_t Y) override {
      seen = plat::GetCurrentObject(C.Handle(), plat::OBJ_CURRENT_PAL);
      return TTestSection::Draw(C, R, I, X, Y);
    }
    plat::HGDIOBJ seen = nullptr;
  };
  auto probe = std::make_unique<TPaletteProbe>();
  TPaletteProbe* raw = probe.get();
  doc->AddSection(std::move(probe));
  doc->AddSection(std::make_unique<TTestSection>(10, 0, TTestSection::DrawError));
  LayOut();
  EXPECT_THROW(Paint(), std::runtime_error);
  ViewerPalette = nullptr;
  EXPECT_EQ(raw->seen, viewer);
  EXPECT_EQ(plat::GetCurrentObject(dc, plat::OBJ_CURRENT_PAL), before);
  EXPECT_FALSE(doc->AnimationTimer->Enabled());
  plat::DeleteObject(viewer);
}

TEST_F(SectionListTest, BackgroundColourReachesTheHost) {
  doc->SetBackgroundColor(plat::clYellow);
  EXPECT_EQ(doc->BackgroundColor, plat::clYellow);
  EXPECT_EQ(host.backgroundChanges, 1);
  EXPECT_EQ(doc->Viewer(), &host.viewer);
  TSectionList hostless(nullptr);
  hostless.SetBackgroundColor(plat::clRed);
  hostless.ReportLayoutError("no host to show it");
  EXPECT_EQ(hostless.Viewer(), nullptr);
}

}  // namespace
}  // namespace hv
