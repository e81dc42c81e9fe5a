// The document root's page-wide duties: form controls that a drawing did
// not place, the animation timer around layout and drawing, and the
// background callback.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "DocumentTestSupport.h"
#include "PanelDocumentFixture.h"
#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ScreenPalette.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Palette.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "support/TestDriver.h"

namespace hv {
namespace {

using test::TRecordingHost;
using test::TTestSection;

// Each test starts from the panel fixture's shown document, with one extra button parented to the
// form beside it, so focus can move to something outside the document.
class SectionListTest : public test::PanelDocumentTest {
 protected:
  void SetUp() override {
    ShowPanel(300, 200, 150, 100, 100);
    outside = new plat::TButton(form.get());
    outside->SetParent(form.get());
    outside->SetBounds(0, 160, 80, 24);
    // The driver is pumped once the button is parented and bounded, so each test starts with no
    // pending work from setup.
    driver->Pump();
  }
  // An edit of a form of the document, on the paint panel once placed.
  TEditFormControlObj* AddControl() {
    // The form is made on the first call and reused after that, so every control a test adds
    // belongs to the same form of the document.
    if (!formOfControls) formOfControls = &ThtmlForm::AddForm(*doc, nullptr);
    // The static_cast holds because the object handed to AddControl is the TEditFormControlObj
    // made on this line.
    return static_cast<TEditFormControlObj*>(
        formOfControls->AddControl(std::make_unique<TEditFormControlObj>(*formOfControls, nullptr, "text")));
  }
  void LayOut() {
    // Layout reports its results through these references; the tests here do not read them.
    int32_t max = 0, chars = 0;
    doc->Layout(surface.Canvas(), 0, 100, max, chars);
  }
  void Paint() { doc->Draw(surface.Canvas(), plat::Rect(0, 0, 100, 100), 2000, 0, 0); }

