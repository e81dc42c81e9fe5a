// What a modal window, a popup menu or a disabled container leaves behind: the
// look of the controls behind, and which window the keyboard goes to. The
// headless backend keeps the focus as a display without a window manager does:
// a window that appears takes it, one that goes takes it along.
#include "UiFixture.h"

namespace plat::testing {
namespace {

class ModalAftermath : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button = Add<TSpeedButton>(form.get(), 10, 10, 80, 30, "Knopf");
    button->SetCaption("Pfad:");
    edit = Add<TEdit>(form.get(), 10, 50, 120, 22, "Feld");
    edit->SetColor(static_cast<TColor>(0x00EAFFEF));
    edit->SetText("Kelvaro");
    menu = new TPopupMenu(form.get());
    auto* item = new TMenuItem(menu);
    item->SetCaption("Seitenanfang");
    menu->Items()->Add(item);
    other = new TForm(nullptr);
    other->SetBounds(40, 40, 100, 80);
    form->SetActiveControl(edit);
    driver->Pump();
  }
  void TearDown() override {
    delete other.get();
    UiTest::TearDown();
  }
  // The pixels of a control's area on the form's surface, painted now.
  std::vector<uint32_t> Look(TControl* c) {
    form->PaintNow();
    std::vector<uint32_t> px;
    const TPoint o = c->FormOffset();
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x) px.push_back(Pixel(o.x + x, o.y + y));
    return px;
  }
  int Focused() { return driver->Backend().FocusedWindow(); }
  // The user activates another program's window: ours loses the focus.
  void TurnToAnotherProgram() {
    driver->Backend().FocusAnotherProgram();
    TInputEvent away;
    away.kind = TInputEvent::AppDeactivate;
    away.window = form->BackendId();
    driver->Backend().Inject(away);
  }

  TSpeedButton* button = nullptr;
  TEdit* edit = nullptr;
  TPopupMenu* menu = nullptr;
  TWeakRef<TForm> other;
};

TEST_F(ModalAftermath, ControlsBehindAModalWindowKeepTheirLookThroughoutAndAfter) {
  // The focus (and its caret) rests elsewhere: the edit's look is its own.
  auto* focused = Add<TEdit>(form.get(), 10, 100, 120, 22, "Zweit");
  form->SetActiveControl(focused);
  const std::vector<uint32_t> buttonBefore = Look(button), editBefore = Look(edit);
  std::vector<uint32_t> buttonDuring, editDuring;
  driver->AnswerNextModal([&](TCustomForm& m) {
    // Whatever repaints meanwhile (the pointer leaving, a timer) draws anew.
    button->Invalidate();
    edit->Invalidate();
    buttonDuring = Look(button);
    editDuring = Look(edit);
    m.SetModalResult(mrOk);
  });
  other->ShowModal();
  EXPECT_TRUE(buttonDuring == buttonBefore) << "the button looks the same while the modal window is up";
  EXPECT_TRUE(editDuring == editBefore) << "the edit looks the same while the modal window is up";
  EXPECT_TRUE(Look(button) == buttonBefore) << "and afterwards";
  EXPECT_TRUE(Look(edit) == editBefore) << "and afterwards";
}

TEST_F(ModalAftermath, ADisabledControlStillLooksDisabledBehindAModalWindow) {
  const std::vector<uint32_t> enabled = Look(button);
  button->SetEnabled(false);
  const std::vector<uint32_t> disabled = Look(button);
  ASSERT_FALSE(disabled == enabled);
  std::vector<uint32_t> during;
  driver->AnswerNextModal([&](TCustomForm& m) {
    button->Invalidate();
    during = Look(button);
    m.SetModalResult(mrOk);
  });
  other->ShowModal();
  EXPECT_TRUE(during == disabled);
}

TEST_F(ModalAftermath, EnablingAContainerAgainRedrawsEverythingInsideItHoweverDeep) {
  auto* outer = Add<TPanel>(form.get(), 0, 80, 200, 70, "Aussen");
  auto* inner = Add<TPanel>(outer, 5, 5, 190, 60, "Innen");
  auto* deep = Add<TEdit>(inner, 5, 5, 150, 22, "Tief");
  deep->SetText("tief drinnen");
  const std::vector<uint32_t> before = Look(deep);
  outer->SetEnabled(false);
  ASSERT_FALSE(Look(deep) == before) << "an edit in a disabled container is drawn disabled";
  outer->SetEnabled(true);
  driver->Pump();
  EXPECT_TRUE(Look(deep) == before);
}

