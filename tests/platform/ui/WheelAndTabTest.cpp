// The mouse wheel scrolls the control under the pointer by three of its lines a
// notch, focused or not; Tab leaves a memo unless it wants tabs, Ctrl+Tab always.
#include "UiFixture.h"

namespace plat::testing {
namespace {

using WheelTest = UiTest;

TEST_F(WheelTest, TurnsScrollWhatIsUnderThePointerByThreeLinesANotch) {
  auto* memo = Add<TMemo>(form.get(), 0, 0, 100, 80, "Memo");
  memo->SetWordWrap(false);
  memo->SetScrollBars(ssVertical);
  for (int i = 0; i < 40; ++i) memo->Lines()->Add("Zeile " + std::to_string(i));
  auto* list = Add<TListBox>(form.get(), 100, 0, 100, 80, "Liste");
  for (int i = 0; i < 40; ++i) list->Items()->Add("Eintrag " + std::to_string(i));
  auto* edit = Add<TEdit>(form.get(), 0, 100, 100, 22, "Feld");
  form->SetActiveControl(edit);  // the focus is elsewhere all along
  driver->Pump();
  struct Case {
    const char* where;
    int notches;
    int memoTop, listTop;
  } cases[] = {
      {"memo", -1, 3, 0}, {"memo", -2, 9, 0}, {"memo", 1, 6, 0}, {"list", -1, 6, 3},
      {"list", 1, 6, 0},  {"list", 1, 6, 0},  {"edit", -1, 6, 0}, {"memo", 5, 0, 0},
  };
  for (const Case& c : cases) {
    TControl* at = std::string(c.where) == "memo" ? static_cast<TControl*>(memo)
                   : std::string(c.where) == "list" ? static_cast<TControl*>(list)
                                                    : static_cast<TControl*>(edit);
    driver->Wheel(at, 20, 10, c.notches);
    EXPECT_EQ(memo->TopRow(), c.memoTop) << c.where << " " << c.notches;
    EXPECT_EQ(list->TopIndex(), c.listTop) << c.where << " " << c.notches;
  }
  EXPECT_EQ(form->ActiveControl(), edit) << "the wheel moves no focus";
}

TEST_F(WheelTest, OverAScrollBarOrAControlOnAScrollingOneTheWheelScrollsThatOne) {
  auto* bar = Add<TScrollBar>(form.get(), 180, 0, 16, 100, "Leiste");
  bar->SetKind(sbVertical);
  bar->SetBounds(180, 0, 16, 100);
  bar->SetParams(10, 0, 100);
  bar->SmallChange = 2;
  driver->Wheel(bar, 8, 50, -1);
  EXPECT_EQ(bar->Position(), 16);
  driver->Wheel(bar, 8, 50, 2);
  EXPECT_EQ(bar->Position(), 4);

  // A horizontal bar passes the wheel on to its container, which has none: nothing moves.
  auto* across = Add<TScrollBar>(form.get(), 0, 120, 150, 16, "Quer");
  across->SetParams(50, 0, 100);
  driver->Wheel(across, 40, 8, -1);
  EXPECT_EQ(across->Position(), 50);
  EXPECT_EQ(bar->Position(), 4);
}

using TabTest = UiTest;

TEST_F(TabTest, TabLeavesAMemoUnlessItWantsTabsAndCtrlTabAlwaysMovesOn) {
  auto* before = Add<TEdit>(form.get(), 0, 0, 100, 22, "Vorher");
  auto* memo = Add<TMemo>(form.get(), 0, 30, 100, 60, "Memo");
  auto* after = Add<TEdit>(form.get(), 0, 100, 100, 22, "Nachher");
  struct Case {
    bool wantTabs;
    TShiftState shift;
    TWinControl* lands;
  } cases[] = {
      {false, 0, after},     {false, ssShift, before},          {false, ssCtrl, after},
      {true, 0, memo},       {true, ssCtrl, after},             {true, ssCtrl | ssShift, before},
  };
  for (const Case& c : cases) {
    memo->WantTabs = c.wantTabs;
    form->SetActiveControl(memo);
    driver->Key(VK_TAB, c.shift);
    EXPECT_EQ(form->ActiveControl(), c.lands) << "wants tabs " << c.wantTabs << ", shift " << c.shift;
  }
  // Return still makes a new line in the memo that does not want tabs.
  memo->WantTabs = false;
  memo->SetText("ab");
  form->SetActiveControl(memo);
  driver->Key(VK_RETURN);
  EXPECT_EQ(form->ActiveControl(), memo);
  EXPECT_EQ(memo->Lines()->Count(), 2);
}

}  // namespace
}  // namespace plat::testing
