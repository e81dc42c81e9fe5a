// The window controls of a document's form and the paint panel they show
// on, freed in either order: each window goes exactly once, and nothing left
// behind reaches a freed window or a freed control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"

namespace hv::test {
namespace {

// A control of every kind that has a window, and one that has none.
constexpr char kEveryKind[] =
    "<form><input name=feld value=a><input type=password name=pw><input type=checkbox name=cb checked>"
    "<input type=radio name=r value=1 checked><input type=radio name=r value=2>"
    "<select name=liste size=3><option>eins<option>zwei</select><select name=auswahl><option>drei</select>"
    "<textarea name=text>Zeile</textarea><input type=submit name=los><input type=hidden name=h value=v></form>";

// What the form submits with every window in place.
const std::vector<std::string> kEveryEntry = {"feld=a", "pw=",          "cb=On",      "r=1",
                                              "liste=eins", "auswahl=drei", "text=Zeile", "h=v"};

enum class TFirstFreed { Document, Panel };

struct TOrder {
  const char* Name;
  TFirstFreed First;
  bool PanelBeforeParsing;  // without it the controls are made with no panel at all
};

class FormWindowsFreed : public FormsTest, public ::testing::WithParamInterface<TOrder> {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // A control beside the document, where the focus can go once the document's are gone.
    outside = new plat::TButton(form.get());
    outside->SetParent(form.get());
    outside->SetBounds(0, 0, 80, 24);
  }
  // Every window of the document's controls, the radio buttons inside theirs too.
  std::vector<plat::TWeakRef<plat::TWinControl>> Windows() const {
    std::vector<plat::TWeakRef<plat::TWinControl>> windows;
    for (TFormControlObj* c : doc->AllFormControls) {
      if (c->WindowControl()) windows.emplace_back(c->WindowControl());
      if (c->GetWinControl() != c->WindowControl()) windows.emplace_back(c->GetWinControl());
    }
    return windows;
  }
  static int Alive(const std::vector<plat::TWeakRef<plat::TWinControl>>& Windows) {
    int alive = 0;
    for (const auto& w : Windows) alive += w ? 1 : 0;
    return alive;
  }
  // The panel goes with the form that owns it; the host has none after that.
  void FreePanel() {
    form.reset();
    panel = nullptr;
    host.panel = nullptr;
  }

  plat::TButton* outside = nullptr;
};

TEST_P(FormWindowsFreed, EachWindowGoesOnceAndNothingReachesAFreedOne) {
  const TOrder& order = GetParam();
  if (!order.PanelBeforeParsing) host.panel = nullptr;
  Parse(kEveryKind);
  LayOut();
  // A drawing puts the shown controls on the panel; the focus goes into the
  // radio button inside its own window.
  host.panel = panel;
  doc->Draw(surface.Canvas(), plat::Rect(0, 0, 600, 400), 600, 0, 0);
  auto* radio = Named<TRadioButtonFormControlObj>("r");
  ASSERT_NE(radio, nullptr);
  radio->GetWinControl()->SetFocus();
  ASSERT_TRUE(radio->GetWinControl()->Focused());
  const std::vector<plat::TWeakRef<plat::TWinControl>> windows = Windows();
  ASSERT_EQ(Alive(windows), 11) << "nine controls with a window, two radio buttons inside theirs";
  ASSERT_GT(panel->ControlCount(), 0) << "the drawing placed controls on the panel";

  if (order.First == TFirstFreed::Document) {
    doc.reset();
    EXPECT_EQ(Alive(windows), 0) << "the document takes its windows with it";
    EXPECT_EQ(panel->ControlCount(), 0);
    EXPECT_EQ(panel->ComponentCount(), 0);
    // Tab walks what stays on the form: no window of the freed controls.
    outside->SetFocus();
    driver->Key(plat::VK_TAB);
    EXPECT_TRUE(outside->Focused()) << "the only control left takes the focus again";
    FreePanel();
  } else {
    // The panel frees only the windows it owns; its other children leave it.
    const bool panelOwnsWindows = order.PanelBeforeParsing;
    FreePanel();
    EXPECT_EQ(Alive(windows), panelOwnsWindows ? 0 : int(windows.size()));
    for (TFormControlObj* c : doc->AllFormControls) {
      SCOPED_TRACE(c->NameText);
      if (panelOwnsWindows) {
        EXPECT_EQ(c->WindowControl(), nullptr);
        EXPECT_EQ(c->GetWinControl(), nullptr);
      } else if (c->WindowControl()) {
        EXPECT_EQ(c->WindowControl()->Parent(), nullptr);
      }
    }
    // The document lives on: its form resets and submits what its windows hold.
    FormAt(0).ResetControls();
    FormAt(0).SendFormData("");
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0].Results,
              panelOwnsWindows ? std::vector<std::string>{"h=v"} : kEveryEntry);
    doc.reset();
  }
  EXPECT_EQ(Alive(windows), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FormWindowsFreed,
    ::testing::Values(TOrder{"DocumentFirst", TFirstFreed::Document, true},
                      TOrder{"PanelFirst", TFirstFreed::Panel, true},
                      TOrder{"DocumentFirstControlsMadeWithoutPanel", TFirstFreed::Document, false},
                      TOrder{"PanelFirstControlsMadeWithoutPanel", TFirstFreed::Panel, false}),
    [](const ::testing::TestParamInfo<TOrder>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace hv::test