TEST_F(ModalAftermath, TheKeyboardReturnsToTheWindowThatOpenedAModalWindow) {
  ASSERT_EQ(Focused(), form->BackendId());
  int focusedDuring = 0;
  driver->AnswerNextModal([&](TCustomForm& m) {
    focusedDuring = Focused();
    m.SetModalResult(mrOk);
  });
  other->ShowModal();
  EXPECT_EQ(focusedDuring, other->BackendId());
  EXPECT_EQ(Focused(), form->BackendId()) << "the display sends the keys to the opener again";
  EXPECT_EQ(Application->ActiveForm(), form.get());
  edit->SetText("");
  driver->Type("ok");
  EXPECT_EQ(edit->Text(), "ok");
}

TEST_F(ModalAftermath, TheKeyboardReturnsToTheWindowThatOpenedAPopupMenu) {
  bool chosen = false;
  menu->Items()->Items(0)->OnClick = [&](TObject*) {
    chosen = true;
    EXPECT_EQ(Application->ActiveForm(), form.get()) << "the item's handler runs in the opener";
  };
  driver->ChooseNextMenuItem("Seitenanfang");
  menu->Popup(50, 50);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(Application->ActiveForm(), form.get());
  EXPECT_EQ(Focused(), form->BackendId());
  edit->SetText("");
  driver->Type("ja");
  EXPECT_EQ(edit->Text(), "ja");

  // Dismissed without a choice, too.
  driver->AnswerNextModal([](TCustomForm& m) { static_cast<TPopupList&>(m).Dismiss(); });
  menu->Popup(50, 50);
  EXPECT_EQ(Application->ActiveForm(), form.get());
  EXPECT_EQ(Focused(), form->BackendId());
}

TEST_F(ModalAftermath, AClickedWindowTakesTheKeyboard) {
  other->Show();
  driver->Pump();
  ASSERT_EQ(Focused(), other->BackendId());
  driver->Click(edit);
  EXPECT_EQ(Focused(), form->BackendId());
  EXPECT_EQ(Application->ActiveForm(), form.get());
  // A window that goes leaves the keyboard to the one shown before it.
  TForm* third = new TForm(nullptr);
  third->SetBounds(60, 60, 50, 50);
  third->Show();
  driver->Pump();
  ASSERT_EQ(Focused(), third->BackendId());
  delete third;
  driver->Pump();
  driver->Click(edit);
  EXPECT_EQ(Focused(), form->BackendId());
}

TEST_F(ModalAftermath, AHintThatCameAndWentLeavesTheKeyboardWithTheWindow) {
  button->SetHint("Installationsverzeichnis");
  button->SetShowHint(true);
  driver->MouseMove(button, 5, 5);
  driver->Advance(Application->HintPause);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  EXPECT_EQ(Application->ActiveForm(), form.get()) << "a hint never takes the keyboard itself";
  EXPECT_EQ(Focused(), form->BackendId()) << "nor the display's focus";
  driver->MouseMove(edit, 5, 5);
  ASSERT_EQ(ActiveHintWindow(), nullptr);
  EXPECT_EQ(Focused(), form->BackendId());
  edit->SetText("");
  driver->Type("h");
  EXPECT_EQ(edit->Text(), "h");
}

TEST_F(ModalAftermath, WhileAnotherProgramHasTheFocusNoWindowOfOursTakesIt) {
  // The hint is up when the user turns to another program; then it goes, and
  // so do a popup menu and a window of ours.
  button->SetHint("Minimieren");
  button->SetShowHint(true);
  other->Show();
  form->Show();
  driver->MouseMove(button, 5, 5);
  driver->Advance(Application->HintPause);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  TurnToAnotherProgram();
  driver->Pump();
  ASSERT_FALSE(Application->Active());
  driver->MouseMove(edit, 5, 5);
  ASSERT_EQ(ActiveHintWindow(), nullptr);
  EXPECT_EQ(Focused(), 0) << "after the hint went";
  other->Hide();
  EXPECT_EQ(Focused(), 0) << "after another window of ours went";
}

TEST_F(ModalAftermath, APopupMenuClosesWhenTheApplicationLosesTheFocus) {
  bool chosen = false;
  menu->Items()->Items(0)->OnClick = [&](TObject*) { chosen = true; };
  driver->AnswerNextModal([&](TCustomForm&) { TurnToAnotherProgram(); });
  // Without anything left to do, the loop would end the menu's wait anyway.
  bool idleWithMenu = false;
  Application->OnIdle = [&](TObject*) { idleWithMenu = idleWithMenu || ActivePopupList(); };
  menu->Popup(50, 50);
  Application->OnIdle = nullptr;
  EXPECT_FALSE(idleWithMenu) << "the menu closed as the focus went";
  EXPECT_FALSE(chosen);
}

}  // namespace
}  // namespace plat::testing