  plat::TButton* outside = nullptr;  // a control beside the document
  ThtmlForm* formOfControls = nullptr;
};

// The Placed flag links scrolling to painting: a real scroll clears it on every control, and the
// next paint removes from the panel each control that was not placed again.
TEST_F(SectionListTest, ScrollingHidesControlsThatTheNextPaintDoesNotPlace) {
  TEditFormControlObj* placed = AddControl();
  TEditFormControlObj* away = AddControl();
  doc->AddSection(std::make_unique<TTestSection>(10));
  LayOut();
  // Adding a control and laying out the document neither shows the edit nor parents it; only
  // PlaceAt does that.
  EXPECT_FALSE(away->Edit()->Visible()) << "nothing shows before a drawing placed it";
  EXPECT_EQ(away->Edit()->Parent(), nullptr);

  placed->PlaceAt(5, 5);  // as a drawing does
  away->PlaceAt(5, 40);
  EXPECT_EQ(placed->Edit()->Parent(), panel);
  EXPECT_TRUE(away->Edit()->Visible());
  // Setting the scroll top to the value it already has must not count as a scroll.
  doc->SetScrollTop(doc->ScrollTop);
  EXPECT_TRUE(away->Placed) << "the same position marks nothing";
  doc->SetScrollTop(50);
  EXPECT_FALSE(placed->Placed);
  EXPECT_FALSE(away->Placed);
  placed->PlaceAt(5, 0);  // this one the paint puts on the page again
  // The paint clears ScrollMoved, so a second paint without a scroll would leave both controls as
  // they are.
  Paint();
  EXPECT_TRUE(placed->Edit()->Visible());
  EXPECT_EQ(placed->Edit()->Parent(), panel);
  EXPECT_FALSE(away->Edit()->Visible());
  EXPECT_EQ(away->Edit()->Parent(), nullptr) << "the panel keeps only what shows";
  EXPECT_FALSE(doc->ScrollMoved);
}

// While a control inside the document has the focus, controls that the paint did not place stay on
// the panel but are moved to the left.
TEST_F(SectionListTest, FocusedDocumentKeepsUnplacedControlsReachable) {
  TEditFormControlObj* focused = AddControl();
  TEditFormControlObj* other = AddControl();
  focused->PlaceAt(5, 5);
  focused->Edit()->SetFocus();
  ASSERT_TRUE(focused->Edit()->Focused());
  ASSERT_EQ(host.focused.size(), 1u) << "the host hears which control took the focus";
  EXPECT_EQ(host.focused[0], focused);
  // The other control was never placed, yet giving the focus to the first one parents it to the
  // panel.
  EXPECT_EQ(other->Edit()->Parent(), panel) << "entering the document puts every control in reach";
  doc->SetScrollTop(80);
  Paint();
  for (TEditFormControlObj* c : {focused, other}) {
    EXPECT_TRUE(c->Edit()->Visible());
    // After scrolling to 80, the paint placed neither control, so the focused one is moved to
    // -4000 as well.
    EXPECT_EQ(c->Edit()->Left(), -4000);
    EXPECT_EQ(c->Edit()->Parent(), panel);
  }
  outside->SetFocus();  // the focus leaves the document: the unplaced go away
  for (TEditFormControlObj* c : {focused, other}) {
    EXPECT_FALSE(c->Edit()->Visible());
    EXPECT_EQ(c->Edit()->Parent(), nullptr);
  }
}

// Clearing frees the controls along with the forms, and also removes them from the panel.
TEST_F(SectionListTest, ClearingTheDocumentTakesItsControlsOffThePanel) {
  TEditFormControlObj* shown = AddControl();
  AddControl();
  shown->PlaceAt(5, 5);
  const int panelChildren = panel->ControlCount();
  const int owned = panel->ComponentCount();
  doc->ClearContents();
  // Only the placed control was a child of the panel, so the child count falls by one.
  EXPECT_EQ(panel->ControlCount(), panelChildren - 1);
  // Both edits were components owned by the panel, so the owned count falls by two.
  EXPECT_EQ(panel->ComponentCount(), owned - 2);
  EXPECT_TRUE(doc->AllFormControls.empty());
  EXPECT_EQ(doc->Forms.Count(), 0);
}

// Layout starts the timer only when AnimatedGifs is not empty and the layout finishes.
TEST_F(SectionListTest, AnimationTimerRunsOnlyWithAnimatedPicturesAndAfterSuccess) {
  doc->AddSection(std::make_unique<TTestSection>(10));
  LayOut();
  EXPECT_FALSE(doc->AnimationTimer->Enabled());
  EXPECT_EQ(doc->AnimationTimer->Interval(), 50u);

  TGIFImage gif;  // an empty picture: restarting it changes nothing
  // The list holds a pointer to the gif on the stack; it is cleared at the end, before gif goes
  // out of scope.
  doc->AnimatedGifs.push_back(&gif);
  LayOut();
  EXPECT_TRUE(doc->AnimationTimer->Enabled());

  doc->AddSection(std::make_unique<TTestSection>(10, 0, TTestSection::OtherError));
  // The OtherError section makes Layout throw, and the timer it would have started stays off.
  EXPECT_THROW(LayOut(), std::runtime_error);
  EXPECT_FALSE(doc->AnimationTimer->Enabled()) << "a failed layout leaves it off";
  doc->AnimatedGifs.clear();
  // With the gif list empty, clearing the contents must not start the timer again.
  doc->ClearContents();
  EXPECT_FALSE(doc->AnimationTimer->Enabled());
}

// Drawing selects the viewer's palette and gives the context its own palette
// back, also when a section fails to draw.
TEST_F(SectionListTest, DrawingRestoresThePalette) {
  // Sixteen entries are enough to make a distinct palette; only its handle is compared.
  plat::HPALETTE viewer = plat::CreatePalette(std::vector<plat::PALETTEENTRY>(16));
  plat::HDC dc = surface.Canvas().Handle();
  // The palette already selected into the context is recorded, so it can be checked for again
  // after the draw throws.
  plat::HGDIOBJ before = plat::GetCurrentObject(dc, plat::OBJ_CURRENT_PAL);
  ViewerPalette = viewer;
  // The probe records which palette is selected into the canvas at the moment its section draws.
  struct TPaletteProbe : TTestSection {
    TPaletteProbe() : TTestSection(10) {}
    int32_t DoDraw(plat::TCanvas& C, const plat::TRect& R, IndentManager& I, int32_t X, int32_t Y) override {
      seen = plat::GetCurrentObject(C.Handle(), plat::OBJ_CURRENT_PAL);
      return TTestSection::DoDraw(C, R, I, X, Y);
    }
    plat::HGDIOBJ seen = nullptr;
  };
  auto probe = std::make_unique<TPaletteProbe>();
  TPaletteProbe* raw = probe.get();
  doc->AddSection(std::move(probe));
  // This second section throws from DoDraw, so the palette is only given back if the unwinding
  // path restores it.
  doc->AddSection(std::make_unique<TTestSection>(10, 0, TTestSection::DrawError));
  LayOut();
  EXPECT_THROW(Paint(), std::runtime_error);
  // ViewerPalette is reset before any expectation runs, so a failing check cannot leave it set for
  // later tests.
  ViewerPalette = nullptr;
  EXPECT_EQ(raw->seen, viewer);
  EXPECT_EQ(plat::GetCurrentObject(dc, plat::OBJ_CURRENT_PAL), before);
  // A draw that failed leaves the animation timer off, just as a failed layout does.
  EXPECT_FALSE(doc->AnimationTimer->Enabled());
  plat::DeleteObject(viewer);
}

// The document reports each change of background colour to its host, and a list built without a
// host does nothing that needs one.
TEST_F(SectionListTest, BackgroundColourReachesTheHost) {
  doc->SetBackgroundColor(plat::clYellow);
  EXPECT_EQ(doc->BackgroundColor, plat::clYellow);
  EXPECT_EQ(host.backgroundChanges, 1);
  EXPECT_EQ(doc->Viewer(), &host.viewer);
  // Building with nullptr gives a list with no host; setting its colour and reporting an error
  // must neither throw nor crash.
  TSectionList hostless(nullptr);
  hostless.SetBackgroundColor(plat::clRed);
  hostless.ReportLayoutError("no host to show it");
  EXPECT_EQ(hostless.Viewer(), nullptr);
}

}  // namespace
}  // namespace hv
